#pragma once

#include "app/startup.h"

namespace kazuna {

class DrawHistory;
class Notifier;
class SettingsStore;

// Whether the command line asks for a job that runs without any window.
bool isCommandLineJob(const CommandLine& cl);

// The address --update downloads from: --results-url, else the setting, else the default.
QString resultsAddress(const CommandLine& cl, SettingsStore& settings);

// Runs the job on the data folder under its lock, through the data owners, prints one line and
// returns the exit status: 0 when done or already up to date, 1 when refused or failed, 2 when an
// export's target is refused (a data file, a folder).
// Draws brought in by --update or --import-results are checked against the cards at once: one
// line per new win, and one desktop notice through `notifier` when anything new won.
int runCommandLineJob(const CommandLine& cl, const QString& folder, SettingsStore& settings,
                      Notifier& notifier);

// The cards covering draws first..last of the folder, checked and stored: the lines to print
// (one per new win, then the total; or the one line that nothing new won) and the notice to send
// (empty when nothing new won). The exit status is 1 when the results could not be saved.
struct ArrivalReport {
    QStringList lines;
    QString noticeTitle;
    QString noticeBody;
    bool failed = false;
};
ArrivalReport reportArrivals(const DrawHistory& history, int first, int last);

} // namespace kazuna
