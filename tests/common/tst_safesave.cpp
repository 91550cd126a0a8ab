// Saving the data files: pairs that survive a kill at any step, files changed meanwhile, the
// backups, and reading files that are not what they should be.

#include "core/common/folderlock.h"
#include "core/common/recordfile.h"
#include "core/common/safesave.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kazuna;
using namespace kazuna::test;

class TstSafeSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedSaveLeavesOldOrNewPair_data();
    void killedSaveLeavesOldOrNewPair();
    void cleanUpRemovesOnlyWhatTheJournalNames_data();
    void cleanUpRemovesOnlyWhatTheJournalNames();
    void journalNamingOtherFilesIsNotObeyed_data();
    void journalNamingOtherFilesIsNotObeyed();
    void failedRenameIsReportedAndFinishedLater();
    void changedFileIsNotOverwritten();
    void unchangedSaveWritesNothing();
    void largeFilesAreComparedPieceByPiece_data();
    void largeFilesAreComparedPieceByPiece();
    void backupsKeepTheLastGenerations();
    void backupsAreOrderedBySaveNotByClock();
    void backupHoldsTheWholePair();
    void failedBackupStopsTheSaveUnlessWaived();
    void readOnlyFileOrFolderIsNotReplaced();
    void linksAreFollowedToTheRealFile();
    void ownerAndGroupAreKept();
    void filesThatAreNotFilesAreNotOpened();
    void lockHoldsTheFolderForOneProgram();
    void lockLeftBehindIsTakenOver_data();
    void lockLeftBehindIsTakenOver();
    void readOnlyFolderIsOpenedForReading();
    void takingTheFolderFinishesAnInterruptedSave();
};

void TstSafeSave::killedSaveLeavesOldOrNewPair_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("file"); // the file index the step is reached for
    QTest::addColumn<bool>("newPair");
    QTest::newRow("after the journal is prepared") << int(SaveStep::JournalPrepared) << 0 << false;
    QTest::newRow("after the first new content") << int(SaveStep::NewContentWritten) << 0 << false;
    QTest::newRow("after both new contents") << int(SaveStep::NewContentWritten) << 1 << false;
    QTest::newRow("after the backup") << int(SaveStep::BackedUp) << 0 << false;
    QTest::newRow("after the journal") << int(SaveStep::JournalWritten) << 0 << true;
    QTest::newRow("between the two renames") << int(SaveStep::FileReplaced) << 0 << true;
    QTest::newRow("after both renames") << int(SaveStep::FileReplaced) << 1 << true;
    QTest::newRow("after the journal is gone") << int(SaveStep::JournalRemoved) << 0 << true;
}

// The files of a folder (not its backups), copied to another folder: the same data folder reached
// by another path, as a USB stick mounted elsewhere.
static void copyFolderFiles(const QString& from, const QString& to) {
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::copy(source.filePath(name), QDir(to).filePath(name)));
}

// The save runs in a child process killed with SIGKILL at one step; the next start (recovery)
// must find the old pair or the new pair, never one of each, and nothing half-written: in the
// folder itself and in a copy of it reached by another path.
void TstSafeSave::killedSaveLeavesOldOrNewPair() {
    QFETCH(int, step);
    QFETCH(int, file);
    QFETCH(bool, newPair);
    QTemporaryDir dir;
    const QString cards = dir.filePath(QStringLiteral("MyData.txt"));
    const QString results = dir.filePath(QStringLiteral("MyData2.txt"));
    writeAll(cards, "old cards\r\n");
    writeAll(results, "old results\r\n");

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        setSaveStepHook([&](SaveStep s, int f) {
            if (int(s) == step && f == file)
                ::raise(SIGKILL);
        });
        saveTogether({{cards, QByteArray("new cards\r\n"), std::nullopt},
                      {results, QByteArray("new results\r\n"), std::nullopt}});
        ::_exit(3); // the step was never reached
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    QTemporaryDir moved;
    copyFolderFiles(dir.path(), moved.path());
    for (const QString& folder : {dir.path(), moved.path()}) {
        const Recovery recovery = recoverInterruptedSave(folder);
        QVERIFY(recovery.problem.isEmpty());
        const QByteArray prefix = newPair ? "new" : "old";
        QCOMPARE(readAll(QDir(folder).filePath("MyData.txt")), prefix + " cards\r\n");
        QCOMPARE(readAll(QDir(folder).filePath("MyData2.txt")), prefix + " results\r\n");
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"MyData.txt", "MyData2.txt"}));
        if (step == int(SaveStep::NewContentWritten))
            QVERIFY(recovery.removedTemporaries > 0);
    }
    // The copy was recovered on its own: the original folder was not reached through it.
    QCOMPARE(readAll(cards), (newPair ? "new" : "old") + QByteArray(" cards\r\n"));
    // No backup is left sharing a live file: the next save would write it in place, into the
    // backup. A save that went ahead has the old pair in its generation.
    for (const QString& path : {cards, results}) {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_nlink, nlink_t(1));
    }
    const QList<BackupGeneration> generations = backupGenerations(
        dir.path(), {QStringLiteral("MyData.txt"), QStringLiteral("MyData2.txt")});
    if (newPair) {
        QCOMPARE(generations.size(), 1);
        QCOMPARE(readAll(QDir(generations[0].folder).filePath("MyData.txt")),
                 QByteArray("old cards\r\n"));
        QCOMPARE(readAll(QDir(generations[0].folder).filePath("MyData2.txt")),
                 QByteArray("old results\r\n"));
    }
}

