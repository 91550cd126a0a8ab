#pragma once

#include "core/common/filecheck.h"

namespace kazuna {

// Checks "OldData.dat" and "HitData2.dat" of `dir` as the windows would read them, and more
// strictly: draws numbered 1..n in order with their numbers in 1..43, no number twice, prize
// amounts as numbers. Reads only.
void checkDrawFiles(const QDir& dir, FileCheck& check);

} // namespace kazuna
