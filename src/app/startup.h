#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QApplication;

namespace kazuna {

struct CommandLine {
    QString dataDir;
    QString settingsFile;
    QDate today;
    QString screenshot;
    QString show;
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

// Qt's own Japanese texts for standard buttons and dialogs, and Japanese number and date forms.
void installJapanese(QApplication& app);

} // namespace kazuna
