/*
 * Runs the built program as a child process through its command-line jobs (importing a results
 * CSV, updating from a local HTTP server, exporting history, statistics and cards, checking a
 * folder) and checks the exit status, the exact messages and the data files' bytes afterwards.
 * init() gives every slot a fresh temporary directory, and run() puts --data-dir for its "data"
 * subfolder in front of each job's arguments. Most slots create "data" themselves before the first
 * run, because a missing folder is its own error case. The exit statuses separate usage errors (2)
 * from failed or refused work (1).
 */
#include "localhttpserver.h"
#include "programrun.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kazuna::test;

namespace {

// Header ends in CRLF, so Header followed by rows gives a CSV with one row per CRLF-terminated
// line.
const QByteArray Header = NumbersHeader + "\r\n";
// Rows as the data file stores them, with a 0 where the CSV carries the date. Draw1 is row 1 of
// good.csv, and Draw2 is its row 2.
const QByteArray Draw1 = "1,0,2,8,10,13,27,30,39\r\n";
const QByteArray Draw2 = "2,0,1,9,16,20,21,43,5\r\n";

using Run = kazuna::test::ProgramRun;

} // namespace

// The jobs through the real program, as a timer or a script starts it.
class TstJobs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each slot. Replacing the unique_ptr destroys the previous QTemporaryDir, which
    // removes that folder, so no slot sees another slot's files.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void importResults();
    void updateFromLocalServer();
    void exportsOfTheShippedHistory();
    void exportsNeverHurtTheData();
    void folderInUse();
    void missingFolderIsAnError();
    void failedBackupRefusesTheJob();
    void readOnlyFolderIsReadNotWritten();

private:
    // Runs the program on the test's data folder; the test's event loop keeps serving meanwhile.
    Run run(const QStringList& args);
    // The name may contain a subfolder, as in "data/OldData.dat"; the result sits inside the
    // slot's temporary directory.
    QString path(const QString& name) const { return QDir(dir->path()).filePath(name); }
    std::unique_ptr<QTemporaryDir> dir;
};

// Dropping DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM means the child gets none of the test
// session's display settings. XDG_CONFIG_HOME points its settings into the temporary directory
// instead of the user's own.
Run TstJobs::run(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    // The runtime folder is made owner-only (0700) because Qt expects XDG_RUNTIME_DIR to be
    // private and warns when the permissions differ.
    QDir().mkpath(path(QStringLiteral("runtime")));
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    // --data-dir always comes first, then the job's own arguments in the given order.
    return kazuna::test::runProgram(
        QStringLiteral(KAZUNA_EXECUTABLE),
        QStringList{QStringLiteral("--data-dir"), path(QStringLiteral("data"))} + args, env);
}