// A save stopped before its commit: the journal names MyData.txt and its new content. Only that
// temporary (and the journal's own) are the program's; every other name is the player's.
void TstSafeSave::cleanUpRemovesOnlyWhatTheJournalNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::newRow("listed temporary") << "MyData.txt.kazuna-new" << true;
    QTest::newRow("the journal's own temporary") << "kazuna-save.journal.kazuna-new" << true;
    QTest::newRow("unlisted temporary") << "OldData.dat.kazuna-new" << false;
    QTest::newRow("player's .backup") << "MyData.txt.backup" << false;
    QTest::newRow("player's dated copy") << "MyData.txt.202601" << false;
    QTest::newRow("player's .orig01") << "OldData.dat.orig01" << false;
    QTest::newRow("player's .bak123") << "HitData2.dat.bak123" << false;
    QTest::newRow("six random letters") << "MyData2.txt.ejTdxY" << false;
}

void TstSafeSave::cleanUpRemovesOnlyWhatTheJournalNames() {
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QDir d(dir.path());
    writeAll(d.filePath(QStringLiteral("MyData.txt")), "cards");
    writeAll(d.filePath(name), "something");
    writeAll(d.filePath(QStringLiteral("kazuna-save.journal")),
             "kazuna save 2\nprepare\nput\tMyData.txt\nend\n");
    const Recovery recovery = recoverInterruptedSave(dir.path());
    QVERIFY(recovery.rolledBack);
    QCOMPARE(QFileInfo::exists(d.filePath(name)), !removed);
    QCOMPARE(readAll(d.filePath(QStringLiteral("MyData.txt"))), QByteArray("cards"));
    QVERIFY(!QFileInfo::exists(d.filePath(QStringLiteral("kazuna-save.journal"))));
}

// A committed journal that names anything but the folder's data files is not obeyed at all: it
// could otherwise rename over or delete any file the program may write.
void TstSafeSave::journalNamingOtherFilesIsNotObeyed_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QString>("why");
    QTest::newRow("a path outside") << QByteArray("remove\t../outside/victim\n")
                                    << "データファイルでない「../outside/victim」を指しています";
    QTest::newRow("an absolute path")
        << QByteArray("put\t/tmp/victim\n") << "データファイルでない「/tmp/victim」を指しています";
    QTest::newRow("another file of the folder")
        << QByteArray("remove\tnotes.txt\n") << "データファイルでない「notes.txt」を指しています";
    QTest::newRow("an unknown step") << QByteArray("chmod\tMyData.txt\n") << "形式が違います";
}

