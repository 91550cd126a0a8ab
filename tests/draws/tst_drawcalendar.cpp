/*
 * Tests the draw calendar: the text shown for a given day, the two-way mapping between draw
 * numbers and dates, stepping back to the previous draw, and claim deadlines with their open, near
 * and expired states. The data rows cover Thursdays with no draw, such as 2002-01-03, the change
 * to Monday draws at draw 543, a day with no draw (2020-01-06), and dates before draw 1 or at the
 * end of QDate's range. everyRealDrawDate checks every row of a shared CSV when KAZUNA_SHARED_DATA
 * names its folder, and skips the check otherwise.
 */
#include "core/draws/claimdeadline.h"
#include "core/draws/drawcalendar.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kazuna;

class TstDrawCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calendarText_data();
    void calendarText();
    void drawDates_data();
    void drawDates();
    void everyRealDrawDate();
    void nextAndPrevious();
    void claimDeadlines_data();
    void claimDeadlines();
    void deadlineStates();
};

// Each row pairs a day with the expected text. On a draw day the text names today's draw; on any
// other day it names the next draw on or after that day. So 2002-01-03 and 2002-01-04 both point
// to draw 66 on 1-10, because the Thursday 1-3 has no draw.
void TstDrawCalendar::calendarText_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    QTest::newRow("Thursday, draw day")
        << QDate(2002, 8, 22) << " 今日、8月22日(木)は第98回抽選日です";
    QTest::newRow("Friday after") << QDate(2002, 8, 23)
                                  << " 次回（第99回）抽選日は、8月29日(木)です";
    QTest::newRow("before the New Year gap")
        << QDate(2001, 12, 26) << " 次回（第65回）抽選日は、12月27日(木)です";
    QTest::newRow("the skipped Thursday")
        << QDate(2002, 1, 3) << " 次回（第66回）抽選日は、1月10日(木)です";
    QTest::newRow("after the New Year gap")
        << QDate(2002, 1, 4) << " 次回（第66回）抽選日は、1月10日(木)です";
    // Before the first draw, the next draw is draw 1 on 2000-10-05, even nine months ahead.
    QTest::newRow("before draw 1")
        << QDate(2000, 1, 1) << " 次回（第1回）抽選日は、10月5日(木)です";
    QTest::newRow("first Monday draw")
        << QDate(2011, 4, 4) << " 今日、4月4日(月)は第543回抽選日です";
    QTest::newRow("no draw on 2020-01-06")
        << QDate(2020, 1, 6) << " 次回（第1446回）抽選日は、1月9日(木)です";
    // A Saturday in 2026 looks ahead two days to a Monday draw, not five days to a Thursday.
    QTest::newRow("Saturday to Monday")
        << QDate(2026, 12, 12) << " 次回（第2163回）抽選日は、12月14日(月)です";
}

void TstDrawCalendar::calendarText() {
    QFETCH(QDate, today);
    QFETCH(QString, text);
    QCOMPARE(DrawCalendar::calendarText(today), text);
}

// Several neighbouring pairs straddle a gap or a change of weekday: 65 and 66 are 14 days apart,
// 542 is a Thursday and 543 the following Monday, and 1445 and 1446 are 10 days apart. Counting
// whole weeks from draw 1 cannot produce these dates.
void TstDrawCalendar::drawDates_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QDate>("date");
    QTest::newRow("1") << 1 << QDate(2000, 10, 5);
    QTest::newRow("2") << 2 << QDate(2000, 10, 12);
    QTest::newRow("65") << 65 << QDate(2001, 12, 27);
    QTest::newRow("66") << 66 << QDate(2002, 1, 10);
    QTest::newRow("98") << 98 << QDate(2002, 8, 22);
    QTest::newRow("116") << 116 << QDate(2002, 12, 26);
    QTest::newRow("117") << 117 << QDate(2003, 1, 9);
    QTest::newRow("542") << 542 << QDate(2011, 3, 31);
    QTest::newRow("543") << 543 << QDate(2011, 4, 4);
    QTest::newRow("1445") << 1445 << QDate(2019, 12, 30);
    QTest::newRow("1446") << 1446 << QDate(2020, 1, 9);
    QTest::newRow("2130") << 2130 << QDate(2026, 8, 20);
}

// Each pair is checked three ways. dateOf goes from the number to the date. nextOnOrAfter on that
// date returns the same draw, so a draw day is its own next draw. isDrawDay accepts the date.
void TstDrawCalendar::drawDates() {
    QFETCH(int, number);
    QFETCH(QDate, date);
    QCOMPARE(DrawCalendar::dateOf(number), date);
    const DrawDay next = DrawCalendar::nextOnOrAfter(date);
    QCOMPARE(next.number, number);
    QCOMPARE(next.date, date);
    QVERIFY(DrawCalendar::isDrawDay(date));
}

