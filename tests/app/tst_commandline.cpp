#include "startup.h"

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
    void installFolder();
};

void TstCommandLine::options() {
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
    QTest::newRow("bad date") << QStringList{"kazuna", "--today", "2002-02-30"};
    QTest::newRow("show without screenshot") << QStringList{"kazuna", "--show", "OldData"};
    QTest::newRow("unknown option") << QStringList{"kazuna", "--bogus"};
    QTest::newRow("stray argument") << QStringList{"kazuna", "file.txt"};
    QTest::newRow("two jobs") << QStringList{"kazuna", "--update", "--export-history", "h.csv"};
    QTest::newRow("job with screenshot")
        << QStringList{"kazuna", "--update", "--screenshot", "o.png"};
    QTest::newRow("results-url without update")
        << QStringList{"kazuna", "--results-url", "http://127.0.0.1/x.csv"};
    QTest::newRow("recent without statistics") << QStringList{"kazuna", "--recent", "5"};
    QTest::newRow("recent 0") << QStringList{"kazuna", "--export-statistics", "s.csv", "--recent",
                                             "0"};
    QTest::newRow("recent not a number")
        << QStringList{"kazuna", "--export-statistics", "s.csv", "--recent", "ten"};
}

void TstCommandLine::badArguments() {
    QFETCH(QStringList, args);
    QVERIFY(!parseCommandLine(args).error.isEmpty());
}

void TstCommandLine::installFolder() {
    QTemporaryDir dir;
    const QString given = QDir(dir.path()).filePath(QStringLiteral("new/sub"));
    QCOMPARE(resolveInstallFolder(given, QStringLiteral("/nonexistent")), given);
    QVERIFY(QFileInfo(given).isDir());
    QCOMPARE(resolveInstallFolder(QString(), dir.path()), dir.path());
    // A program folder that cannot be written falls back to the per-user data folder.
    QStandardPaths::setTestModeEnabled(true);
    const QString fallback = resolveInstallFolder(QString(), QStringLiteral("/nonexistent"));
    QVERIFY(!fallback.isEmpty());
    QVERIFY(fallback != QStringLiteral("/nonexistent"));
}

QTEST_MAIN(TstCommandLine)
#include "tst_commandline.moc"