void TstSafeSave::journalNamingOtherFilesIsNotObeyed() {
    QFETCH(QByteArray, entries);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QDir d(dir.path());
    QVERIFY(d.mkpath(QStringLiteral("data")));
    QVERIFY(d.mkpath(QStringLiteral("outside")));
    const QDir data(d.filePath(QStringLiteral("data")));
    writeAll(d.filePath(QStringLiteral("outside/victim")), "keep me");
    writeAll(d.filePath(QStringLiteral("outside/victim.kazuna-new")), "replacement");
    writeAll(data.filePath(QStringLiteral("notes.txt")), "notes");
    writeAll(data.filePath(QStringLiteral("MyData.txt")), "cards");
    writeAll(data.filePath(QStringLiteral("MyData.txt.kazuna-new")), "new cards");
    writeAll(data.filePath(QStringLiteral("kazuna-save.journal")),
             "kazuna save 2\ncommit\nput\tMyData.txt\n" + entries + "end\n");
    const Recovery recovery = recoverInterruptedSave(data.path());
    QCOMPARE(recovery.problem,
             QStringLiteral("保存の記録「kazuna-save.journal」は%1ため、使わずに削除しました。")
                 .arg(why));
    QVERIFY(!recovery.completed);
    QCOMPARE(readAll(d.filePath(QStringLiteral("outside/victim"))), QByteArray("keep me"));
    QCOMPARE(readAll(data.filePath(QStringLiteral("notes.txt"))), QByteArray("notes"));
    // Not even the part naming a data file is done: the journal as a whole is not trusted.
    QCOMPARE(readAll(data.filePath(QStringLiteral("MyData.txt"))), QByteArray("cards"));
    QVERIFY(QFileInfo::exists(data.filePath(QStringLiteral("MyData.txt.kazuna-new"))));
}

// A rename that fails after the commit: the save says it failed, and the journal it leaves lets
// the next start finish the pair.
void TstSafeSave::failedRenameIsReportedAndFinishedLater() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString cards = d.filePath(QStringLiteral("MyData.txt"));
    const QString results = d.filePath(QStringLiteral("MyData2.txt"));
    writeAll(cards, "old cards");
    writeAll(results, "old results");
    // Something takes the results file's place after the commit: a file cannot be renamed over a
    // folder that holds something.
    setSaveStepHook([&](SaveStep step, int) {
        if (step == SaveStep::JournalWritten) {
            QFile::remove(results);
            d.mkpath(QStringLiteral("MyData2.txt/inside"));
        }
    });
    const SaveOutcome outcome = saveTogether({{cards, QByteArray("new cards"), std::nullopt},
                                              {results, QByteArray("new results"), std::nullopt}});
    setSaveStepHook({});
    QCOMPARE(outcome.result, SaveResult::Failed);
    QCOMPARE(outcome.error,
             QStringLiteral("ファイルを置き換えられませんでした。次の起動時に続きを行います。"));
    QVERIFY(QFileInfo::exists(d.filePath(QStringLiteral("kazuna-save.journal"))));
    QVERIFY(QDir(results).removeRecursively());
    QVERIFY(recoverInterruptedSave(dir.path()).completed);
    QCOMPARE(readAll(cards), QByteArray("new cards"));
    QCOMPARE(readAll(results), QByteArray("new results"));
}

void TstSafeSave::changedFileIsNotOverwritten() {
    QTemporaryDir dir;
    const QString cards = dir.filePath(QStringLiteral("MyData.txt"));
    const QString results = dir.filePath(QStringLiteral("MyData2.txt"));
    writeAll(cards, "1\r\n");
    writeAll(results, "2\r\n");
    const FileStamp cardStamp = stampFile(cards);
    const FileStamp resultStamp = stampFile(results);
    // Another program writes the same size in the same second: only the content tells.
    writeAll(results, "3\r\n");
    const SaveOutcome outcome = saveTogether(
        {{cards, QByteArray("4\r\n"), cardStamp}, {results, QByteArray("5\r\n"), resultStamp}});
    QCOMPARE(outcome.result, SaveResult::ChangedOnDisk);
    QCOMPARE(outcome.changedFile, QStringLiteral("MyData2.txt"));
    QCOMPARE(readAll(cards), QByteArray("1\r\n"));
    QCOMPARE(readAll(results), QByteArray("3\r\n"));
    // A file that appeared since it was found missing counts as well.
    const QString fresh = dir.filePath(QStringLiteral("OldData.dat"));
    const FileStamp missing = stampFile(fresh);
    writeAll(fresh, "x");
    QCOMPARE(saveTogether({{fresh, QByteArray("y"), missing}}).result, SaveResult::ChangedOnDisk);
    QCOMPARE(readAll(fresh), QByteArray("x"));
}

