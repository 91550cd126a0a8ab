// Putting a backup generation back: as one unit, undoable, and never from a generation the
// windows could not use.

#include "core/datafolder/backuprestore.h"
#include "filelines.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {
// The file names the save and restore code handles: Cards and Results form a pair, Draws are
// backed up with Prizes, and Wins goes with the pair.
const QString Cards = QStringLiteral("MyData.txt");
const QString Results = QStringLiteral("MyData2.txt");
const QString Draws = QStringLiteral("OldData.dat");
const QString Prizes = QStringLiteral("HitData2.dat");
const QString Wins = QStringLiteral("Wins.txt");

// Builds one prize line for each i from 1 to count, with the other figures fixed. Two calls with
// the same count therefore give equal bytes, and a test can compare them after a restore.
QByteArray prizes(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += prizeLine(i, {0, 1, 2, 3, 4}, {0, 1000, 500, 100, 10});
    return out;
}
} // namespace

class TstBackupRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoreIsItselfUndoable();
    void drawsComeBackWithTheirPrizesKept();
    void winsComeBackWithTheCards();
    void unusableGenerationIsRefused_data();
    void unusableGenerationIsRefused();
};

void TstBackupRestore::restoreIsItselfUndoable() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    // Three states of the pair, each saved over the one before.
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(saveTogether({{d.filePath(Cards), numberedCards(n), std::nullopt},
                               {d.filePath(Results), numberedResults(n), std::nullopt}})
                     .result,
                 SaveResult::Saved);
    // dataBackups lists the newest generation first, so last() holds what the first save wrote;
    // restoring it brings back numberedCards(1).
    QList<BackupGeneration> generations = dataBackups(dir.path());
    QCOMPARE(generations.size(), 2);
    QCOMPARE(generations.last().files, (QStringList{Cards, Results}));
    QVERIFY(generationCaption(generations.last())
                .endsWith(QStringLiteral("　MyData.txt、MyData2.txt")));

    // The restore acts on the pair as one unit, and its message names both files.
    const RestoreOutcome first = restoreBackup(dir.path(), generations.last());
    QVERIFY2(first.restored, qPrintable(first.message));
    QCOMPARE(first.files, (QStringList{Cards, Results}));
    QVERIFY(first.message.contains(
        QStringLiteral("から「MyData.txt」「MyData2.txt」を元に戻しました。")));
    QCOMPARE(readAll(d.filePath(Cards)), numberedCards(1));
    QCOMPARE(readAll(d.filePath(Results)), numberedResults(1));

    // What was there before the restore is now the newest generation, and comes back whole.
    generations = dataBackups(dir.path());
    // The restore first backed up the state-3 files it replaced, so the count goes from 2 to 3 and
    // first() now holds state 3.
    QCOMPARE(generations.size(), 3);
    QCOMPARE(readAll(QDir(generations.first().folder).filePath(Cards)), numberedCards(3));
    const RestoreOutcome undo = restoreBackup(dir.path(), generations.first());
    QVERIFY2(undo.restored, qPrintable(undo.message));
    QCOMPARE(readAll(d.filePath(Cards)), numberedCards(3));
    QCOMPARE(readAll(d.filePath(Results)), numberedResults(3));

    // Putting back what is already there writes nothing.
    const int before = dataBackups(dir.path()).size();
    // The list is now state 1 (backed up by the undo), state 3, state 2, state 1, so at(1) equals
    // the files already there. The restore is refused, no generation is added, and no save journal
    // is left in the folder.
    const RestoreOutcome same = restoreBackup(dir.path(), dataBackups(dir.path()).at(1));
    QVERIFY(!same.restored);
    QCOMPARE(same.message, QStringLiteral("今のファイルはこのバックアップと同じです。"));
    QCOMPARE(dataBackups(dir.path()).size(), before);
    QVERIFY(!QFileInfo::exists(d.filePath(QStringLiteral("kazuna-save.journal"))));
}

