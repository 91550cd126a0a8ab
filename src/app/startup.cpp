#include "startup.h"

#include "folderlock.h"
#include "services.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTranslator>

#include <cstdio>

namespace kazuna {

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine cl;
    QCommandLineParser parser;
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString settingsFile = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("Kazuna"), QStringLiteral("Kazuna"))
                                     .fileName();
    parser.setApplicationDescription(
        QStringLiteral("Kazuna - draw history, purchase cards and statistics for Loto 6.\n\n"
                       "Data files (OldData.dat, HitData2.dat, MyData.txt, MyData2.txt and the "
                       "import files kazuna_Data.txt, kazuna_MyData.txt) are kept in the folder "
                       "given with --data-dir; without it in the program's own folder (%1) when "
                       "it is writable, else in %2.\nSettings are kept in %3.")
            .arg(programDir, userData, settingsFile));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("The installation folder holding the data files (OldData.dat, MyData.txt, "
                       "...). Default: the program's own folder when writable, else the per-user "
                       "data folder."),
        QStringLiteral("DIR"));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Keep the settings in this INI file instead of the user's own."),
        QStringLiteral("FILE"));
    const QCommandLineOption today(QStringLiteral("today"),
                                   QStringLiteral("Run as if today were this date."),
                                   QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Load, show the main window (or the one named by --show) without the "
                       "splash, save a PNG picture of it to FILE and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption show(QStringLiteral("show"),
                                  QStringLiteral("With --screenshot: the window to picture, by "
                                                 "its name (dedi6Main, frmSplash, ...)."),
                                  QStringLiteral("WINDOW"));
    const QCommandLineOption verify(
        QStringLiteral("verify"),
        QStringLiteral("Check every data file of the data folder, print one line per problem "
                       "(FILE:LINE: problem) and exit: 0 when all is well, 1 otherwise."));
    parser.addOptions({help, version, dataDir, settings, today, screenshot, show, verify});
    if (!parser.parse(arguments)) {
        cl.error = parser.errorText();
        return cl;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        cl.exitNow = true;
        return cl;
    }
    if (parser.isSet(version)) {
        std::printf("Kazuna %d.%d.%d\n", KAZUNA_VERSION_MAJOR, KAZUNA_VERSION_MINOR,
                    KAZUNA_VERSION_PATCH);
        cl.exitNow = true;
        return cl;
    }
    cl.dataDir = parser.value(dataDir);
    cl.settingsFile = parser.value(settings);
    cl.screenshot = parser.value(screenshot);
    cl.show = parser.value(show);
    cl.verify = parser.isSet(verify);
    if (parser.isSet(today)) {
        cl.today = QDate::fromString(parser.value(today), Qt::ISODate);
        if (!cl.today.isValid())
            cl.error = QStringLiteral("--today needs a date as YYYY-MM-DD, not \"%1\".")
                           .arg(parser.value(today));
    }
    if (cl.verify && !cl.screenshot.isEmpty())
        cl.error = QStringLiteral("--verify does not go with --screenshot.");
    if (!cl.show.isEmpty() && cl.screenshot.isEmpty())
        cl.error = QStringLiteral("--show goes with --screenshot.");
    if (!parser.positionalArguments().isEmpty())
        cl.error = QStringLiteral("Unknown argument: %1").arg(parser.positionalArguments().first());
    return cl;
}

namespace {
bool isWritableFolder(const QString& dir) {
    if (!QFileInfo(dir).isDir())
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("kazuna-probe-XXXXXX")));
    return probe.open();
}
} // namespace

QString resolveInstallFolder(const QString& dataDir, const QString& programDir) {
    if (!dataDir.isEmpty()) {
        const QString dir = QDir(dataDir).absolutePath();
        return QDir().mkpath(dir) ? QDir::cleanPath(dir) : QString();
    }
    if (isWritableFolder(programDir))
        return QDir::cleanPath(programDir);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return !user.isEmpty() && QDir().mkpath(user) ? QDir::cleanPath(user) : QString();
}

std::unique_ptr<FolderLock> holdDataFolder(const QString& folder, MessageBox& boxes) {
    auto lock = std::make_unique<FolderLock>(folder);
    if (lock->take())
        return lock;
    boxes.ask(nullptr, QStringLiteral("Kazuna"), FolderLock::inUseText(folder), MsgIcon::Critical,
              MsgButtons::Ok);
    return nullptr;
}

void installJapanese(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace kazuna