void TstSafeSave::unchangedSaveWritesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MyData2.txt"));
    writeAll(path, "same");
    QCOMPARE(saveFile(path, "same"), SaveResult::Unchanged);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("backup"))));
}

// A full cards file is read back in pieces, never whole: a difference anywhere in it, or in its
// length, must still tell a changed file and an unchanged save.
void TstSafeSave::largeFilesAreComparedPieceByPiece_data() {
    QTest::addColumn<qsizetype>("at"); // the byte changed; -1 none, the size: one byte added
    const qsizetype size = 3 * 65536 + 100;
    QTest::newRow("the same") << qsizetype(-1);
    QTest::newRow("first byte") << qsizetype(0);
    QTest::newRow("last byte of a piece") << qsizetype(65535);
    QTest::newRow("first byte of the next") << qsizetype(65536);
    QTest::newRow("last byte") << size - 1;
    QTest::newRow("one byte more") << size;
}

void TstSafeSave::largeFilesAreComparedPieceByPiece() {
    QFETCH(qsizetype, at);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MyData.txt"));
    QByteArray bytes(3 * 65536 + 100, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char('0' + i % 10);
    writeAll(path, bytes);
    const FileStamp stamp = stampFile(path);
    QByteArray other = bytes;
    if (at == bytes.size())
        other.append('x');
    else if (at >= 0)
        other[at] = 'x';

    // Saving what the file holds writes nothing; anything else is saved.
    QCOMPARE(saveTogether({{path, other, stamp}}).result,
             at < 0 ? SaveResult::Unchanged : SaveResult::Saved);
    QCOMPARE(readAll(path), other);
    if (at < 0)
        return;
    // Changed on disk since it was read, with the size and the time put back: only the content
    // tells, whatever piece the change is in.
    const FileStamp now = stampFile(path);
    writeAll(path, at == bytes.size() ? other.chopped(1) + 'y' : bytes);
    const timespec times[2] = {{now.modified / 1'000'000'000, now.modified % 1'000'000'000},
                               {now.modified / 1'000'000'000, now.modified % 1'000'000'000}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    QVERIFY(fileMetadata(path).sameMetadata(now));
    QCOMPARE(saveTogether({{path, QByteArray("new"), now}}).result, SaveResult::ChangedOnDisk);
}

void TstSafeSave::backupsKeepTheLastGenerations() {
    QTemporaryDir dir;
    const QString cards = dir.filePath(QStringLiteral("MyData.txt"));
    const QString results = dir.filePath(QStringLiteral("MyData2.txt"));
    for (int i = 0; i <= BackupGenerations + 2; ++i) {
        const SaveOutcome o =
            saveTogether({{cards, QByteArray::number(i) + " cards", std::nullopt},
                          {results, QByteArray::number(i) + " results", std::nullopt}});
        QCOMPARE(o.result, SaveResult::Saved);
    }
    const QList<BackupGeneration> generations = backupGenerations(
        dir.path(), {QStringLiteral("MyData.txt"), QStringLiteral("MyData2.txt")});
    QCOMPARE(generations.size(), BackupGenerations);
    // Newest first: each holds the pair as it was just before one save, both files together.
    for (int g = 0; g < generations.size(); ++g) {
        const QDir gen(generations[g].folder);
        const QByteArray n = QByteArray::number(BackupGenerations + 1 - g);
        QCOMPARE(readAll(gen.filePath(QStringLiteral("MyData.txt"))), n + " cards");
        QCOMPARE(readAll(gen.filePath(QStringLiteral("MyData2.txt"))), n + " results");
    }
    // A later save does not reach into a backup through a shared file.
    QCOMPARE(saveFile(cards, "last"), SaveResult::Saved);
    QCOMPARE(readAll(QDir(generations[0].folder).filePath(QStringLiteral("MyData.txt"))),
             QByteArray::number(BackupGenerations + 1) + " cards");
}

// A clock once set ahead named a generation far in the future: the saves after it still make the
// newest generations, and the pruning drops the oldest save, not the newest.
void TstSafeSave::backupsAreOrderedBySaveNotByClock() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString cards = d.filePath(QStringLiteral("MyData.txt"));
    QVERIFY(d.mkpath(QStringLiteral("backup/000001_29991231-235959-000")));
    writeAll(d.filePath(QStringLiteral("backup/000001_29991231-235959-000/MyData.txt")), "future");
    // A generation of the earlier, unnumbered form is older than every numbered one.
    QVERIFY(d.mkpath(QStringLiteral("backup/29990101-000000-000")));
    writeAll(d.filePath(QStringLiteral("backup/29990101-000000-000/MyData.txt")), "unnumbered");
    for (int i = 0; i <= BackupGenerations; ++i)
        QCOMPARE(saveFile(cards, QByteArray::number(i)), SaveResult::Saved);
    const QList<BackupGeneration> generations =
        backupGenerations(dir.path(), {QStringLiteral("MyData.txt")});
    QCOMPARE(generations.size(), BackupGenerations);
    for (int g = 0; g < generations.size(); ++g) {
        QCOMPARE(generations[g].sequence, qint64(BackupGenerations + 1 - g));
        QCOMPARE(readAll(QDir(generations[g].folder).filePath(QStringLiteral("MyData.txt"))),
                 QByteArray::number(BackupGenerations - 1 - g));
    }
}

// A file saved alone (a registered draw, an import of either kind) takes its partner into the
// generation, so the menu can put the pair back.
void TstSafeSave::backupHoldsTheWholePair() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    writeAll(d.filePath(QStringLiteral("MyData.txt")), "cards");
    writeAll(d.filePath(QStringLiteral("MyData2.txt")), "results");
    writeAll(d.filePath(QStringLiteral("OldData.dat")), "draws");
    QCOMPARE(saveFile(d.filePath(QStringLiteral("MyData.txt")), "imported"), SaveResult::Saved);
    const QList<BackupGeneration> generations =
        backupGenerations(dir.path(), {"OldData.dat", "HitData2.dat", "MyData.txt", "MyData2.txt"});
    QCOMPARE(generations.size(), 1);
    QCOMPARE(generations[0].files, QStringList({"MyData.txt", "MyData2.txt"}));
    QCOMPARE(readAll(QDir(generations[0].folder).filePath(QStringLiteral("MyData2.txt"))),
             QByteArray("results"));
}

