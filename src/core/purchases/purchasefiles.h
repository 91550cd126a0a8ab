#pragma once

#include "core/common/recordfile.h"

#include <QString>

namespace kazuna {

inline const QString CardFileName = QStringLiteral("MyData.txt");
inline const QString ResultFileName = QStringLiteral("MyData2.txt");
inline const QString CardImportFileName = QStringLiteral("kazuna_MyData.txt");

inline constexpr int CardFieldCount = 38;
inline constexpr int ResultFieldCount = 15;

// Replaces MyData.txt in `folder` by the cards of kazuna_MyData.txt and deletes the
// import file. MyData2.txt is left alone: results stay attached to the cards by
// position. An import of more cards than the purchase window holds is refused.
ImportOutcome importCardFile(const QString& folder);

} // namespace kazuna
