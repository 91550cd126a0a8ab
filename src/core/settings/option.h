#pragma once

#include <QLatin1String>
#include <QString>

#include <QtGlobal>

namespace kazuna {

// A preference as the settings file keeps it: section, key, type, default and (for numbers) range.
// Each is declared next to the code that uses it; SettingsStore reads, parses and clamps it in one
// place and writes it in the spelling the file has always had.

inline constexpr QLatin1String SettingsSection("Settings");
inline constexpr QLatin1String CheckListSection("CheckList");

// How a yes/no is written: a check box's state "1"/"0", or "True"/"False".
enum class BoolSpelling { Digit, Word };

struct BoolOption {
    QLatin1String section;
    QLatin1String key;
    bool defaultValue = false;
    BoolSpelling spelling = BoolSpelling::Digit;
};

struct IntOption {
    QLatin1String section;
    QLatin1String key;
    qint64 defaultValue = 0;
    qint64 min = 0;
    qint64 max = 0;
};

// A text (an address, a path), read without the blanks around it. `unset` is what it reads as
// while it is absent or empty; a value beginning with `retiredPrefix` (a placeholder an earlier
// version stored) counts as not set either.
struct TextOption {
    QLatin1String section;
    QLatin1String key;
    QString unset = {};
    QString retiredPrefix = {};

    // Whether `text` is such a retired placeholder.
    bool isRetired(const QString& text) const {
        return !retiredPrefix.isEmpty() && text.trimmed().startsWith(retiredPrefix);
    }
};

// The one reading of a stored yes/no: "True" or "False" in any case, otherwise a number, any but
// zero meaning yes (so a blank or unreadable value is no).
bool storedBool(const QString& text);

} // namespace kazuna