void TstSafeSave::failedBackupStopsTheSaveUnlessWaived() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString cards = d.filePath(QStringLiteral("MyData.txt"));
    writeAll(cards, "old");
    writeAll(d.filePath(QStringLiteral("backup")), "a file where the backups go");
    SaveOutcome outcome = saveTogether({{cards, QByteArray("new"), std::nullopt}});
    QCOMPARE(outcome.result, SaveResult::Failed);
    QVERIFY(outcome.backupFailed);
    QCOMPARE(outcome.error, QStringLiteral("バックアップを作れないため、保存しませんでした。"
                                           "「backup」がフォルダーではありません。"));
    QCOMPARE(readAll(cards), QByteArray("old"));
    QCOMPARE(d.entryList(QDir::Files | QDir::Hidden), QStringList({"backup", "MyData.txt"}));

    QString asked;
    setBackupFailureHandler([&](const QString& reason) {
        asked = reason;
        return true;
    });
    outcome = saveTogether({{cards, QByteArray("new"), std::nullopt}});
    setBackupFailureHandler({});
    QCOMPARE(asked, QStringLiteral("「backup」がフォルダーではありません。"));
    QCOMPARE(outcome.result, SaveResult::Saved);
    QCOMPARE(readAll(cards), QByteArray("new"));
}

