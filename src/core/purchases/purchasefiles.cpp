/*
 * Replaces the card file of a folder with the import file through importRecordFile, one record of
 * CardFieldCount fields per line, at most MaxCards records.
 */
#include "core/purchases/purchasefiles.h"

#include "core/purchases/cardstore.h"

#include <QDir>

namespace kazuna {

ImportOutcome importCardFile(const QString& folder) {
    const QDir dir(folder);
    ImportRules rules;
    rules.fieldsPerRecord = CardFieldCount;
    rules.maxRecords = MaxCards;
    rules.onePerLine = true;
    return importRecordFile(dir.filePath(CardImportFileName), dir.filePath(CardFileName), rules);
}

} // namespace kazuna
