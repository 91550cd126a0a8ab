/*
 * Brings a pending card import file in the given folder into the card file, within the card
 * store's field count and card limit.
 */
#include "purchasefiles.h"

#include "cardstore.h"

#include <QDir>

namespace kazuna {

ImportOutcome importCardFile(const QString& folder) {
    const QDir dir(folder);
    return importRecordFile(dir.filePath(CardImportFileName), dir.filePath(CardFileName),
                            CardFieldCount, CardStore::MaxCards);
}

} // namespace kazuna
