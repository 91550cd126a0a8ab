/*
 * Tests the prize-checking rules: how a line of six number texts ranks against the drawn six and a
 * bonus, the message and colour for each rank, thousands grouping of amounts, how prize-table
 * fields are shown and read, and how typed small integers are parsed. Most checks are data-driven:
 * each _data slot declares columns and adds rows, and its partner slot fetches one row and
 * compares. typedLineRank reuses the prizeRank rows but builds a DrawRecord from them, so ranking
 * by numbers must agree with ranking by texts. initTestCase first sets a German default locale, so
 * any grouping that followed the locale would fail the comma-grouped expectations.
 */
#include "core/check/cardcheck.h"
#include "core/check/prizerank.h"
#include "core/check/typednumber.h"
#include "core/draws/prizetable.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace kazuna;

namespace {
// Splits a space-separated string into the six boxes of a line, with "_" standing for an empty
// box; with fewer than six parts the remaining boxes keep their default value, and parts past the
// sixth are ignored.
LineTexts six(const QString& spaced) {
    const QStringList parts = spaced.split(QLatin1Char(' '));
    LineTexts n;
    for (int i = 0; i < 6 && i < parts.size(); ++i)
        n[i] = parts[i] == QLatin1String("_") ? QString() : parts[i];
    return n;
}
} // namespace

// Qt Test runs initTestCase before the other slots, and runs each slot that has a _data partner
// once per row added there.
class TstPrizeRank : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Grouping must not follow the machine's locale; a German default would group with dots.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void prizeRank_data();
    void prizeRank();
    // The winning check's typed line is judged on numbers; it must rank as the texts do.
    void typedLineRank_data() { prizeRank_data(); }
    void typedLineRank();
    void rankMessages_data();
    void rankMessages();
    void groupedNumber_data();
    void groupedNumber();
    void shownText_data();
    void shownText();
    void prizeTableKeepsDrawsInFileOrder();
    void prizeFileKeepsFieldText();
    void typedInt16_data();
    void typedInt16();
};

// The rows trace the rank rules: six matches give 1, five plus the bonus 2, five without it 3,
// four 4, three 5, fewer 6, and an empty box 0. The bonus matters only with five matches, so four
// plus the bonus is still 4. A one-digit number padded to two digits matches ("05" is 5), but
// longer padded forms ("005", "012") do not.
void TstPrizeRank::prizeRank_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<int>("rank");
    const QString drawn = QStringLiteral("1 2 3 4 5 6");
    QTest::newRow("six") << "1 2 3 4 5 6" << drawn << "7" << 1;
    QTest::newRow("six, any order") << "6 4 2 1 3 5" << drawn << "7" << 1;
    QTest::newRow("five and the bonus") << "1 2 3 4 5 7" << drawn << "7" << 2;
    // Worked case: "1 2 3 4 5 7" against 1 to 6 matches five boxes, and 7 is not the bonus 9, so
    // the rank is 3.
    QTest::newRow("five, bonus elsewhere") << "1 2 3 4 5 7" << drawn << "9" << 3;
    QTest::newRow("bonus in the first box") << "7 2 3 4 5 6" << drawn << "7" << 2;
    QTest::newRow("four") << "1 2 3 4 10 11" << drawn << "9" << 4;
    QTest::newRow("four and the bonus") << "1 2 3 4 10 11" << drawn << "11" << 4;
    QTest::newRow("three") << "1 2 3 10 11 12" << drawn << "9" << 5;
    QTest::newRow("three and the bonus") << "1 2 3 10 11 12" << drawn << "12" << 5;
    QTest::newRow("two and the bonus") << "1 2 10 11 12 13" << drawn << "13" << 6;
    QTest::newRow("one") << "1 20 21 22 23 24" << drawn << "9" << 6;
    QTest::newRow("none") << "20 21 22 23 24 25" << drawn << "9" << 6;
    QTest::newRow("zero-padded") << "01 02 03 04 05 06" << drawn << "7" << 1;
    QTest::newRow("padded bonus") << "01 02 03 04 05 07" << drawn << "7" << 2;
    QTest::newRow("005 is not 5") << "1 2 3 4 005 6" << drawn << "9" << 3;
    QTest::newRow("012 is not 12") << "1 2 3 4 5 012"
                                   << "1 2 3 4 5 12"
                                   << "9" << 3;
    // The full-width digit is not converted, so that box matches nothing and five matches leave
    // rank 3.
    QTest::newRow("full-width is not converted") << "1 2 3 4 ５ 6" << drawn << "9" << 3;
    QTest::newRow("two-digit numbers") << "10 20 30 40 41 43"
                                       << "10 20 30 40 41 42"
                                       << "43" << 2;
    // Two boxes hold 1, but only five distinct drawn numbers are matched, giving 3 and not 1.
    QTest::newRow("a repeated number counts once") << "1 1 2 3 4 5" << drawn << "9" << 3;
    QTest::newRow("05 and 5 are one number") << "05 5 2 3 4 6" << drawn << "9" << 3;
    // Five boxes match, yet the empty sixth box makes the line unjudged, so the rank is 0.
    QTest::newRow("empty box: not judged") << "1 2 3 4 5 _" << drawn << "9" << 0;
}