// Draws are saved on their own when one is registered: the prizes still go into the generation
// with them, so it comes back whole, and undoing restores both as they were.
void TstBackupRestore::drawsComeBackWithTheirPrizesKept() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    // Draws 1..5 and six prize lines already exist. Saving the draws alone over them still yields
    // a generation that lists both Draws and Prizes.
    writeAll(d.filePath(Draws), plainDraws(1, 5));
    writeAll(d.filePath(Prizes), prizes(6));
    QCOMPARE(saveFile(d.filePath(Draws), plainDraws(1, 6)), SaveResult::Saved);
    const QList<BackupGeneration> generations = dataBackups(dir.path());
    QCOMPARE(generations.size(), 1);
    QCOMPARE(generations.first().files, (QStringList{Draws, Prizes}));

    const RestoreOutcome out = restoreBackup(dir.path(), generations.first());
    QVERIFY2(out.restored, qPrintable(out.message));
    QCOMPARE(out.files, (QStringList{Draws, Prizes}));
    // The draws go back to what the generation held, while the prizes stay the six lines stored
    // with them.
    QCOMPARE(readAll(d.filePath(Draws)), plainDraws(1, 5));
    QCOMPARE(readAll(d.filePath(Prizes)), prizes(6));
    // The restore's own backup holds the newer draws together with the prizes, so undoing it would
    // put both back.
    const BackupGeneration newest = dataBackups(dir.path()).first();
    QCOMPARE(newest.files, (QStringList{Draws, Prizes}));
    QCOMPARE(readAll(QDir(newest.folder).filePath(Draws)), plainDraws(1, 6));
    QCOMPARE(readAll(QDir(newest.folder).filePath(Prizes)), prizes(6));
}

// The wins file (what was told, what was collected) is saved and backed up with the purchase
// files: a generation puts the three back together, and one from before the file existed leaves
// the marks as they are.
void TstBackupRestore::winsComeBackWithTheCards() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    // Two versions of one wins line with the same key: the second differs only by a value in its
    // last field, which marks the win collected.
    const QByteArray told = "3,0123456789abcdef,1,\r\n";
    const QByteArray claimed = "3,0123456789abcdef,1,2026/10/01\r\n";
    QCOMPARE(saveTogether({{d.filePath(Cards), numberedCards(1), std::nullopt},
                           {d.filePath(Results), numberedResults(1), std::nullopt}})
                 .result,
             SaveResult::Saved);
    // This save backs up the state-1 pair. No wins file existed then, so that older generation
    // holds only Cards and Results.
    QCOMPARE(saveTogether({{d.filePath(Cards), numberedCards(2), std::nullopt},
                           {d.filePath(Results), numberedResults(2), std::nullopt},
                           {d.filePath(Wins), told, std::nullopt}})
                 .result,
             SaveResult::Saved);
    // Marking the win collected writes the wins file alone; the cards go to the backup with it.
    QCOMPARE(saveTogether({{d.filePath(Wins), claimed, std::nullopt}}).result, SaveResult::Saved);
    // The newest generation comes from the wins-only save and holds the state-2 pair and the told
    // line. The older one holds the state-1 pair alone.
    const QList<BackupGeneration> generations = dataBackups(dir.path());
    QCOMPARE(generations.size(), 2);
    QStringList files = generations.first().files;
    // The list is sorted first, so that only the set of files is checked and not their order.
    files.sort();
    QCOMPARE(files, (QStringList{Cards, Results, Wins}));

    const RestoreOutcome back = restoreBackup(dir.path(), generations.first());
    QVERIFY2(back.restored, qPrintable(back.message));
    // Restoring the newest generation brings back the told line and the state-2 cards together.
    QCOMPARE(readAll(d.filePath(Wins)), told);
    QCOMPARE(readAll(d.filePath(Cards)), numberedCards(2));

    // The older generation has no wins file, so the pair returns to state 1 and the wins file is
    // left exactly as it was.
    const RestoreOutcome older = restoreBackup(dir.path(), generations.last());
    QVERIFY2(older.restored, qPrintable(older.message));
    QCOMPARE(readAll(d.filePath(Cards)), numberedCards(1));
    QCOMPARE(readAll(d.filePath(Results)), numberedResults(1));
    QCOMPARE(readAll(d.filePath(Wins)), told);

    // A generation whose wins file is damaged is not put back.
    writeAll(QDir(generations.first().folder).filePath(Wins), "3,not a key,1,\r\n");
    // The damaged line is found before anything is written. The message gives file and line, and
    // the current wins file keeps its bytes.
    const RestoreOutcome damaged = restoreBackup(dir.path(), generations.first());
    QVERIFY(!damaged.restored);
    QVERIFY2(damaged.message.contains(QStringLiteral("Wins.txt:1: この行が壊れています。")),
             qPrintable(damaged.message));
    QCOMPARE(readAll(d.filePath(Wins)), told);
}