// Judged by the permission bits, so it holds for the administrator too.
void TstSafeSave::readOnlyFileOrFolderIsNotReplaced() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString cards = d.filePath(QStringLiteral("MyData.txt"));
    writeAll(cards, "old");
    QVERIFY(QFile::setPermissions(cards, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QString error;
    QCOMPARE(saveFile(cards, "new", &error), SaveResult::Failed);
    QCOMPARE(error, QStringLiteral("「MyData.txt」は読み取り専用のため、書き換えません。"));
    QCOMPARE(readAll(cards), QByteArray("old"));

    QVERIFY(QFile::setPermissions(cards, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QCOMPARE(saveFile(cards, "new", &error), SaveResult::Failed);
    QVERIFY(
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(error, QStringLiteral("データフォルダーが読み取り専用のため、保存できません。"));
    QCOMPARE(readAll(cards), QByteArray("old"));
    QCOMPARE(d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"MyData.txt"}));
}

// A chain of links leads to the real file, which gets the new content; the links stay links. A
// file with a second hard link is written in place, so both names see the new content.
void TstSafeSave::linksAreFollowedToTheRealFile() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    QVERIFY(d.mkpath(QStringLiteral("synced")));
    const QString real = d.filePath(QStringLiteral("synced/cards.txt"));
    writeAll(real, "old");
    QVERIFY(QFile::link(QStringLiteral("synced/cards.txt"), d.filePath(QStringLiteral("hop"))));
    const QString cards = d.filePath(QStringLiteral("MyData.txt"));
    QVERIFY(QFile::link(QStringLiteral("hop"), cards));
    QCOMPARE(saveFile(cards, "new"), SaveResult::Saved);
    QCOMPARE(readAll(real), QByteArray("new"));
    QVERIFY(QFileInfo(cards).isSymLink());
    QVERIFY(QFileInfo(d.filePath(QStringLiteral("hop"))).isSymLink());
    QVERIFY(!QFileInfo::exists(real + TemporarySuffix));

    const QString draws = d.filePath(QStringLiteral("OldData.dat"));
    const QString second = d.filePath(QStringLiteral("draws-elsewhere.dat"));
    writeAll(draws, "old draws");
    QCOMPARE(::link(QFile::encodeName(draws).constData(), QFile::encodeName(second).constData()),
             0);
    QCOMPARE(saveFile(draws, "new draws"), SaveResult::Saved);
    QCOMPARE(readAll(second), QByteArray("new draws"));
    QCOMPARE(readAll(draws), QByteArray("new draws"));
    const QList<BackupGeneration> generations =
        backupGenerations(dir.path(), {QStringLiteral("OldData.dat")});
    QCOMPARE(readAll(QDir(generations[0].folder).filePath(QStringLiteral("OldData.dat"))),
             QByteArray("old draws"));
}

void TstSafeSave::ownerAndGroupAreKept() {
    if (::geteuid() != 0)
        QSKIP("only the administrator can give a test file another owner");
    QTemporaryDir dir;
    const QString cards = dir.filePath(QStringLiteral("MyData.txt"));
    writeAll(cards, "old");
    QCOMPARE(::chown(QFile::encodeName(cards).constData(), 4321, 4322), 0);
    QVERIFY(QFile::setPermissions(cards, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::WriteGroup));
    QCOMPARE(saveFile(cards, "new"), SaveResult::Saved);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(cards).constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(4321));
    QCOMPARE(st.st_gid, gid_t(4322));
    QCOMPARE(st.st_mode & 0777, mode_t(0660));
}

void TstSafeSave::filesThatAreNotFilesAreNotOpened() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("OldData.dat"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A byte waits in the pipe: a reader that opened it would have taken it (or would still be
    // waiting for the end, until the suite's time limit).
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    QVERIFY(writer >= 0);
    QCOMPARE(::write(writer, "x", 1), ssize_t(1));
    QCOMPARE(readDataText(fifo).status, ReadStatus::NotAFile);
    // Endless: read, it would be refused as too large only after 64 MB.
    QCOMPARE(readDataText(QStringLiteral("/dev/zero")).status, ReadStatus::NotAFile);
    // Nor is one replaced by a save.
    QString error;
    QCOMPARE(saveFile(fifo, "1", &error), SaveResult::Failed);
    QCOMPARE(error, QStringLiteral("「OldData.dat」は通常のファイルではありません。"));
    char byte = 0;
    QCOMPARE(::read(writer, &byte, 1), ssize_t(1));
    QCOMPARE(byte, 'x');
    ::close(writer);
    QVERIFY(!QFileInfo(fifo).isFile());
    // A file larger than any of ours is refused before it is read.
    const QString big = dir.filePath(QStringLiteral("big"));
    QFile f(big);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(MaxDataFileBytes + 1));
    f.close();
    QCOMPARE(readDataText(big).status, ReadStatus::TooLarge);
}

