// Saving the data files: pairs that survive a kill at any step, files changed meanwhile, the
// backups, and reading files that are not what they should be.

#include "core/common/folderlock.h"
#include "core/common/recordfile.h"
#include "core/common/safesave.h"
#include "testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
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
    void leftoversOfEarlierSavesAreRemoved();
    void changedFileIsNotOverwritten();
    void unchangedSaveWritesNothing();
    void backupsKeepTheLastGenerations();
    void filesThatAreNotFilesAreNotOpened();
    void lockHoldsTheFolderForOneProgram();
};

void TstSafeSave::killedSaveLeavesOldOrNewPair_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("file"); // the file index the step is reached for
    QTest::addColumn<bool>("newPair");
    QTest::newRow("after the first new content") << int(SaveStep::NewContentWritten) << 0 << false;
    QTest::newRow("after both new contents") << int(SaveStep::NewContentWritten) << 1 << false;
    QTest::newRow("after the backup") << int(SaveStep::BackedUp) << 0 << false;
    QTest::newRow("after the journal") << int(SaveStep::JournalWritten) << 0 << true;
    QTest::newRow("between the two renames") << int(SaveStep::FileReplaced) << 0 << true;
    QTest::newRow("after both renames") << int(SaveStep::FileReplaced) << 1 << true;
    QTest::newRow("after the journal is gone") << int(SaveStep::JournalRemoved) << 0 << true;
}

// The save runs in a child process killed with SIGKILL at one step; the next start (recovery)
// must find the old pair or the new pair, never one of each, and nothing half-written.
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

    const Recovery recovery = recoverInterruptedSave(dir.path());
    const QByteArray prefix = newPair ? "new" : "old";
    QCOMPARE(readAll(cards), prefix + " cards\r\n");
    QCOMPARE(readAll(results), prefix + " results\r\n");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"MyData.txt", "MyData2.txt"}));
    if (step == int(SaveStep::NewContentWritten))
        QVERIFY(recovery.removedTemporaries > 0);
}

void TstSafeSave::leftoversOfEarlierSavesAreRemoved() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    writeAll(d.filePath(QStringLiteral("MyData.txt")), "cards");
    writeAll(d.filePath(QStringLiteral("MyData.txt.ejTdxY")), "cards, half");
    writeAll(d.filePath(QStringLiteral("OldData.dat.kazuna-new")), "draws, half");
    writeAll(d.filePath(QStringLiteral("kazuna-save.journal")), "kazuna save 1\nput\t/x\n"); // cut
    writeAll(d.filePath(QStringLiteral("notes.txt.abcdef")), "not ours");
    recoverInterruptedSave(dir.path());
    QCOMPARE(d.entryList(QDir::Files | QDir::Hidden),
             QStringList({"MyData.txt", "notes.txt.abcdef"}));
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

void TstSafeSave::filesThatAreNotFilesAreNotOpened() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("OldData.dat"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(readDataText(fifo).status, ReadStatus::NotAFile);
    QCOMPARE(readDataText(QStringLiteral("/dev/zero")).status, ReadStatus::NotAFile);
    QVERIFY(clock.elapsed() < 1000);
    // Nor is one replaced by a save.
    QCOMPARE(saveFile(fifo, "1"), SaveResult::Failed);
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
    QVERIFY(first.take());
    FolderLock second(dir.path());
    QVERIFY(!second.take());
    QCOMPARE(FolderLock::inUseText(dir.path()),
             QStringLiteral("このデータフォルダーは別のKazunaが使用中です。\n") + dir.path());
}

QTEST_GUILESS_MAIN(TstSafeSave)
#include "tst_safesave.moc"
