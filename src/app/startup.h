#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class QApplication;

namespace kazuna {

struct CommandLine {
    QString dataDir;
    QString settingsFile;
    QDate today;
    QString screenshot;
    QString show;
    bool verify = false; // --verify: check the data files, print the problems, exit
    // Jobs for scripts and timers, run without a window.
    bool update = false;
    QString resultsUrl;
    QString importResults;
    QString exportHistory;
    QString exportStatistics;
    QString exportCards;
    int recent = 0;       // 0: every draw
    QString error;        // non-empty when the arguments could not be used
    bool exitNow = false; // --help or --version were answered
};

CommandLine parseCommandLine(const QStringList& arguments);

// The folder holding the data files: --data-dir when given; else the folder stored as
// "InstallDir" when it holds data files and is not the program's own folder; else the per-user
// data folder. Nothing is created.
QString chooseDataFolder(const QString& dataDir, const QString& storedFolder,
                         const QString& programDir);
// The same folder, created when missing; empty when impossible.
QString resolveInstallFolder(const QString& dataDir, const QString& storedFolder,
                             const QString& programDir);
// The stored "InstallDir" of a settings store, as a path with forward slashes.
QString storedInstallFolder(const class SettingsStore& settings);

// The read-only files shipped with the program: "share/kazuna" beside the installation's "bin",
// else the one the build tree assembles (to run and test the program where it was built).
QString resolveShareFolder(const QString& programDir);

// Holds the data folder for the rest of the run, as every start and command-line job must before
// it reads or writes a data file. When another program holds it, or it cannot be used, says so
// (through `boxes`, on standard error for jobs) and is not usable: the caller ends with exit
// status 1. A folder that cannot be written is usable for reading, unlocked; `notice` then says
// so, as it says what was taken over or finished.
class FolderLock;
class MessageBox;
struct HeldFolder {
    std::unique_ptr<FolderLock> lock;
    bool usable = false;
    bool readOnly = false;
    QString notice; // for the status line (or standard error): empty when there is nothing to say
};
HeldFolder holdDataFolder(const QString& folder, MessageBox& boxes);

// Whether a job or check would use `dataDir` as it stands: a folder named on the command line
// is never created by them. Empty when it can be used, else why not.
QString missingDataDirText(const QString& dataDir);

// Qt's own Japanese texts for standard buttons and dialogs, and Japanese number and date forms.
void installJapanese(QApplication& app);

} // namespace kazuna
