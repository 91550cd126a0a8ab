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

// The folder holding the data files: --data-dir when given, else the program's own folder when
// it is writable, else the per-user data folder. Created when missing; empty when impossible.
QString resolveInstallFolder(const QString& dataDir, const QString& programDir);

// The folder of the read-only files installed with the program: <prefix>/share/kazuna beside the
// program's bin folder (the build tree has the same shape). Empty when there is none.
QString resolveShareFolder(const QString& programDir);

// Qt's own Japanese texts for standard buttons and dialogs, and Japanese number and date forms.
void installJapanese(QApplication& app);

} // namespace kazuna