// Each row plants a generation folder holding only the listed names with the matching contents;
// message is the whole expected refusal text.
void TstBackupRestore::unusableGenerationIsRefused_data() {
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<QString>("message");
    // Either half of the pair alone is refused, since the two files are only usable together.
    QTest::newRow("cards without results")
        << QByteArrayList{"MyData.txt"} << QByteArrayList{numberedCards(2)}
        << QStringLiteral("このバックアップには「MyData.txt」があって「MyData2.txt」がないため、"
                          "元に戻せません。2つのファイルは組で使われます。");
    QTest::newRow("results without cards")
        << QByteArrayList{"MyData2.txt"} << QByteArrayList{numberedResults(2)}
        << QStringLiteral("このバックアップには「MyData2.txt」があって「MyData.txt」がないため、"
                          "元に戻せません。2つのファイルは組で使われます。");
    QTest::newRow("more results than cards")
        << QByteArrayList{"MyData.txt", "MyData2.txt"}
        << QByteArrayList{numberedCards(1), numberedResults(2)}
        << QStringLiteral("このバックアップのファイルには次の問題があるため、元に戻せません。\n"
                          "MyData2.txt:2: この照合結果から先に当たるカードが「MyData.txt」に"
                          "ありません（照合結果2件、カード1枚）。");
    QTest::newRow("a broken card line")
        << QByteArrayList{"MyData.txt", "MyData2.txt"}
        << QByteArrayList{numberedCards(1) + "2,2,\"102\r\n", numberedResults(1)}
        << QStringLiteral("このバックアップのファイルには次の問題があるため、元に戻せません。\n"
                          "MyData.txt:2: この行が壊れています。");
    QTest::newRow("draws out of order")
        << QByteArrayList{"OldData.dat"} << QByteArrayList{plainDraws(1, 3) + plainDraws(5, 5)}
        << QStringLiteral("このバックアップのファイルには次の問題があるため、元に戻せません。\n"
                          "OldData.dat:4: 第4回のはずの回号が「5」です。");
    // A folder holding none of the data file names is refused as having nothing to restore.
    QTest::newRow("no data file") << QByteArrayList{"notes.txt"} << QByteArrayList{"x"}
                                  << QStringLiteral("このバックアップのファイルが見つかりません。");
}

void TstBackupRestore::unusableGenerationIsRefused() {
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArrayList, contents);
    QTemporaryDir dir;
    const QDir d(dir.path());
    // The current files, which every refused restore must leave byte for byte.
    const QMap<QString, QByteArray> current{{Cards, numberedCards(3)},
                                            {Results, numberedResults(3)},
                                            {Draws, plainDraws(1, 6)},
                                            {Prizes, prizes(6)}};
    for (auto it = current.begin(); it != current.end(); ++it)
        writeAll(d.filePath(it.key()), it.value());
    // A generation folder made by hand under backup/, not by a save.
    const QString folder = d.filePath(QStringLiteral("backup/20261201-101010-000"));
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < names.size(); ++i)
        writeAll(QDir(folder).filePath(QString::fromUtf8(names[i])), contents[i]);
    // The generation's file list is left empty; the expected messages name files that exist only
    // inside the folder.
    const BackupGeneration generation{folder, QDateTime(QDate(2026, 12, 1), QTime(10, 10, 10)), {}};

    const RestoreOutcome out = restoreBackup(dir.path(), generation);
    QVERIFY(!out.restored);
    QTEST(out.message, "message");
    // Nothing was written: every current file keeps its bytes.
    for (auto it = current.begin(); it != current.end(); ++it)
        QCOMPARE(readAll(d.filePath(it.key())), it.value());
    // The refused restore also made no backup of its own, so backup/ still holds only the planted
    // folder.
    QCOMPARE(
        QDir(d.filePath(QStringLiteral("backup"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("20261201-101010-000")});
}

QTEST_GUILESS_MAIN(TstBackupRestore)
#include "tst_backuprestore.moc"
