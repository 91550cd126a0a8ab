/*
 * Checks the counting behind the draw statistics and the texts shown beside them. Covered are
 * computeDrawStatistics over a range of a DrawTable, statisticsFirstDraw choosing where that range
 * starts, the recent-size list with its stored position, bar widths and the interval cells. Tables
 * are built in the shape the reader returns, with row 0 unused and draw i in row i, so draw
 * numbers double as row indexes. Each table-driven test feeds its row straight to one function and
 * compares the result.
 */
#include "core/stats/chartrules.h"
#include "core/stats/drawstatistics.h"
#include "core/stats/intervalcells.h"

#include <QTest>

#include <numeric>

using namespace kazuna;

namespace {
// Draws as the reader returns them: draw number, auxiliary value, six main numbers, bonus.
DrawTable tableOf(const QList<QStringList>& draws) {
    // Row 0 stays empty; resizing to count plus one makes row i hold draw i.
    DrawTable t;
    t.resize(static_cast<int>(draws.size()) + 1);
    for (int i = 0; i < draws.size(); ++i) {
        // Field 1 is the draw number, field 2 the auxiliary value, and fields 3 to 9 the six main
        // numbers and then the bonus.
        t[i + 1].setField(1, QString::number(i + 1));
        t[i + 1].setField(2, QStringLiteral("0"));
        // value(f) yields an empty string when a row lists fewer than seven numbers.
        for (int f = 0; f < 7; ++f)
            t[i + 1].setField(3 + f, draws[i].value(f));
    }
    return t;
}

// 1: {1,2,3,4,5,6 | 7}, 2: {1,8,9,10,11,12 | 2}, 3: {13,14,15,16,17,18 | 1}
DrawTable threeDraws() {
    return tableOf({{"1", "2", "3", "4", "5", "6", "7"},
                    {"1", "8", "9", "10", "11", "12", "2"},
                    {"13", "14", "15", "16", "17", "18", "1"}});
}

// The appearances, last and second-to-last draw of one number.
QList<int> factsOf(const DrawStatistics& s, int n) {
    // Two draw numbers, not distances: lastSeen is the latest draw containing n and seenBefore the
    // one before it, 0 when there is none.
    return {s.appearances[n], s.lastSeen[n], s.seenBefore[n]};
}
} // namespace

class TstDrawStatistics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threeDrawHistory_data();
    void threeDrawHistory();
    void aDrawCountsOncePerNumber_data();
    void aDrawCountsOncePerNumber();
    void emptyRangeKeepsTheScaleAtOne_data();
    void emptyRangeKeepsTheScaleAtOne();
    void firstDrawOfTheRange_data();
    void firstDrawOfTheRange();
    void sizeListAndStoredPosition();
    void barWidths_data();
    void barWidths();
    void intervalCells_data();
    void intervalCells();
};

void TstDrawStatistics::threeDrawHistory_data() {
    QTest::addColumn<bool>("withBonus");
    QTest::addColumn<int>("listNum"); // 0 = all draws
    QTest::addColumn<QList<int>>("one");
    QTest::addColumn<QList<int>>("two");
    QTest::addColumn<QList<int>>("seven");
    QTest::addColumn<int>("maxData");
    // Without the bonus, 1 is in draws 1 and 2, giving 2 appearances, last 2, before 1; 2 is only
    // in draw 1; 7 is only ever a bonus.
    QTest::newRow("all draws") << false << 0 << QList<int>{2, 2, 1} << QList<int>{1, 1, 0}
                               << QList<int>{0, 0, 0} << 2;
    // With the bonus, 1 also counts in draw 3 (3, 3, 2), 2 in draw 2 (2, 2, 1) and 7 in draw 1, so
    // the highest count is 3.
    QTest::newRow("all draws, bonus")
        << true << 0 << QList<int>{3, 3, 2} << QList<int>{2, 2, 1} << QList<int>{1, 1, 0} << 3;
    // The last 2 draws start at draw 2, yet lastSeen keeps absolute draw numbers: 1 is seen in
    // draw 2 only, giving 1, 2, 0.
    QTest::newRow("last 2") << false << 2 << QList<int>{1, 2, 0} << QList<int>{0, 0, 0}
                            << QList<int>{0, 0, 0} << 1;
    QTest::newRow("last 2, bonus")
        << true << 2 << QList<int>{2, 3, 2} << QList<int>{1, 2, 0} << QList<int>{0, 0, 0} << 2;
}