void TstPrizeRank::prizeRank() {
    QFETCH(QString, chosen);
    QFETCH(QString, drawn);
    QFETCH(QString, bonus);
    QFETCH(int, rank);
    QCOMPARE(PrizeRank(six(chosen), six(drawn), bonus), rank);
}

// Places the drawn numbers in record fields 3 to 8 and the bonus in field 9, then ranks the chosen
// texts against drawNumbers(record). The expected rank comes from the same rows prizeRank uses.
void TstPrizeRank::typedLineRank() {
    QFETCH(QString, chosen);
    QFETCH(QString, drawn);
    QFETCH(QString, bonus);
    QFETCH(int, rank);
    DrawRecord record;
    const LineTexts main = six(drawn);
    for (int j = 0; j < 6; ++j)
        record.setField(3 + j, main[std::size_t(j)]);
    record.setField(9, bonus);
    QCOMPARE(kazuna::typedLineRank(six(chosen), drawNumbers(record)), rank);
}

// Ranks 1 to 5 expect a red message and rank 6 a message that is not red. Codes outside 1 to 6,
// here 0 and 7, expect empty text in the button-text colour.
void TstPrizeRank::rankMessages_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::newRow("1") << 1 << "  ◆１等当選！おめでとうございます。" << true;
    QTest::newRow("2") << 2 << "  ◆２等当選！おめでとうございます。" << true;
    QTest::newRow("3") << 3 << "  ◆３等当選！おめでとうございます。" << true;
    QTest::newRow("4") << 4 << "    ◆４等当選です！" << true;
    QTest::newRow("5") << 5 << "    ◆５等当選です！" << true;
    QTest::newRow("6") << 6 << "    残 念 で し た ！" << false;
    QTest::newRow("0 is never announced") << 0 << "" << false;
    QTest::newRow("7") << 7 << "" << false;
}

void TstPrizeRank::rankMessages() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, red);
    const RankMessage m = rankMessage(code);
    QCOMPARE(m.text, text);
    // The row's bool selects which of the two colours is expected.
    QCOMPARE(m.colour, red ? RankColour::Red : RankColour::ButtonText);
}

// Expected texts put a comma every three digits whatever the default locale is. The last row is
// the most negative qint64, whose magnitude cannot be held as a positive qint64.
void TstPrizeRank::groupedNumber_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1000") << qint64(1000) << "1,000";
    QTest::newRow("123456789") << qint64(123456789) << "123,456,789";
    QTest::newRow("largest carry-over") << qint64(1884619690) << "1,884,619,690";
    QTest::newRow("beyond 32 bits") << qint64(12345678901) << "12,345,678,901";
    QTest::newRow("negative") << qint64(-1234) << "-1,234";
    QTest::newRow("most negative")
        << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
}

void TstPrizeRank::groupedNumber() {
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(kazuna::groupedNumber(value), text);
}

// Fields 3 to 12 holding "0", or holding nothing, expect the fixed no-winner text, while field 13
// shows 0 as "0". The double-precision row is 2^53 + 1, which a double cannot hold exactly, so
// converting through a double would not give the expected digits.
void TstPrizeRank::shownText_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("f");
    QTest::addColumn<QString>("text");
    QTest::newRow("no 1st-prize winner") << "0" << 3 << "該当なし";
    QTest::newRow("no 1st prize") << "0" << 4 << "該当なし";
    QTest::newRow("no 5th prize") << "0" << 12 << "該当なし";
    QTest::newRow("no carry-over") << "0" << 13 << "0";
    QTest::newRow("empty field") << "" << 5 << "該当なし";
    QTest::newRow("winners") << "262" << 7 << "262";
    QTest::newRow("prize") << "123456789" << 4 << "123,456,789";
    QTest::newRow("largest real carry-over") << "1884619690" << 13 << "1,884,619,690";
    QTest::newRow("beyond 32 bits") << "12345678901" << 13 << "12,345,678,901";
    QTest::newRow("beyond a double's precision")
        << "9007199254740993" << 13 << "9,007,199,254,740,993";
    // Blanks around the field are dropped before the value is grouped.
    QTest::newRow("quoted with blanks") << " 1000 " << 12 << "1,000";
}

