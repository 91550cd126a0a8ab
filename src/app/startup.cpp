/*
 * Works out how the program starts: it reads the command line into a CommandLine, picks the data,
 * settings and shared-file folders, takes the data folder's lock, and installs Japanese texts for
 * Qt. parseCommandLine answers --help and --version itself and leaves every other option, or an
 * error text, for the caller. chooseDataFolder, resolveInstallFolder and the --help text all
 * choose the data folder in the same order: --data-dir, then the stored folder if it holds data,
 * then the per-user folder. holdDataFolder must run before any data file is read or written, and
 * its HeldFolder keeps the lock for the rest of the run.
 */
#include "app/startup.h"

#include "core/common/folderlock.h"
#include "core/settings/programoptions.h"
#include "core/settings/settingsstore.h"
#include "core/settings/webdefaults.h"
#include "gui/platform/services.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace kazuna {

namespace {
// What --help says about the folders: the ones this run would use, with the options given.
QString folderDescription(const QString& dataDir, const QString& settingsFile) {
    // The help text shows the folders this exact run would use, so it builds the same settings
    // store that --settings would choose and calls chooseDataFolder with the same inputs that
    // startup uses.
    const QString programDir = QCoreApplication::applicationDirPath();
    // With no --settings value, the default SettingsStore is used, and its fileName() is shown as
    // the settings path.
    const auto store = settingsFile.isEmpty() ? std::make_unique<SettingsStore>()
                                              : std::make_unique<SettingsStore>(settingsFile);
    const QString data = chooseDataFolder(dataDir, storedInstallFolder(*store), programDir);
    return QStringLiteral(
               "Kazuna - draw history, purchase cards and statistics for Loto 6.\n\n"
               "Folders in use:\n"
               "  data files:        %1\n"
               "  settings:          %2\n"
               "  program files:     %3\n\n"
               "The data files (OldData.dat, HitData2.dat, MyData.txt, MyData2.txt and the import "
               "files kazuna_Data.txt, kazuna_MyData.txt) are kept in the folder given with "
               "--data-dir; without it in the folder used last when it holds data, else in the "
               "per-user data folder (%4).")
        .arg(QDir::toNativeSeparators(data), QDir::toNativeSeparators(store->fileName()),
             QDir::toNativeSeparators(resolveShareFolder(programDir)),
             QDir::toNativeSeparators(
                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}
} // namespace

// Reads the arguments into a CommandLine; the caller must not start anything when error is
// non-empty or exitNow is set.
CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine cl;
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("The folder holding the data files (OldData.dat, MyData.txt, ...). "
                       "Default: the folder used last when it holds data, else the per-user data "
                       "folder."),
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
                       "the layout --import-results reads), then exit. FILE - is standard "
                       "output; the data files and folders are refused (exit status 2)."),
        QStringLiteral("FILE"));
    const QCommandLineOption exportStatistics(
        QStringLiteral("export-statistics"),
        QStringLiteral("Write per number 1..43 how often and in which draws it was drawn, as "
                       "CSV (number,main_count,with_bonus_count,last_main,second_last_main,"
                       "last_with_bonus,second_last_with_bonus), then exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption exportCards(
        QStringLiteral("export-cards"),
        QStringLiteral("Write the purchase cards with every line's rank in each draw and the yen "
                       "won per card as CSV (UTF-8 with BOM), then exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption recent(
        QStringLiteral("recent"),
        QStringLiteral("With --export-statistics: count only the last N draws."),
        QStringLiteral("N"));
    // Options are only added here and never made required; every rule about which options may go
    // together is checked after parse().
    parser.addOptions({help, version, dataDir, settings, today, screenshot, show, verify, update,
                       resultsUrl, importResults, exportHistory, exportStatistics, exportCards,
                       recent});
    // An unknown option or a missing value stops here, before --help is looked at, so "--help
    // --bogus" reports the error and prints no help.
    if (!parser.parse(arguments)) {
        cl.error = parser.errorText();
        return cl;
    }
    // --help and --version are answered before any other check, so they work even with options
    // that would clash; both set exitNow and leave error empty.
    if (parser.isSet(help)) {
        parser.setApplicationDescription(
            folderDescription(parser.value(dataDir), parser.value(settings)));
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
    // The rule checks below each overwrite cl.error, so when several fail, the text of the last
    // failing check is what gets reported.
    cl.dataDir = parser.value(dataDir);
    cl.settingsFile = parser.value(settings);
    cl.screenshot = parser.value(screenshot);
    cl.show = parser.value(show);
    cl.verify = parser.isSet(verify);
    if (parser.isSet(today)) {
        // If the date is not valid, cl.today stays an invalid QDate next to the error text;
        // "2024-02-30" fails here because QDate rejects a date that does not exist.
        cl.today = QDate::fromString(parser.value(today), Qt::ISODate);
        if (!cl.today.isValid())
            cl.error = QStringLiteral("--today needs a date as YYYY-MM-DD, not \"%1\".")
                           .arg(parser.value(today));
    }
    if (cl.verify && !cl.screenshot.isEmpty())
        cl.error = QStringLiteral("--verify does not go with --screenshot.");
    cl.update = parser.isSet(update);
    cl.resultsUrl = parser.value(resultsUrl);
    cl.importResults = parser.value(importResults);
    cl.exportHistory = parser.value(exportHistory);
    cl.exportStatistics = parser.value(exportStatistics);
    cl.exportCards = parser.value(exportCards);
    // Counts the headless jobs asked for; for example, "--update --export-cards x.csv" gives 2 and
    // is refused.
    const int jobs = int(cl.update) + int(!cl.importResults.isEmpty()) +
                     int(!cl.exportHistory.isEmpty()) + int(!cl.exportStatistics.isEmpty()) +
                     int(!cl.exportCards.isEmpty());
    if (jobs > 1)
        cl.error = QStringLiteral("Give one of --update, --import-results, --export-history, "
                                  "--export-statistics and --export-cards at a time.");
    // A job runs with no window, so a window picture cannot be taken in the same run.
    if (jobs > 0 && !cl.screenshot.isEmpty())
        cl.error = QStringLiteral("--screenshot does not go with a command-line job.");
    // isSet is used here, not the value, so even an empty --results-url without --update is
    // refused.
    if (parser.isSet(resultsUrl) && !cl.update)
        cl.error = QStringLiteral("--results-url goes with --update.");
    if (parser.isSet(recent)) {
        bool ok = false;
        // toInt fails on text such as "ten" and gives 0 with ok false; "0" parses but is below 1;
        // both cases get the same message.
        cl.recent = parser.value(recent).toInt(&ok);
        if (!ok || cl.recent < 1)
            cl.error = QStringLiteral("--recent needs a number of draws (1 or more), not \"%1\".")
                           .arg(parser.value(recent));
        else if (cl.exportStatistics.isEmpty())
            cl.error = QStringLiteral("--recent goes with --export-statistics.");
    }
    if (!cl.show.isEmpty() && cl.screenshot.isEmpty())
        cl.error = QStringLiteral("--show goes with --screenshot.");
    // An empty value (a script's variable left unset) never means "the default" nor starts the
    // windows instead of the job asked for.
    for (const QCommandLineOption* o :
         {&dataDir, &settings, &screenshot, &show, &resultsUrl, &importResults, &exportHistory,
          &exportStatistics, &exportCards}) {
        // Each option in this list has exactly one long name, so names().constFirst() is the name
        // the user typed, for example "--export-history needs a value".
        if (parser.isSet(*o) && parser.value(*o).isEmpty())
            cl.error = QStringLiteral("--%1 needs a value; it was given empty.")
                           .arg(o->names().constFirst());
    }
    // This check comes last, so a stray positional argument decides the message even when other
    // checks also failed.
    if (!parser.positionalArguments().isEmpty())
        cl.error = QStringLiteral("Unknown argument: %1").arg(parser.positionalArguments().first());
    return cl;
}

namespace {
// The files a data folder is recognised by: any one of them means the player's data are there.
bool holdsData(const QString& dir) {
    // Only regular files count, not folders with these names; a single file among the four is
    // enough.
    static const char* const DataFiles[] = {"OldData.dat", "HitData2.dat", "MyData.txt",
                                            "MyData2.txt"};
    for (const char* name : DataFiles) {
        if (QFileInfo(QDir(dir).filePath(QLatin1String(name))).isFile())
            return true;
    }
    return false;
}

bool sameFolder(const QString& a, const QString& b) {
    // canonicalFilePath is empty for a path that does not exist; in that case the two paths are
    // compared as cleaned text.
    const QString ca = QFileInfo(a).canonicalFilePath();
    // If a exists and b does not, b's canonical path is empty, so the two are never equal.
    return !ca.isEmpty() ? ca == QFileInfo(b).canonicalFilePath()
                         : QDir::cleanPath(a) == QDir::cleanPath(b);
}
} // namespace

// Each step returns a cleaned path; nothing here creates or writes anything, which is why --help
// and checks can call it.
QString chooseDataFolder(const QString& dataDir, const QString& storedFolder,
                         const QString& programDir) {
    // A relative --data-dir is resolved against the current working folder, so "--data-dir data"
    // started from /home/u gives /home/u/data.
    if (!dataDir.isEmpty())
        return QDir::cleanPath(QDir(dataDir).absolutePath());
    // The program's folder is for the program: a package manager replaces it, and an installation
    // in a system folder cannot be written anyway.
    if (!storedFolder.isEmpty() && QDir::isAbsolutePath(storedFolder) &&
        !sameFolder(storedFolder, programDir) && holdsData(storedFolder))
        return QDir::cleanPath(storedFolder);
    // Empty only when Qt cannot name a per-user data location; the caller then has no folder.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return user.isEmpty() ? QString() : QDir::cleanPath(user);
}

QString resolveInstallFolder(const QString& dataDir, const QString& storedFolder,
                             const QString& programDir) {
    const QString dir = chooseDataFolder(dataDir, storedFolder, programDir);
    // mkpath also returns true when the folder already exists, so an existing folder is returned
    // unchanged.
    return !dir.isEmpty() && QDir().mkpath(dir) ? dir : QString();
}

QString storedInstallFolder(const SettingsStore& settings) {
    // Stored paths may have been written with native separators; converting them lets the
    // isAbsolutePath and holdsData checks work on one form.
    return QDir::fromNativeSeparators(settings.value(ProgramSettings::InstallFolder));
}

QString resolveShareFolder(const QString& programDir) {
    // The share folder sits beside "bin": a program in /usr/bin looks for /usr/share/kazuna.
    const QString installed =
        QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/kazuna")));
    if (QFileInfo(installed).isDir())
        return installed;
#ifdef KAZUNA_BUILD_SHARE_DIR
    // The build-tree folder is tried only when the installed one is missing and the build defined
    // the macro.
    const QString built = QStringLiteral(KAZUNA_BUILD_SHARE_DIR);
    if (QFileInfo(built).isDir())
        return built;
#endif
    // When neither folder exists, the installed path is still returned, so callers always get a
    // path to report.
    return installed;
}

HeldFolder holdDataFolder(const QString& folder, MessageBox& boxes) {
    HeldFolder held;
    // The lock goes into the returned HeldFolder, so it stays held for as long as the caller keeps
    // that struct, including in the failing cases below.
    held.lock = std::make_unique<FolderLock>(folder);
    const FolderLock::Outcome taken = held.lock->take();
    // Each lock state is handled: InUse and Failed give an unusable folder; ReadOnly, Held and
    // TakenOver give a usable one.
    switch (taken.state) {
    case FolderLock::State::InUse:
    case FolderLock::State::Failed:
        boxes.ask(nullptr, QStringLiteral("Kazuna"), taken.message, MsgIcon::Critical,
                  MsgButtons::Ok);
        // usable stays false and no notice is built; the message box has already shown
        // taken.message.
        return held;
    case FolderLock::State::ReadOnly:
        held.readOnly = true;
        break;
    case FolderLock::State::Held:
    case FolderLock::State::TakenOver:
        break;
    }
    // Reached only for ReadOnly, Held and TakenOver; from here on, the folder's files may be read.
    held.usable = true;
    QStringList notes;
    if (!taken.message.isEmpty())
        notes << taken.message;
    if (taken.recovery.completed)
        notes << QStringLiteral("前回途中で止まった保存を最後まで行いました。");
    if (taken.recovery.rolledBack)
        notes << QStringLiteral("前回途中で止まった保存を取り消し、元のファイルのままにしました。");
    if (!taken.recovery.problem.isEmpty())
        notes << taken.recovery.problem;
    // The notes are joined with spaces into a single status line; if there is nothing to report,
    // notice stays empty.
    held.notice = notes.join(QLatin1Char(' '));
    return held;
}

QString missingDataDirText(const QString& dataDir) {
    // An empty dataDir means no --data-dir was given, so there is nothing to complain about; a
    // name that exists but is a file gets the message.
    if (dataDir.isEmpty() || QFileInfo(dataDir).isDir())
        return {};
    return QStringLiteral("the data folder %1 does not exist (it is not created for a check or "
                          "a job).")
        .arg(QDir::toNativeSeparators(dataDir));
}

void installJapanese(QApplication& app) {
    // Sets the default locale before the translator loads, so number and date forms also follow
    // Japan.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // The application is the translator's parent and deletes it at exit; a translator that failed
    // to load is deleted at once instead.
    auto* translator = new QTranslator(&app);
    // Looks for Qt's own "qtbase" catalogue for the Japanese locale in Qt's translations folder;
    // if it is not found, Qt's built-in English texts stay.
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace kazuna
