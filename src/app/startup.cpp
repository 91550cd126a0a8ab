#include "startup.h"

#include "webdefaults.h"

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
    const QCommandLineOption update(
        QStringLiteral("update"),
        QStringLiteral("Download the latest results file and add the draws and prize amounts the "
                       "history lacks, then exit. Exit status 0 when done or already up to "
                       "date."));
    const QCommandLineOption resultsUrl(
        QStringLiteral("results-url"),
        QStringLiteral("With --update: the address of the results file (default: the setting "
                       "URLResultsCsv, else %1).")
            .arg(WebSettings::DefaultResultsCsv),
        QStringLiteral("URL"));
    const QCommandLineOption importResults(
        QStringLiteral("import-results"),
        QStringLiteral(
            "Add the draws and prize amounts of a results file (the public CSV layout "
            "with the header 開催回,日付,... in UTF-8 or Shift_JIS, or the program's own "
            "draw layout) the history lacks, then exit. Draws that differ from the "
            "stored ones are reported and kept (exit status 1)."),
        QStringLiteral("FILE"));
    const QCommandLineOption exportHistory(
        QStringLiteral("export-history"),
        QStringLiteral("Write the history with dates and prize amounts as CSV (UTF-8 with BOM, "
                       "the layout --import-results reads), then exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption exportStatistics(
        QStringLiteral("export-statistics"),
        QStringLiteral("Write per number 1..43 how often and in which draws it was drawn, as "
                       "CSV (number,main_count,with_bonus_count,last_main,second_last_main,"
                       "last_with_bonus,second_last_with_bonus), then exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption exportCards(
        QStringLiteral("export-cards"),
        QStringLiteral("Write the purchase cards with their checked results as CSV (UTF-8 with "
                       "BOM), then exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption recent(
        QStringLiteral("recent"),
        QStringLiteral("With --export-statistics: count only the last N draws."),
        QStringLiteral("N"));
    parser.addOptions({help, version, dataDir, settings, today, screenshot, show, update,
                       resultsUrl, importResults, exportHistory, exportStatistics, exportCards,
                       recent});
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
    if (parser.isSet(today)) {
        cl.today = QDate::fromString(parser.value(today), Qt::ISODate);
        if (!cl.today.isValid())
            cl.error = QStringLiteral("--today needs a date as YYYY-MM-DD, not \"%1\".")
                           .arg(parser.value(today));
    }
    cl.update = parser.isSet(update);
    cl.resultsUrl = parser.value(resultsUrl);
    cl.importResults = parser.value(importResults);
    cl.exportHistory = parser.value(exportHistory);
    cl.exportStatistics = parser.value(exportStatistics);
    cl.exportCards = parser.value(exportCards);
    const int jobs = int(cl.update) + int(!cl.importResults.isEmpty()) +
                     int(!cl.exportHistory.isEmpty()) + int(!cl.exportStatistics.isEmpty()) +
                     int(!cl.exportCards.isEmpty());
    if (jobs > 1)
        cl.error = QStringLiteral("Give one of --update, --import-results, --export-history, "
                                  "--export-statistics and --export-cards at a time.");
    if (jobs > 0 && !cl.screenshot.isEmpty())
        cl.error = QStringLiteral("--screenshot does not go with a command-line job.");
    if (parser.isSet(resultsUrl) && !cl.update)
        cl.error = QStringLiteral("--results-url goes with --update.");
    if (parser.isSet(recent)) {
        bool ok = false;
        cl.recent = parser.value(recent).toInt(&ok);
        if (!ok || cl.recent < 1)
            cl.error = QStringLiteral("--recent needs a number of draws (1 or more), not \"%1\".")
                           .arg(parser.value(recent));
        else if (cl.exportStatistics.isEmpty())
            cl.error = QStringLiteral("--recent goes with --export-statistics.");
    }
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

QString resolveShareFolder(const QString& programDir) {
    const QString dir = QDir::cleanPath(programDir + QStringLiteral("/../share/kazuna"));
    return QFileInfo(dir).isDir() ? dir : QString();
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
