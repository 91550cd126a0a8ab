#pragma once

#include "app/startup.h"

namespace kazuna {

class SettingsStore;

// Whether the command line asks for a job that runs without any window.
bool isCommandLineJob(const CommandLine& cl);

// Runs the job on the data folder under its lock, through the data owners, prints one line and
// returns the exit status: 0 when done or already up to date, 1 when refused or failed, 2 when an
// export's target is refused (a data file, a folder).
int runCommandLineJob(const CommandLine& cl, const QString& folder, SettingsStore& settings);

} // namespace kazuna
