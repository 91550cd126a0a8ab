#pragma once

#include <QString>

#include <optional>

namespace kazuna {

// A number typed into a box: full-width digits count as digits, blanks around are ignored, a
// sign may lead. The value when the text is such a whole number within 16 bits, else nothing.
std::optional<qint16> typedInt16(const QString& text);

} // namespace kazuna