void TstDrawStatistics::threeDrawHistory() {
    QFETCH(bool, withBonus);
    QFETCH(int, listNum);
    QFETCH(QList<int>, one);
    QFETCH(QList<int>, two);
    QFETCH(QList<int>, seven);
    // With listNum 0 the range is all three draws; with 2 it starts at draw 2.
    const int first = statisticsFirstDraw(3, listNum > 0, listNum);
    const DrawStatistics s = computeDrawStatistics(threeDraws(), first, 3, withBonus);
    QCOMPARE(factsOf(s, 1), one);
    QCOMPARE(factsOf(s, 2), two);
    QCOMPARE(factsOf(s, 7), seven);
    QTEST(s.mostAppearances, "maxData");
    // Every draw of a well-formed history adds six appearances, seven with the bonus.
    const int draws = 3 - first + 1;
    QCOMPARE(std::accumulate(s.appearances.begin(), s.appearances.end(), 0),
             draws * (withBonus ? 7 : 6));
}

void TstDrawStatistics::aDrawCountsOncePerNumber_data() {
    QTest::addColumn<QStringList>("draw");
    QTest::addColumn<int>("fives");
    // A number that is both main and bonus, or repeated among the mains, still counts one
    // appearance for that draw.
    QTest::newRow("main and bonus") << QStringList{"5", "6", "7", "8", "9", "10", "5"} << 1;
    QTest::newRow("twice among the main numbers")
        << QStringList{"5", "5", "7", "8", "9", "10", "11"} << 1;
    // The file never pads; a padded or decorated field is not the number's text.
    QTest::newRow("padded fields") << QStringList{"05", " 5", "5 ", "5.0", "+5", "５", "6"} << 0;
}

void TstDrawStatistics::aDrawCountsOncePerNumber() {
    QFETCH(QStringList, draw);
    const DrawStatistics s = computeDrawStatistics(tableOf({draw}), 1, 1, true);
    QTEST(s.appearances[5], "fives");
    // A counted number's lastSeen is draw 1, the only draw.
    QCOMPARE(s.lastSeen[5], s.appearances[5] > 0 ? 1 : 0);
    QCOMPARE(s.seenBefore[5], 0);
}

void TstDrawStatistics::emptyRangeKeepsTheScaleAtOne_data() {
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("no draws loaded") << 0 << 1 << 0;
    QTest::newRow("a window of 0 draws") << 3 << 4 << 3;
    // A last draw past the table's end must still give all zeros.
    QTest::newRow("last beyond the table") << 0 << 1 << 5;
}

void TstDrawStatistics::emptyRangeKeepsTheScaleAtOne() {
    QFETCH(int, draws);
    QList<QStringList> rows;
    for (int i = 0; i < draws; ++i)
        rows << QStringList{"1", "2", "3", "4", "5", "6", "7"};
    DrawTable t = tableOf(rows);
    QFETCH(int, first);
    QFETCH(int, last);
    const DrawStatistics s = computeDrawStatistics(t, first, last, true);
    // Even with nothing counted the highest count stays 1, so bar widths computed against it keep
    // a nonzero divisor.
    QCOMPARE(s.mostAppearances, 1);
    for (int n = 1; n <= 43; ++n)
        QCOMPARE(factsOf(s, n), (QList<int>{0, 0, 0}));
}

void TstDrawStatistics::firstDrawOfTheRange_data() {
    QTest::addColumn<int>("allRec");
    QTest::addColumn<bool>("recentOnly");
    QTest::addColumn<int>("listNum");
    QTest::addColumn<int>("first");
    QTest::newRow("all draws") << 100 << false << 10 << 1;
    // The last 10 of 100 draws start at 100 - 10 + 1 = 91.
    QTest::newRow("last 10 of 100") << 100 << true << 10 << 91;
    // A size larger than the history falls back to draw 1.
    QTest::newRow("stale size beyond the history") << 3 << true << 30 << 1;
    // Recent-only with no size gives allRec + 1, an empty range like the "a window of 0 draws" row
    // above.
    QTest::newRow("no size selected") << 3 << true << 0 << 4;
}

void TstDrawStatistics::firstDrawOfTheRange() {
    QFETCH(int, allRec);
    QFETCH(bool, recentOnly);
    QFETCH(int, listNum);
    QTEST(statisticsFirstDraw(allRec, recentOnly, listNum), "first");
}

