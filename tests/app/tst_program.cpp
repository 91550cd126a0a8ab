// The real program on a data folder: two at once, a check from the command line, a picture that
// cannot be written.

#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString Program = QStringLiteral(KAZUNA_EXECUTABLE);

// A failing QVERIFY returns only from this helper, so the calling test goes on, though QTest still
// records the failure.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file under the folder with its bytes, to see that nothing was touched.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Only the folder's own files are read, dotfiles included; subfolders are not entered. A file
    // that cannot be opened maps to a fixed placeholder, so two snapshots can still be compared.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

using Run = kazuna::test::ProgramRun;

// Each caller passes --data-dir itself; no environment is given to runProgram here.
Run run(const QStringList& arguments) {
    return kazuna::test::runProgram(Program, arguments);
}
} // namespace

class TstProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondProgramOnOneFolderTouchesNothing();
    void verifyNamesFileAndLine();
    void unwritablePictureIsAnError();

private:
    // One temporary folder shared by all three slots, holding settings files and pictures outside
    // the data folder.
    QTemporaryDir m_home;
};

void TstProgram::secondProgramOnOneFolderTouchesNothing() {
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("OldData.dat")), "1,0,2,8,10,13,27,30,39\r\n");
    const QString settings = m_home.filePath(QStringLiteral("settings.ini"));
    QProcess first;
    // The first program is given no job, and the test expects it to stay up holding the folder
    // until it is killed below.
    first.start(Program,
                {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--settings"), settings});
    QVERIFY(first.waitForStarted());
    // The lock file is made first and filled after: the picture of the folder waits for both.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(dir.filePath(QStringLiteral("kazuna.lock"))).size() > 0,
                             20000);
    // Taken once the lock is filled, so the snapshot includes the lock's final bytes and every
    // later snapshot must match it exactly.
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    const QString inUse = QStringLiteral("このデータフォルダーは別のKazunaが使用中です。");
    const QString picture = m_home.filePath(QStringLiteral("second.png"));
    // Both a --verify check and a --screenshot are refused with status 1. The message names the
    // folder in use, the folder stays byte for byte the same, and no picture is made.
    for (const QStringList& job : {QStringList{QStringLiteral("--verify")},
                                   QStringList{QStringLiteral("--screenshot"), picture,
                                               QStringLiteral("--settings"), settings}}) {
        const Run second = run(QStringList{QStringLiteral("--data-dir"), dir.path()} + job);
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.err.contains(inUse), qPrintable(second.err));
        QVERIFY2(second.err.contains(dir.path()), qPrintable(second.err));
        QCOMPARE(snapshot(dir.path()), before);
    }
    QVERIFY(!QFileInfo::exists(picture));

    // A program that was killed leaves its lock behind; the next one takes it over.
    first.kill();
    // Waiting for the killed process to finish ensures that the lock left behind belongs to a
    // process that no longer runs.
    QVERIFY(first.waitForFinished());
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("kazuna.lock"))));
    // The next check takes the leftover lock over with status 0, writes nothing to standard output
    // and reports the takeover on standard error.
    const Run after = run({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--verify")});
    QCOMPARE(after.exitCode, 0);
    QCOMPARE(after.out, QString());
    QVERIFY2(after.err.contains(QStringLiteral(
                 "kazuna: 前回のKazunaが残したロック「kazuna.lock」を引き継ぎました。\n")),
             qPrintable(after.err));
}

void TstProgram::verifyNamesFileAndLine() {
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("OldData.dat")),
          "1,0,2,8,10,13,27,30,39\r\n3,0,1,9,16,20,21,44,5\r\n");
    // With 27 zeros the card row has 38 fields. The second MyData.txt line adds one more field,
    // making 39.
    QByteArray card = "1,2,98,7,21,3,11,15,22,37,41";
    for (int i = 0; i < 27; ++i)
        card += ",0";
    write(dir.filePath(QStringLiteral("MyData.txt")), card + "\r\n" + card + ",0\r\n");
    const QByteArray wins =
        "98,0123456789abcdef,1,2002/09/01\r\n98,0123456789abcdef,1,2002/02/30\r\n";
    write(dir.filePath(QStringLiteral("Wins.txt")), wins);
    // Row 2 of OldData.dat carries draw 3 instead of 2 and the number 44. The second Wins.txt row
    // has the date 2002/02/30. Each problem is printed as file:line on standard output, and the
    // status is 1.
    const Run r = run({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--verify")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             QStringList({QStringLiteral("OldData.dat:2: 第2回のはずの回号が「3」です。"),
                          QStringLiteral("OldData.dat:2: 「44」は1～43の数字ではありません。"),
                          QStringLiteral("MyData.txt:2: この行が壊れています。"),
                          QStringLiteral("Wins.txt:2: この行が壊れています。")}));
    // The check reports the damaged Wins.txt without rewriting it.
    QFile kept(dir.filePath(QStringLiteral("Wins.txt")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), wins);
}

void TstProgram::unwritablePictureIsAnError() {
    // On Linux, /dev/full rejects every write as if the disk were full; without it the slot is
    // skipped.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("No /dev/full here to stand for a full disk.");
    QTemporaryDir dir;
    const Run r = run({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--settings"),
                       m_home.filePath(QStringLiteral("pic.ini")), QStringLiteral("--screenshot"),
                       QStringLiteral("/dev/full")});
    // A picture that cannot be written gives status 1, and the message names the target.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("「/dev/full」に書き込めませんでした")),
             qPrintable(r.err));

    // A picture never lands on a data file, however the name is given.
    QFile draws(QDir(dir.path()).filePath(QStringLiteral("OldData.dat")));
    QVERIFY(draws.open(QIODevice::WriteOnly));
    draws.write("1,0,1,2,3,4,5,6,7\r\n");
    draws.close();
    // The full path of a file in the data folder as the picture target is a usage error (status
    // 2), and the file keeps its bytes.
    const Run onData = run({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--settings"),
                            m_home.filePath(QStringLiteral("pic.ini")),
                            QStringLiteral("--screenshot"), draws.fileName()});
    QCOMPARE(onData.exitCode, 2);
    QVERIFY2(onData.err.contains(QStringLiteral("はデータフォルダのファイルです")),
             qPrintable(onData.err));
    QVERIFY(draws.open(QIODevice::ReadOnly));
    QCOMPARE(draws.readAll(), QByteArray("1,0,1,2,3,4,5,6,7\r\n"));
}

QTEST_GUILESS_MAIN(TstProgram)
#include "programrun.h"
#include "tst_program.moc"
