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

// The folder holding the data files: --data-dir when given, else the program's own folder when
// it is writable, else the per-user data folder. Created when missing; empty when impossible.
QString resolveInstallFolder(const QString& dataDir, const QString& programDir);

// Qt's own Japanese texts for standard buttons and dialogs, and Japanese number and date forms.
void installJapanese(QApplication& app);

} // namespace kazuna