void TstDrawStatistics::sizeListAndStoredPosition() {
    // Sizes go up in steps of 5 while below the history length: for 100 draws, 5 to 95, which is
    // 19 entries, each with a leading blank.
    const QStringList sizes = recentSizeEntries(100);
    QCOMPARE(sizes.size(), 19);
    QCOMPARE(sizes.first(), QStringLiteral(" 5"));
    QCOMPARE(sizes.last(), QStringLiteral(" 95"));
    // With 5 draws no size is smaller than the history, and with 6 only 5 is.
    QCOMPARE(recentSizeEntries(5), QStringList());
    QCOMPARE(recentSizeEntries(6), QStringList{QStringLiteral(" 5")});

    // A stored position is clamped to the last entry of the list, gives -1 when the list is empty,
    // and a negative position becomes 0.
    QCOMPARE(selectablePosition(5, 19), 5);
    QCOMPARE(selectablePosition(5, 3), 2);
    QCOMPARE(selectablePosition(5, 0), -1);
    QCOMPARE(selectablePosition(-1, 3), 0);
    QCOMPARE(fullWidthDigits(QStringLiteral("30")), QStringLiteral("３０"));
}

void TstDrawStatistics::barWidths_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maxData");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("width");
    // The width is 4935 times count over maxData times factor over 10: 4935 x 10/10 x 0.95 =
    // 4688.25, and half the count gives 2344.125.
    QTest::newRow("highest, recent") << 10 << 10 << 9.5 << 4688.25;
    QTest::newRow("highest, all draws") << 10 << 10 << 9.1 << 4490.85;
    QTest::newRow("half, recent") << 5 << 10 << 9.5 << 2344.125;
    QTest::newRow("none") << 0 << 1 << 9.1 << 0.0;
    // Ten times the count no longer fits 16 bits.
    QTest::newRow("thousands of appearances") << 5000 << 5000 << 9.1 << 4490.85;
}

void TstDrawStatistics::barWidths() {
    QFETCH(int, count);
    QFETCH(int, maxData);
    QFETCH(double, factor);
    QFETCH(double, width);
    QVERIFY(qAbs(barWidth(count, 4935, maxData, factor) - width) < 1e-6);
}

void TstDrawStatistics::intervalCells_data() {
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("latest");
    QTest::addColumn<bool>("weeks");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<int>("style1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<int>("style2");
    const int never = int(IntervalStyle::Never);
    const int recent = int(IntervalStyle::Recent);
    const int normal = int(IntervalStyle::Normal);
    // Appearances in the latest two draws get the consecutive text in week mode, or the draw
    // number otherwise, and both are styled as Recent.
    QTest::newRow("last two draws")
        << 10 << 9 << 10 << true << "２連続" << recent << "1 回前" << recent;
    QTest::newRow("last two draws, draw numbers")
        << 10 << 9 << 10 << false << "第10回" << recent << "第9回" << recent;
    // Within these rows, 0 or 1 draw ago is Recent and 3 or 5 ago Normal; a 0 draw number means
    // never seen.
    QTest::newRow("latest and five before")
        << 10 << 5 << 10 << true << "今　回" << recent << "5 回前" << normal;
    QTest::newRow("once, three ago")
        << 7 << 0 << 10 << true << "3 回前" << normal << "出現なし" << never;
    QTest::newRow("never") << 0 << 0 << 10 << true << "出現なし" << never << "出現なし" << never;
    QTest::newRow("never, draw numbers")
        << 0 << 0 << 10 << false << "出現なし" << never << "出現なし" << never;
    // With a single draw, appearing in it is the latest draw, and there is no earlier appearance.
    QTest::newRow("the only draw")
        << 1 << 0 << 1 << true << "今　回" << recent << "出現なし" << never;
    QTest::newRow("older, draw numbers")
        << 105 << 100 << 110 << false << "第105回" << normal << "第100回" << normal;
}

void TstDrawStatistics::intervalCells() {
    QFETCH(int, last);
    QFETCH(int, before);
    QFETCH(int, latest);
    QFETCH(bool, weeks);
    QFETCH(QString, text1);
    QFETCH(int, style1);
    QFETCH(QString, text2);
    QFETCH(int, style2);
    // The earlier cell is worked out from seenBefore and the latest draw alone.
    QCOMPARE(lastAppearanceCell(last, before, latest, weeks),
             (IntervalCell{text1, IntervalStyle(style1)}));
    QCOMPARE(earlierAppearanceCell(before, latest, weeks),
             (IntervalCell{text2, IntervalStyle(style2)}));
}

QTEST_GUILESS_MAIN(TstDrawStatistics)
#include "tst_drawstatistics.moc"
