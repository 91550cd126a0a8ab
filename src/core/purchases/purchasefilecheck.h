#pragma once

#include "core/common/filecheck.h"

namespace kazuna {

// Checks "MyData.txt" and "MyData2.txt" of `dir` as the windows would read them, and more
// strictly: every card and result line complete, numbers in 0..43 and none twice on a line,
// results that belong to their cards, as many results as cards; and every line of "Wins.txt".
// Reads only.
void checkPurchaseFiles(const QDir& dir, FileCheck& check);

} // namespace kazuna
