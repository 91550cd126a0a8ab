/*
 * Checks the startup code's command-line parser and its folder choices. Accepted options land in
 * the returned fields, and every malformed or conflicting list gives a non-empty error. The
 * data-folder rows build files in a temporary tree. They then compare both folder functions with
 * the expected pick among the given folder, the stored one and the per-user folder. The share
 * folder is found beside bin, or in the build tree when that layout is missing.
 */
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;

class TstCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void options();
    void badArguments_data();
    void badArguments();
    void installFolder_data();
    void installFolder();
    void shareFolder();
};

void TstCommandLine::options() {
    // The first element stands for the program name and is not taken as an argument.
    const CommandLine cl =
        parseCommandLine({"kazuna", "--data-dir", "/tmp/d", "--today", "2002-08-22", "--screenshot",
                          "o.png", "--show", "OldData"});
    QCOMPARE(cl.error, QString());
    QCOMPARE(cl.dataDir, QStringLiteral("/tmp/d"));
    QCOMPARE(cl.today, QDate(2002, 8, 22));
    QCOMPARE(cl.screenshot, QStringLiteral("o.png"));
    QCOMPARE(cl.show, QStringLiteral("OldData"));

    const CommandLine stats = parseCommandLine(
        {"kazuna", "--data-dir", "/tmp/d", "--export-statistics", "s.csv", "--recent", "30"});
    QCOMPARE(stats.error, QString());
    QCOMPARE(stats.exportStatistics, QStringLiteral("s.csv"));
    QCOMPARE(stats.recent, 30);
    const CommandLine update =
        parseCommandLine({"kazuna", "--update", "--results-url", "http://127.0.0.1:8/r.csv"});
    QCOMPARE(update.error, QString());
    QVERIFY(update.update);
    QCOMPARE(update.resultsUrl, QStringLiteral("http://127.0.0.1:8/r.csv"));
}

void TstCommandLine::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    // February 30 does not exist, so a date must be real and not just well formed.
    QTest::newRow("bad date") << QStringList{"kazuna", "--today", "2002-02-30"};
    // --show is refused without --screenshot.
    QTest::newRow("show without screenshot") << QStringList{"kazuna", "--show", "OldData"};
    QTest::newRow("unknown option") << QStringList{"kazuna", "--bogus"};
    QTest::newRow("stray argument") << QStringList{"kazuna", "file.txt"};
    // An update and an export are two jobs, and one run does only one.
    QTest::newRow("two jobs") << QStringList{"kazuna", "--update", "--export-history", "h.csv"};
    QTest::newRow("job with screenshot")
        << QStringList{"kazuna", "--update", "--screenshot", "o.png"};
    QTest::newRow("results-url without update")
        << QStringList{"kazuna", "--results-url", "http://127.0.0.1/x.csv"};
    // A script's unset variable: never the default, never the windows.
    QTest::newRow("export with an empty file name")
        << QStringList{"kazuna", "--export-history", ""};
    // The "=" form with nothing after it also counts as empty.
    QTest::newRow("import with an empty file name") << QStringList{"kazuna", "--import-results="};
    QTest::newRow("empty data folder") << QStringList{"kazuna", "--data-dir", "", "--update"};
    QTest::newRow("recent without statistics") << QStringList{"kazuna", "--recent", "5"};
    // The count must be a positive number.
    QTest::newRow("recent 0") << QStringList{"kazuna", "--export-statistics", "s.csv", "--recent",
                                             "0"};
    QTest::newRow("recent not a number")
        << QStringList{"kazuna", "--export-statistics", "s.csv", "--recent", "ten"};
}

void TstCommandLine::badArguments() {
    QFETCH(QStringList, args);
    // Only checks that some error is given, not its wording.
    QVERIFY(!parseCommandLine(args).error.isEmpty());
}

void TstCommandLine::installFolder_data() {
    QTest::addColumn<QString>("dataDir");   // relative to a temporary folder; empty: not given
    QTest::addColumn<QString>("stored");    // the stored "InstallDir", likewise
    QTest::addColumn<QStringList>("files"); // made before the start, likewise
    QTest::addColumn<QString>("chosen");    // "<user>": the per-user data folder
    // With nothing given and nothing stored, the pick is the per-user folder.
    QTest::newRow("nothing given: the per-user folder") << ""
                                                        << "" << QStringList{} << "<user>";
    QTest::newRow("--data-dir wins over a stored folder with data")
        << "given/sub"
        << "old" << QStringList{"old/MyData.txt"} << "given/sub";
    // A stored folder counts once it holds a data file. MyData2.txt on its own is enough, but a
    // foreign file is not.
    QTest::newRow("stored folder holding data") << ""
                                                << "old" << QStringList{"old/OldData.dat"} << "old";
    QTest::newRow("stored folder holding only results")
        << ""
        << "old" << QStringList{"old/MyData2.txt"} << "old";
    QTest::newRow("stored folder without data")
        << ""
        << "old" << QStringList{"old/other.txt"} << "<user>";
    QTest::newRow("stored folder gone") << ""
                                        << "gone" << QStringList{} << "<user>";
    // MyData.txt/x makes MyData.txt a folder, which does not count as a data file.
    QTest::newRow("a data file that is a folder")
        << ""
        << "old" << QStringList{"old/MyData.txt/x"} << "<user>";
    // The program's folder is never the data folder, even when an earlier version put data there
    // and stored it, and even when it can be written.
    QTest::newRow("stored program folder with data")
        << ""
        << "bin" << QStringList{"bin/OldData.dat", "bin/MyData.txt"} << "<user>";
}

void TstCommandLine::installFolder() {
    QFETCH(QString, dataDir);
    QFETCH(QString, stored);
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    // Test mode points the per-user location away from the real user's folders.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QDir root(dir.path());
    // bin stands for the program's folder in every row.
    root.mkpath(QStringLiteral("bin"));
    for (const QString& f : files) {
        root.mkpath(QFileInfo(f).path());
        QFile file(root.filePath(f));
        // Opening for writing creates the empty file, which is closed when file goes out of scope.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Empty stays empty, meaning not given; anything else becomes a path under the temporary root.
    const auto at = [&](const QString& p) { return p.isEmpty() ? p : root.filePath(p); };
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString expected = chosen == QLatin1String("<user>") ? QDir::cleanPath(user) : at(chosen);
    QCOMPARE(chooseDataFolder(at(dataDir), at(stored), at(QStringLiteral("bin"))), expected);
    // Both functions must pick the same folder.
    QCOMPARE(resolveInstallFolder(at(dataDir), at(stored), at(QStringLiteral("bin"))), expected);
    // The pick must exist afterwards. The test makes neither given/sub nor the per-user folder, so
    // the calls must have created them.
    QVERIFY(QFileInfo(expected).isDir());
}

void TstCommandLine::shareFolder() {
    // Installed: share/kazuna beside bin.
    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("share/kazuna")));
    QCOMPARE(resolveShareFolder(root.filePath(QStringLiteral("bin"))),
             root.filePath(QStringLiteral("share/kazuna")));
    // Run from the build tree: the build tree's own, which holds the shipped files.
    const QString built = resolveShareFolder(QStringLiteral("/nonexistent/bin"));
    // Two shipped files show that the fallback is the real share folder.
    QVERIFY2(QFileInfo(QDir(built).filePath(QStringLiteral("tipofday.txt"))).isFile(),
             qPrintable(built));
    QVERIFY(QFileInfo(QDir(built).filePath(QStringLiteral("help/index.html"))).isFile());
}

QTEST_MAIN(TstCommandLine)
#include "tst_commandline.moc"
