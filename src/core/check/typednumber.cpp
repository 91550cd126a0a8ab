/*
 * Reads a number typed into a box as a signed 16-bit integer, or nothing when the text is not one.
 */
#include "core/check/typednumber.h"

#include "core/common/textrules.h"

namespace kazuna {

std::optional<qint16> typedInt16(const QString& text) {
    const QString t = toHalfWidth(text).trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    if (i == t.size())
        return std::nullopt;
    // Every character after the sign must be an ASCII digit, so anything else toInt might accept
    // never gets through.
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < QLatin1Char('0') || t[j] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    // "40000" parses as an int but is above 32767, so it gives nothing.
    if (!ok || value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<qint16>(value);
}

} // namespace kazuna