void TstSafeSave::lockHoldsTheFolderForOneProgram() {
    QTemporaryDir dir;
    FolderLock first(dir.path());
    QCOMPARE(first.take().state, FolderLock::State::Held);
    FolderLock second(dir.path());
    const FolderLock::Outcome taken = second.take();
    QCOMPARE(taken.state, FolderLock::State::InUse);
    QCOMPARE(taken.message,
             QStringLiteral("このデータフォルダーは別のKazunaが使用中です。\n") + dir.path());
    QVERIFY(first.held());
}

// A lock no running program holds is taken over and said so; one that is not a file at all is a
// failure that names the reason and the folder.
void TstSafeSave::lockLeftBehindIsTakenOver_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");
    const QString takenOver =
        QStringLiteral("前回のKazunaが残したロック「kazuna.lock」を引き継ぎました。");
    QTest::newRow("empty (a power cut)")
        << QByteArray() << int(FolderLock::State::TakenOver) << takenOver;
    QTest::newRow("garbage") << QByteArray("\x01\x02not a lock")
                             << int(FolderLock::State::TakenOver) << takenOver;
    QTest::newRow("left by a program that ended")
        << QByteArray("999999\nkazuna\n" + QSysInfo::machineHostName().toUtf8() + "\n")
        << int(FolderLock::State::TakenOver) << takenOver;
    QTest::newRow("a folder in its place")
        << QByteArray("<folder>") << int(FolderLock::State::Failed)
        << QStringLiteral(
               "データフォルダーを使えません。「kazuna.lock」が通常のファイルではありません。\n");
}

void TstSafeSave::lockLeftBehindIsTakenOver() {
    QFETCH(QByteArray, content);
    QFETCH(int, state);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString lock = dir.filePath(FolderLockName);
    if (content == "<folder>")
        QVERIFY(QDir().mkpath(lock));
    else
        writeAll(lock, content);
    FolderLock folder(dir.path());
    const FolderLock::Outcome taken = folder.take();
    QCOMPARE(int(taken.state), state);
    QCOMPARE(taken.message,
             state == int(FolderLock::State::Failed) ? message + dir.path() : message);
    QCOMPARE(folder.held(), state != int(FolderLock::State::Failed));
    // Held now: the next program is told the truth.
    if (folder.held())
        QCOMPARE(FolderLock(dir.path()).take().state, FolderLock::State::InUse);
}

// A folder that cannot be written is opened for reading only, without a lock.
void TstSafeSave::readOnlyFolderIsOpenedForReading() {
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    FolderLock folder(dir.path());
    const FolderLock::Outcome taken = folder.take();
    QVERIFY(
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(taken.state, FolderLock::State::ReadOnly);
    QCOMPARE(taken.message,
             QStringLiteral("このデータフォルダーには書き込めないため、表示のみです。"
                            "変更は保存されません。"));
    QVERIFY(!QFileInfo::exists(dir.filePath(FolderLockName)));
}

// The start takes the folder before anything reads it: a save that stopped after its commit is
// finished then.
void TstSafeSave::takingTheFolderFinishesAnInterruptedSave() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    writeAll(d.filePath(QStringLiteral("MyData.txt")), "new cards"); // already renamed
    writeAll(d.filePath(QStringLiteral("MyData2.txt")), "old results");
    writeAll(d.filePath(QStringLiteral("MyData2.txt.kazuna-new")), "new results");
    writeAll(d.filePath(QStringLiteral("kazuna-save.journal")),
             "kazuna save 2\ncommit\nput\tMyData.txt\nput\tMyData2.txt\nend\n");
    FolderLock folder(dir.path());
    const FolderLock::Outcome taken = folder.take();
    QCOMPARE(taken.state, FolderLock::State::Held);
    QVERIFY(taken.recovery.completed);
    QCOMPARE(readAll(d.filePath(QStringLiteral("MyData2.txt"))), QByteArray("new results"));
    QCOMPARE(d.entryList(QDir::Files | QDir::Hidden),
             QStringList({"kazuna.lock", "MyData.txt", "MyData2.txt"}));
}

QTEST_GUILESS_MAIN(TstSafeSave)
#include "tst_safesave.moc"
