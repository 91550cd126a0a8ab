/*
 * Reads stored yes/no text for SettingsStore: blanks are trimmed, the two words match in any case,
 * and other text goes to leadingNumber.
 */
#include "core/settings/option.h"

#include "core/common/textrules.h"

namespace kazuna {

bool storedBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return leadingNumber(t) != 0;
}

} // namespace kazuna
