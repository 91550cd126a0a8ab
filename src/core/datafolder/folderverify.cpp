#include "core/datafolder/folderverify.h"

#include "core/common/filecheck.h"
#include "core/draws/drawfilecheck.h"
#include "core/purchases/purchasefilecheck.h"

#include <QDir>

namespace kazuna {

QStringList verifyDataFolder(const QString& folder) {
    // Each family of files is checked by the library that owns it.
    FileCheck check;
    const QDir dir(folder);
    checkDrawFiles(dir, check);
    checkPurchaseFiles(dir, check);
    return check.problems;
}

} // namespace kazuna
