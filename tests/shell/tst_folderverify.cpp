// The data check: what the readers would trip on, each as FILE:LINE: problem.

#include "core/datafolder/folderverify.h"
#include "filelines.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

class TstFolderVerify : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void problems_data();
    void problems();
};

// Each row writes the draws, and writes cards and results only when they are not empty. expected
// lists every problem in order: draws, then cards, then results.
void TstFolderVerify::problems_data() {
    QTest::addColumn<QByteArray>("draws");
    QTest::addColumn<QByteArray>("cards");
    QTest::addColumn<QByteArray>("results");
    QTest::addColumn<QStringList>("expected");
    // Three draws with three matching cards and results, the base for rows that test only one
    // file.
    const QByteArray three = plainDraws(1, 3);
    QTest::newRow("all well") << three << numberedCards(3) << numberedResults(3) << QStringList();
    QTest::newRow("a main number twice and a bonus equal to a main")
        << plainDraws(1, 1) + drawLine(2, {5, 9, 9, 20, 30, 40, 5}) << QByteArray() << QByteArray()
        << QStringList{"OldData.dat:2: 本数字「9」が2回あります。",
                       "OldData.dat:2: ボーナス数字「5」が本数字と同じです。"};
    // The allowed ranges differ: 1..43 for draws, 0..43 for card numbers, 0..6 for a result. Each
    // value out of range gets its own line.
    QTest::newRow("numbers out of range")
        << plainDraws(1, 1) + drawLine(2, {0, 9, 10, 20, 30, 44, 5})
        << cardLine(1, 101, {{1, 2, 3, 4, 5, 50}}) << resultLine(1, 1, {7})
        << QStringList{"OldData.dat:2: 「0」は1～43の数字ではありません。",
                       "OldData.dat:2: 「44」は1～43の数字ではありません。",
                       "MyData.txt:1: 「50」は0～43の数字ではありません。",
                       "MyData2.txt:1: 「7」は照合結果（0～6）ではありません。"};
    // Row B repeats both 0 and 7, but only 7 is reported, so 0 may appear more than once.
    QTest::newRow("a number twice on a card line")
        << three << cardLine(1, 101, {{1, 2, 3, 4, 5, 6}, {0, 0, 7, 7, 8, 9}})
        << resultLine(1, 0, {}) << QStringList{"MyData.txt:1: Bの数字「7」が2回あります。"};
    // Card 2 carries card 1's result: what a pair looks like when only one file was saved.
    QTest::newRow("results slipped behind their cards")
        << three << numberedCards(3)
        << resultLine(1, 1, {1}) + resultLine(1, 1, {1}) + resultLine(2, 1, {6})
        << QStringList{"MyData2.txt:2: 照合結果のカード番号「1」が、2枚目のカード（カード番号2）"
                       "と合いません。",
                       "MyData2.txt:3: 照合結果のカード番号「2」が、3枚目のカード（カード番号3）"
                       "と合いません。"};
    QTest::newRow("results ahead of their cards")
        << three << numberedCards(2) << resultLine(2, 1, {5}) + resultLine(2, 1, {5})
        << QStringList{"MyData2.txt:1: 照合結果のカード番号「2」が、1枚目のカード（カード番号1）"
                       "と合いません。"};
    // Card 3 moved up to place 2 by a deletion, checked there, then moved to place 1: sound.
    QTest::newRow("cards moved up by deletions") << three << cardLine(3, 101, {{1, 2, 3, 4, 5, 6}})
                                                 << resultLine(2, 1, {6}) << QStringList();
    QTest::newRow("fewer results than cards")
        << three << numberedCards(3) << numberedResults(1)
        << QStringList{"MyData.txt:2: このカードから先の照合結果が「MyData2.txt」にありません"
                       "（照合結果1件、カード3枚）。"};
    QTest::newRow("more results than cards")
        << three << numberedCards(1) << numberedResults(3)
        << QStringList{"MyData2.txt:2: この照合結果から先に当たるカードが「MyData.txt」に"
                       "ありません（照合結果3件、カード1枚）。"};
}

void TstFolderVerify::problems() {
    QFETCH(QByteArray, draws);
    QFETCH(QByteArray, cards);
    QFETCH(QByteArray, results);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QDir d(dir.path());
    writeAll(d.filePath(QStringLiteral("OldData.dat")), draws);
    // An empty value leaves the file absent, so rows without purchases test a folder missing those
    // files rather than holding empty ones.
    if (!cards.isEmpty())
        writeAll(d.filePath(QStringLiteral("MyData.txt")), cards);
    if (!results.isEmpty())
        writeAll(d.filePath(QStringLiteral("MyData2.txt")), results);
    // verifyDataFolder's whole list is compared, so both the wording and the order of problems
    // count.
    QCOMPARE(verifyDataFolder(dir.path()), expected);
}

QTEST_GUILESS_MAIN(TstFolderVerify)
#include "tst_folderverify.moc"
