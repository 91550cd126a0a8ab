#pragma once

#include "core/settings/option.h"

namespace kazuna {

// What the program notes about itself in the settings at each start.
namespace ProgramSettings {

// The installation folder, stored for whoever looks at the settings and read back when the
// program is started from elsewhere.
inline const TextOption InstallFolder{SettingsSection, QLatin1String("InstallDir")};
// The launch counter: "AC" and the number of starts in hexadecimal.
inline const TextOption OpenCounter{SettingsSection, QLatin1String("TnuocNepo")};

} // namespace ProgramSettings

} // namespace kazuna