void TstJobs::importResults() {
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("data")));
    // A folder with a history of its own: the shipped one stays out.
    writeAll(path(QStringLiteral("data/OldData.dat")), Draw1);
    writeAll(path(QStringLiteral("good.csv")),
             Header + "1,2000/10/05,2,8,10,13,27,30,39\r\n2,2000/10/12,1,9,16,20,21,43,5\r\n");
    // Draw 1 is already stored, so only row 2 is appended, and it is written with 0 in place of
    // its date.
    Run r = run({QStringLiteral("--import-results"), path(QStringLiteral("good.csv"))});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("kazuna: 第2回（1回分）を追加しました。\n"));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))), Draw1 + Draw2);

    // Importing the same file again finds every row registered, so the status stays 0 and the
    // message goes to standard output.
    r = run({QStringLiteral("--import-results"), path(QStringLiteral("good.csv"))});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out,
             QStringLiteral("kazuna: 新しい当選番号はありません（第2回まで登録済みです）。\n"));

    // Row 2 differs from the stored draw only in its sixth number (42 against 43); row 3 is new.
    writeAll(path(QStringLiteral("differs.csv")),
             Header + "2,2000/10/12,1,9,16,20,21,42,5\r\n3,2000/10/19,1,5,15,31,36,38,13\r\n");
    r = run({QStringLiteral("--import-results"), path(QStringLiteral("differs.csv"))});
    // The status is 1 even though draw 3 is added. The whole report goes to standard error and
    // names both versions of draw 2, while the stored draw 2 stays untouched.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err,
             QStringLiteral("kazuna: 第3回（1回分）を追加しました。 第2回は登録済みと違います"
                            "（登録済みのままです）。\nkazuna: 第2回：登録済み "
                            "1,9,16,20,21,43 + 5／ファイル 1,9,16,20,21,42 + 5\n"));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))),
             Draw1 + Draw2 + "3,0,1,5,15,31,36,38,13\r\n");

    // Dates the calendar disagrees with are taken; a script's log names every one of them.
    writeAll(path(QStringLiteral("dates.csv")),
             Header + "4,2000/10/27,1,2,3,4,5,6,7\r\n5,2000/11/03,1,2,3,4,5,6,7\r\n"
                      "6,2000/11/10,1,2,3,4,5,6,7\r\n7,2000/11/17,1,2,3,4,5,6,7\r\n");
    // Each date is one day later than the program's schedule (10/27 against 10/26, and so on). All
    // four draws are still added with status 0.
    r = run({QStringLiteral("--import-results"), path(QStringLiteral("dates.csv"))});
    QCOMPARE(r.exitCode, 0);
    const QString off =
        QStringLiteral("第%1回の日付 2000/%2 は抽選日の予定（2000/%3）と違います。");
    const QString offDates[4] = {off.arg(4).arg(QStringLiteral("10/27"), QStringLiteral("10/26")),
                                 off.arg(5).arg(QStringLiteral("11/03"), QStringLiteral("11/02")),
                                 off.arg(6).arg(QStringLiteral("11/10"), QStringLiteral("11/09")),
                                 off.arg(7).arg(QStringLiteral("11/17"), QStringLiteral("11/16"))};
    // The summary names the first three mismatches and counts the fourth only as "one more". Then
    // every mismatch, including the fourth, gets a log line of its own.
    QCOMPARE(r.out, QString("kazuna: 第4回～第7回（4回分）を追加しました。 " + offDates[0] + ' ' +
                            offDates[1] + ' ' + offDates[2] +
                            " ほか1回の日付も抽選日の予定と違います。\nkazuna: " + offDates[0] +
                            "\nkazuna: " + offDates[1] + "\nkazuna: " + offDates[2] +
                            "\nkazuna: " + offDates[3] + '\n'));

    // A missing import file gives status 1, and the message names the file without the folder part
    // of the path that was passed.
    r = run({QStringLiteral("--import-results"), path(QStringLiteral("missing.csv"))});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringLiteral("kazuna: 「missing.csv」がありません。\n"));
}

void TstJobs::updateFromLocalServer() {
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("data")));
    writeAll(path(QStringLiteral("data/OldData.dat")), Draw1);
    LocalHttpServer server;
    // Only this path is set on the server; the 404 case below relies on any other path being
    // unknown.
    server.set(QStringLiteral("/loto6.csv"),
               LocalHttpServer::Reply(200, Header + "2,2000/10/12,1,9,16,20,21,43,5\r\n"));
    const QString url = server.url(QStringLiteral("/loto6.csv")).toString();
    Run r = run({QStringLiteral("--update"), QStringLiteral("--results-url"), url});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("kazuna: 第2回（1回分）を追加しました。\n"));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))), Draw1 + Draw2);

    // /gone.csv was never set, so the server answers 404. The message quotes the URL and the
    // status, and OldData.dat still holds both draws.
    const QString missing = server.url(QStringLiteral("/gone.csv")).toString();
    r = run({QStringLiteral("--update"), QStringLiteral("--results-url"), missing});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err,
             QStringLiteral("kazuna: 当選番号をダウンロードできませんでした（%1）：サーバーが"
                            "エラーを返しました（HTTP 404）。\n")
                 .arg(missing));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))), Draw1 + Draw2);
}

