#pragma once

#include <QString>
#include <QStringList>

namespace kazuna {

// Checks every data file of a folder as the windows would read it, and more strictly: draws
// numbered 1..n in order with their numbers in 1..43, prize amounts as numbers, every card and
// result line complete, as many results as cards. One line per problem, "FILE:LINE: what" (or
// "FILE: what" for the file as a whole); empty when all is well. Reads only.
QStringList verifyDataFolder(const QString& folder);

} // namespace kazuna