void TstPrizeRank::shownText() {
    QFETCH(QString, field);
    QFETCH(int, f);
    QFETCH(QString, text);
    QCOMPARE(PrizeTable::shownText(field, f), text);
}

// Parses two records of PrizeTable::FieldCount fields from text and loads them into a table. Draws
// 1 and 2 are present, but 0 and 3 are not. Field reads on a missing draw, or on a negative one,
// give an empty string. Draw 2's quoted "2" in field 3 is shown without its quotes.
void TstPrizeRank::prizeTableKeepsDrawsInFileOrder() {
    const RecordRead read = parseRecords(u"1,0,0,0,1,2,3,4,5,6,7,8,9,0\r\n"
                                         u"2,0,\"2\",300000000,1,2,3,4,5,6,7,8,0,0\r\n",
                                         PrizeTable::FieldCount);
    QCOMPARE(read.status, ReadStatus::Ok);
    PrizeTable table;
    table.setRecords(read.records);
    QCOMPARE(table.count(), 2);
    QVERIFY(!table.has(0));
    QVERIFY(!table.has(3));
    QCOMPARE(table.shownText(1, 3), QStringLiteral("該当なし"));
    QCOMPARE(table.shownText(1, 13), QStringLiteral("9"));
    QCOMPARE(table.shownText(2, 3), QStringLiteral("2"));
    QCOMPARE(table.shownText(2, 4), QStringLiteral("300,000,000"));
    QCOMPARE(table.shownText(2, 13), QStringLiteral("0"));
    QCOMPARE(table.field(3, 4), QString());
    QCOMPARE(table.field(-1, 4), QString());
}

// Amounts are read as numbers when the file holds them plainly, but a field the file holds
// otherwise keeps its text for the window, and its amount follows the leading-number rule.
void TstPrizeRank::prizeFileKeepsFieldText() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(PrizeFileName);
    for (const QByteArray& second : {QByteArray("2,0,1,600000000,0,0,0,0,0,0,0,0,12345678901,0"),
                                     QByteArray("2,0,0012, -5 ,0,0,0,0,0,0,0,0,2.6,0")}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("1,0,0,0,1,2,3,4,5,6,7,8,9,0\r\n" + second + "\r\n");
        file.close();
        PrizeTable table;
        QCOMPARE(table.load(path), ReadStatus::Ok);
        QCOMPARE(table.count(), 2);
        QCOMPARE(table.field(1, 13), QStringLiteral("9"));
        // Field 12 of the first line is "8", and its field 13, checked just above, is "9".
        QCOMPARE(table.amountAt(1, 12), qint64(8));
        const QList<QByteArray> fields = second.split(',');
        for (int f = 1; f <= PrizeTable::FieldCount; ++f)
            QCOMPARE(table.field(2, f), QString::fromLatin1(fields[f - 1]).trimmed());
        // Only the first variant holds the 600000000 amount, so this picks which set of
        // expectations applies.
        const bool plain = second.contains("600000000");
        QCOMPARE(table.amountAt(2, 3), plain ? qint64(1) : qint64(12));
        QCOMPARE(table.amountAt(2, 4), plain ? qint64(600000000) : qint64(-5));
        QCOMPARE(table.amountAt(2, 13), plain ? qint64(12345678901) : qint64(3));
        // The plain amount is shown grouped, while the non-plain field shows -5.
        QCOMPARE(table.shownText(2, 4),
                 plain ? QStringLiteral("600,000,000") : QStringLiteral("-5"));
    }
}

// Full-width digits and surrounding blanks are accepted, up to the qint16 maximum 32767. Values
// out of range, fractions, letters, a lone sign or blanks alone give no value.
void TstPrizeRank::typedInt16_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -99999: not a number
    QTest::newRow("digits") << "12" << 12;
    QTest::newRow("full-width") << "１２" << 12;
    QTest::newRow("blanks") << " 7 " << 7;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("too large") << "32768" << -99999;
    QTest::newRow("letters") << "abc" << -99999;
    QTest::newRow("trailing letter") << "1a" << -99999;
    QTest::newRow("sign only") << "-" << -99999;
    QTest::newRow("fraction") << "1.5" << -99999;
    QTest::newRow("blank") << " " << -99999;
}

void TstPrizeRank::typedInt16() {
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<qint16> v = kazuna::typedInt16(text);
    // -99999 lies outside the qint16 range, so it never clashes with a value a row expects to get.
    QCOMPARE(v.has_value(), value != -99999);
    if (v)
        QCOMPARE(int(*v), value);
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TstPrizeRank)
#include "tst_prizerank.moc"