void TstJobs::exportsOfTheShippedHistory() {
    // A fresh folder starts with the shipped history, which exports and imports back unchanged.
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("data")));
    // Even an export run fills the fresh folder with the shipped OldData.dat and HitData2.dat, as
    // the comparisons after it show.
    Run r = run({QStringLiteral("--export-history"), path(QStringLiteral("h.csv"))});
    QCOMPARE(r.exitCode, 0);
    const QByteArray shipped =
        readAll(QStringLiteral(KAZUNA_SOURCE_DIR "/resources/history/OldData.dat"));
    // The shipped row count is its number of newlines, and the export message must report exactly
    // that count.
    const int draws = int(shipped.count('\n'));
    QVERIFY(draws >= 2130);
    QCOMPARE(r.out, QStringLiteral("kazuna: %1回分の当選番号を「%2」に書き出しました。\n")
                        .arg(draws)
                        .arg(path(QStringLiteral("h.csv"))));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))), shipped);
    QCOMPARE(readAll(path(QStringLiteral("data/HitData2.dat"))),
             readAll(QStringLiteral(KAZUNA_SOURCE_DIR "/resources/history/HitData2.dat")));
    const QByteArray exported = readAll(path(QStringLiteral("h.csv")));
    // EF BB BF is the UTF-8 byte order mark. Draw 1 follows the header with its real date and
    // further columns that the data file does not hold.
    const QByteArray start = "\xEF\xBB\xBF" + ResultsHeader + "\r\n" +
                             "1,2000/10/05,2,8,10,13,27,30,39,2,2,262,12413,174452,45513600,"
                             "40961900,375200,6900,1000,0\r\n";
    QVERIFY(exported.startsWith(start));
    // Importing the export back finds nothing new and leaves OldData.dat byte for byte as shipped.
    r = run({QStringLiteral("--import-results"), path(QStringLiteral("h.csv"))});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("kazuna: 新しい当選番号はありません")),
             qPrintable(r.out));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))), shipped);

    // With --recent 1 only the last draw counts. The file has a header and 43 rows, and its final
    // CRLF leaves an empty 45th piece after splitting on '\n'.
    r = run({QStringLiteral("--export-statistics"), path(QStringLiteral("s.csv")),
             QStringLiteral("--recent"), QStringLiteral("1")});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> rows = readAll(path(QStringLiteral("s.csv"))).split('\n');
    QCOMPARE(rows.size(), 45);
    // Splitting on '\n' alone leaves each row's '\r', so the expected header ends in one.
    QCOMPARE(rows[0], QByteArray("number,main_count,with_bonus_count,last_main,second_last_main,"
                                 "last_with_bonus,second_last_with_bonus\r"));
    // Only the last draw counts: each of its six numbers once, the bonus only with it.
    int main = 0, any = 0;
    // For each number from 1 to 43 there are seven fields. second_last_main is always 0 because a
    // single draw has no second-to-last appearance.
    for (int n = 1; n <= 43; ++n) {
        const QList<QByteArray> f = rows[n].trimmed().split(',');
        QCOMPARE(f.size(), 7);
        QCOMPARE(f[0].toInt(), n);
        main += f[1].toInt();
        any += f[2].toInt();
        QCOMPARE(f[4].toInt(), 0);
    }
    // Worked sums: the six main numbers give 6 in main_count, and with the bonus they give 7 in
    // with_bonus_count.
    QCOMPARE(main, 6);
    QCOMPARE(any, 7);
}

// Exit status 2 for what a script got wrong, 1 for a write that failed, and the CSV alone on
// standard output when asked for it.
void TstJobs::exportsNeverHurtTheData() {
    // An empty value is a usage error (status 2), reported before the data folder is ever set up.
    Run r = run({QStringLiteral("--export-history"), QString()});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.startsWith(QStringLiteral("kazuna: --export-history needs a value")),
             qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("data/OldData.dat"))));

    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("data")));
    // "-" sends the CSV to standard output, 44 lines (the header and 43 numbers), and the
    // confirmation to standard error.
    r = run({QStringLiteral("--export-statistics"), QStringLiteral("-")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("number,main_count,with_bonus_count,")),
             qPrintable(r.out));
    QCOMPARE(r.out.count(u'\n'), 44);
    QVERIFY2(r.err.endsWith(QStringLiteral("回分の出現回数を「-」に書き出しました。\n")),
             qPrintable(r.err));

    // OldData.dat exists here only because the statistics run above filled the fresh folder with
    // the shipped history.
    const QByteArray draws = readAll(path(QStringLiteral("data/OldData.dat")));
    // A target inside the data folder is refused as a usage error, and the file keeps its bytes.
    r = run({QStringLiteral("--export-cards"), path(QStringLiteral("data/OldData.dat"))});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QStringLiteral("kazuna: 「%1」はデータフォルダのファイルです。書き出し先には"
                                   "できません。\n")
                        .arg(path(QStringLiteral("data/OldData.dat"))));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))), draws);

    // A folder as the target is status 2, a script's mistake. A path whose parent folder does not
    // exist is status 1, a write that failed.
    r = run({QStringLiteral("--export-history"), path(QStringLiteral("data"))});
    QCOMPARE(r.exitCode, 2);
    r = run({QStringLiteral("--export-history"), path(QStringLiteral("nowhere/h.csv"))});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("に書き込めませんでした：")), qPrintable(r.err));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))), draws);
}