void TstDrawCalendar::everyRealDrawDate() {
    const QString shared = qEnvironmentVariable("KAZUNA_SHARED_DATA");
    QFile csv(QDir(shared).filePath(QStringLiteral("draw-dates.csv")));
    // The empty check comes first because QDir with an empty path means the working directory, so
    // a stray draw-dates.csv there would otherwise be read.
    if (shared.isEmpty() || !csv.open(QIODevice::ReadOnly | QIODevice::Text))
        QSKIP("The real draw dates (shared/data/draw-dates.csv) are not beside the project.");
    csv.readLine(); // header
    int rows = 0;
    while (!csv.atEnd()) {
        // Lines that do not split into exactly two fields, such as a blank last line, are passed
        // over rather than failed.
        const QList<QByteArray> cols = csv.readLine().trimmed().split(',');
        if (cols.size() != 2)
            continue;
        const int number = cols[0].toInt();
        const QDate date = QDate::fromString(QString::fromLatin1(cols[1]), Qt::ISODate);
        QCOMPARE(DrawCalendar::dateOf(number), date);
        QCOMPARE(DrawCalendar::nextOnOrAfter(date).number, number);
        // The day after a draw already looks ahead to the next one.
        QCOMPARE(DrawCalendar::nextOnOrAfter(date.addDays(1)).number, number + 1);
        ++rows;
    }
    // Pins the CSV at 2130 draws, the same count realHistoryRoundTrips expects of OldData.dat, so
    // a truncated CSV fails instead of quietly checking fewer rows.
    QCOMPARE(rows, 2130);
}

void TstDrawCalendar::nextAndPrevious() {
    // 2002-08-22 is draw 98; the latest draw before it is 97 on 2002-08-15, the date the data
    // archive is named by.
    const DrawDay next = DrawCalendar::nextOnOrAfter(QDate(2002, 8, 22));
    const DrawDay prev = DrawCalendar::previous(next);
    QCOMPARE(prev.number, 97);
    QCOMPARE(prev.date, QDate(2002, 8, 15));
    // Across the New Year gap the previous draw is the last one of the old year.
    QCOMPARE(DrawCalendar::previous(DrawCalendar::nextOnOrAfter(QDate(2002, 1, 3))).date,
             QDate(2001, 12, 27));
    // Draw 1 has no predecessor, and previous reports that as number 0.
    QCOMPARE(DrawCalendar::previous({1, QDate(2000, 10, 5)}).number, 0);
    // A negative draw number maps to an invalid QDate rather than to a date before draw 1.
    QVERIFY(!DrawCalendar::dateOf(-1).isValid());
    // Even from the last day QDate can hold, the next draw is still placed in year 9999.
    QCOMPARE(DrawCalendar::nextOnOrAfter(QDate(9999, 12, 31)).date.year(), 9999);
}

// A deadline is one year after the draw. When that falls on 12/31 to 1/3 it moves to 1/4, and when
// 1/4 is a weekend it moves to the following Monday. For example, 2023-12-31 gives 2024-12-31,
// which moves to Saturday 2025-01-04 and then to 2025-01-06. A 2/29 draw ends on 2/28 of the next
// year, and an invalid draw date gives an invalid deadline.
void TstDrawCalendar::claimDeadlines_data() {
    QTest::addColumn<QDate>("draw");
    QTest::addColumn<QDate>("deadline");
    QTest::newRow("a year on") << QDate(2026, 8, 24) << QDate(2027, 8, 24);
    QTest::newRow("12/30 stays") << QDate(2025, 12, 30) << QDate(2026, 12, 30);
    QTest::newRow("12/31 to a Tuesday 1/4") << QDate(2026, 12, 31) << QDate(2028, 1, 4);
    QTest::newRow("1/1 to a Monday 1/4") << QDate(2026, 1, 1) << QDate(2027, 1, 4);
    QTest::newRow("1/3 to 1/4") << QDate(2027, 1, 3) << QDate(2028, 1, 4);
    QTest::newRow("1/4 a Saturday") << QDate(2023, 12, 31) << QDate(2025, 1, 6);
    QTest::newRow("1/4 a Sunday") << QDate(2025, 1, 2) << QDate(2026, 1, 5);
    QTest::newRow("2/29 ends on 2/28") << QDate(2024, 2, 29) << QDate(2025, 2, 28);
    QTest::newRow("no date") << QDate() << QDate();
}

void TstDrawCalendar::claimDeadlines() {
    QFETCH(QDate, draw);
    QFETCH(QDate, deadline);
    QCOMPARE(claimDeadline(draw), deadline);
}

// With the deadline 2027-08-24, 30 days before (07-25) is still Open and 29 days before (07-26) is
// Near. On the deadline day the text is still the date, and from the next day it is the expired
// text.
void TstDrawCalendar::deadlineStates() {
    const QDate deadline(2027, 8, 24);
    QCOMPARE(deadlineState(deadline, QDate(2027, 7, 25)), DeadlineState::Open);
    QCOMPARE(deadlineState(deadline, QDate(2027, 7, 26)), DeadlineState::Near);
    QCOMPARE(deadlineText(deadline, QDate(2027, 8, 24)), QStringLiteral("2027/08/24"));
    QCOMPARE(deadlineState(deadline, QDate(2027, 8, 25)), DeadlineState::Expired);
    QCOMPARE(deadlineText(deadline, QDate(2027, 8, 25)), QStringLiteral("期限切れ"));
    // Draw 2131 was held on 2026-09-24.
    QCOMPARE(claimDeadlineOfDraw(2131), claimDeadline(DrawCalendar::dateOf(2131)));
}

QTEST_GUILESS_MAIN(TstDrawCalendar)
#include "tst_drawcalendar.moc"
