#pragma once

#include "core/settings/option.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kazuna {

class SettingsStore;

// Where the choice to show a tip after the main window at start-up is remembered (section
// "CheckList"), as "1" or "0".
inline constexpr BoolOption TipsAtStartupOption{CheckListSection,
                                                QLatin1String("LoadTipsAtStartup"), false};
// True when the user ticked that choice.
bool tipAtStartup(const SettingsStore& settings);

// The tips file is written by hand, in Notepad or any editor: UTF-8 (with or without a byte order
// mark), UTF-16 with a byte order mark, or the Japanese Windows code page (Shift_JIS).
QString decodeTipText(const QByteArray& bytes);

// One tip per line; CR LF, LF and a lone CR all end a line, and an empty line is an (empty) tip.
// A line end after the last line does not start another tip.
QStringList splitTipLines(const QString& text);

// The tips of the file at `path`; nothing when the path is empty or no readable file is there.
std::optional<QStringList> readTipFile(const QString& path);

// True when this Qt can read Shift_JIS (it needs the ICU converters).
bool canDecodeShiftJis();

} // namespace kazuna