void TstJobs::folderInUse() {
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("data")));
    writeAll(path(QStringLiteral("data/OldData.dat")), Draw1);
    // The test itself holds kazuna.lock for the whole run. tryLock(0) fails at once instead of
    // waiting if the lock cannot be taken.
    QLockFile lock(path(QStringLiteral("data/kazuna.lock")));
    QVERIFY(lock.tryLock(0));
    writeAll(path(QStringLiteral("good.csv")), Header + "2,2000/10/12,1,9,16,20,21,43,5\r\n");
    // The lock's holder is this live test process, so the program refuses with status 1 and leaves
    // Draw1 alone.
    const Run r = run({QStringLiteral("--import-results"), path(QStringLiteral("good.csv"))});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("このデータフォルダーは別のKazunaが使用中です。")),
             qPrintable(r.err));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))), Draw1);
}

// A mistyped --data-dir: neither a check nor a job makes the folder and works in it.
void TstJobs::missingFolderIsAnError() {
    // The three job kinds (a check, an export and a network update) each stop at the missing
    // folder. The exact message shows that the update never gets as far as its URL.
    for (const QStringList& job :
         {QStringList{QStringLiteral("--verify")},
          QStringList{QStringLiteral("--export-history"), path(QStringLiteral("h.csv"))},
          QStringList{QStringLiteral("--update"), QStringLiteral("--results-url"),
                      QStringLiteral("http://127.0.0.1:9/none.csv")}}) {
        const Run r = run(job);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, QStringLiteral("kazuna: the data folder %1 does not exist (it is not "
                                       "created for a check or a job).\n")
                            .arg(path(QStringLiteral("data"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("data"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("h.csv"))));
    }
}

// Nobody is there to say "go on without a backup": the job refuses and changes nothing.
void TstJobs::failedBackupRefusesTheJob() {
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("data")));
    writeAll(path(QStringLiteral("data/OldData.dat")), Draw1);
    // A plain file named backup sits where the backups go, so the program cannot create its backup
    // folder there.
    writeAll(path(QStringLiteral("data/backup")), "a file where the backups go");
    writeAll(path(QStringLiteral("good.csv")), Header + "2,2000/10/12,1,9,16,20,21,43,5\r\n");
    const Run r = run({QStringLiteral("--import-results"), path(QStringLiteral("good.csv"))});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringLiteral("kazuna: バックアップを作れないため、保存しませんでした。"
                                   "「backup」がフォルダーではありません。\n"));
    QCOMPARE(readAll(path(QStringLiteral("data/OldData.dat"))), Draw1);
}

// A folder on a CD or a read-only copy: checked and exported, never written (judged by its
// permission bits, so this holds when the tests run as the administrator too).
void TstJobs::readOnlyFolderIsReadNotWritten() {
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("data")));
    writeAll(path(QStringLiteral("data/OldData.dat")), Draw1 + Draw2);
    const QString data = path(QStringLiteral("data"));
    // Owner and group may read and enter the folder but not write to it.
    QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup));
    const Run check = run({QStringLiteral("--verify")});
    const Run exported = run({QStringLiteral("--export-history"), path(QStringLiteral("h.csv"))});
    writeAll(path(QStringLiteral("good.csv")), Header + "3,2000/10/19,1,5,15,31,36,38,13\r\n");
    const Run imported =
        run({QStringLiteral("--import-results"), path(QStringLiteral("good.csv"))});
    // Write permission is restored before any check. A failing QCOMPARE returns from the slot, and
    // the temporary directory can only delete OldData.dat from a writable folder.
    QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString notice = QStringLiteral("kazuna: このデータフォルダーには書き込めないため、"
                                          "表示のみです。変更は保存されません。\n");
    QCOMPARE(check.exitCode, 0);
    QCOMPARE(check.err, notice);
    QCOMPARE(exported.exitCode, 0);
    QVERIFY(readAll(path(QStringLiteral("h.csv"))).contains("2000/10/12"));
    // The import gives status 1 with the same read-only notice, followed by its refusal.
    QCOMPARE(imported.exitCode, 1);
    QCOMPARE(imported.err,
             notice + QStringLiteral(
                          "kazuna: データフォルダーが読み取り専用のため、保存できません。\n"));
    // Hidden entries included, nothing was added: no lock file, backup or temporary file.
    QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("OldData.dat")});
}

// Runs the slots under a QCoreApplication, since the test process needs no GUI.
QTEST_GUILESS_MAIN(TstJobs)
#include "tst_jobs.moc"
