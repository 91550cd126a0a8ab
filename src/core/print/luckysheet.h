#pragma once

#include "core/print/printdocument.h"
#include "core/purchases/quickpick.h"
#include "core/settings/makercontact.h"

#include <QString>

namespace kazuna {

// The lucky-number sheet: one page with the collected patterns, dated `dateText`.
PrintDocument luckySheet(const QuickPick& pick, const QString& dateText,
                         const MakerContact& contact);

// The collected patterns as a text file: one pattern per line as on the sheet, CR LF line ends.
QString luckyText(const QuickPick& pick);

} // namespace kazuna
