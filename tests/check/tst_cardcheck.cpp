/*
 * Exercises checkCard and cardDraws, which judge a purchase card's lines against a table of draws
 * and work out which draws a card covers. fiveDraws builds the table from text fields, card and
 * stored build a card and the result slots it held before, and judged and codes flatten the
 * outcome into lists that QCOMPARE can print. Each checkCard row fixes how many draws count as
 * held, then compares every judged line, the five result slots, the stop reason and the missing
 * draw. On a continuous card the slots follow the draws rather than the lines: over draws 2..4,
 * slot 1 holds draw 2's best rank, so lines ranked 2, 6 and 3 leave 2.
 */
#include "core/check/cardcheck.h"

#include <QTest>

using namespace kazuna;

// Registers PurchaseCard with the meta-type system so the data columns and QFETCH can carry it by
// value.
Q_DECLARE_METATYPE(kazuna::PurchaseCard)

namespace {

using Line = QList<int>;

// Draws 1..5 as the draw file holds them (texts).
//   1: 1 2 3 4 5 6 + 7       3: 1 2 3 4 20 21 + 22     5: 30 31 32 33 34 35 + 36
//   2: 1 2 3 4 5 9 + 6       4: 1 2 3 10 11 12 + 13
DrawTable fiveDraws() {
    const QList<QList<int>> numbers = {{1, 2, 3, 4, 5, 6, 7},
                                       {1, 2, 3, 4, 5, 9, 6},
                                       {1, 2, 3, 4, 20, 21, 22},
                                       {1, 2, 3, 10, 11, 12, 13},
                                       {30, 31, 32, 33, 34, 35, 36}};
    DrawTable t;
    // Two extra rows make index d hold draw d for 1..6; row 0 is never filled.
    t.resize(numbers.size() + 2);
    for (int d = 1; d <= numbers.size(); ++d) {
        // Field 1 is the draw number, field 2 a "0", and fields 3..9 the six numbers followed by
        // the bonus, each as text.
        t[d].setField(1, QString::number(d));
        t[d].setField(2, QStringLiteral("0"));
        for (int i = 0; i < 7; ++i)
            t[d].setField(3 + i, QString::number(numbers[d - 1][i]));
    }
    // Draw 6 as a hand-edited file may hold it: a blank-padded number reads as the number, a
    // zero-padded one is another text and matches no chosen number.
    const QStringList six = {QStringLiteral("6"),  QStringLiteral("0"),  QStringLiteral(" 1"),
                             QStringLiteral("2 "), QStringLiteral("3"),  QStringLiteral("4"),
                             QStringLiteral("5"),  QStringLiteral("06"), QStringLiteral("+7")};
    for (int f = 1; f <= six.size(); ++f)
        t[6].setField(f, six[f - 1]);
    return t;
}

// Against draw 1 these win the 1st..5th prize; None wins nothing.
const Line First{1, 2, 3, 4, 5, 6};
const Line Second{1, 2, 3, 4, 5, 7};
const Line Third{1, 2, 3, 4, 5, 8};
const Line Fourth{1, 2, 3, 4, 8, 9};
const Line Fifth{1, 2, 3, 8, 9, 10};
const Line None{1, 2, 40, 41, 42, 43};
const Line Empty{0, 0, 0, 0, 0, 0};
// A list without a choice, as a damaged stored position shows.
const Line Unchosen{1, 2, 3, -1, 5, 6};

// Line k goes to the six fields starting at firstFieldOf(k + 1), so lines are numbered from 1, and
// lines not given stay as a default card holds them. Continuous is stored as 1 or 0, and drawsPos
// as given, even when out of range.
PurchaseCard card(int draw, const QList<Line>& lines, bool continuous = false, int drawsPos = 0) {
    PurchaseCard c;
    c.field(PurchaseCard::Draw) = draw;
    for (int k = 0; k < lines.size(); ++k)
        for (int i = 0; i < 6; ++i)
            c.field(PurchaseCard::firstFieldOf(k + 1) + i) = lines[k][i];
    c.field(PurchaseCard::Continuous) = continuous ? 1 : 0;
    c.field(PurchaseCard::DrawsPos) = drawsPos;
    return c;
}

// Only the first codes.size() slots are set; the rows read the others back as 0, as when {0, 4}
// ends as {6, 4, 1, 0, 0}.
CardResult stored(const QList<int>& codes) {
    CardResult r;
    for (int s = 0; s < codes.size(); ++s)
        r.field(CardResult::FirstCode + s) = codes[s];
    return r;
}

// "draw:line=rank" for every line judged, in order.
QStringList judged(const CardCheck& check) {
    QStringList out;
    for (const CheckedDraw& d : check.draws)
        for (const CheckedLine& l : d.lines)
            out << QStringLiteral("%1:%2=%3").arg(d.draw).arg(l.line).arg(l.rank);
    return out;
}

// Copies the fixed slot array into a QList so it compares with the five-entry lists of the rows.
QList<int> codes(const std::array<qint64, ResultSlotCount>& a) {
    return QList<int>(a.begin(), a.end());
}

} // namespace

class TstCardCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkCard_data();
    void checkCard();
    void eachLineCarriesTheSlotsSoFar();
    void cardDraws_data();
    void cardDraws();
};

void TstCardCheck::checkCard_data() {
    QTest::addColumn<PurchaseCard>("card");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("held"); // draws 1..held are in the table
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("missing");
    using S = CardCheck::Stop;

    // On a single-draw card line k's rank goes to slot k; rank 6 means no prize, and 0 marks a
    // line that was not judged.
    QTest::newRow("one draw, five lines")
        << card(1, {Fifth, Fourth, Third, Second, First}) << QList<int>{} << 5
        << QStringList{"1:1=5", "1:2=4", "1:3=3", "1:4=2", "1:5=1"} << QList<int>{5, 4, 3, 2, 1}
        << int(S::None) << 0;
    // Slots the check does not reach keep what the card held.
    QTest::newRow("an empty line ends the card")
        << card(1, {Second, Empty, First}) << QList<int>{6, 6, 6, 6, 6} << 5 << QStringList{"1:1=2"}
        << QList<int>{2, 6, 6, 6, 6} << int(S::None) << 0;
    // Line B has no choice, so it is listed with rank 0 and its slot keeps the stored 4, while
    // line C after it is still judged.
    QTest::newRow("a line with no choice is not judged")
        << card(1, {None, Unchosen, First}) << QList<int>{0, 4} << 5
        << QStringList{"1:1=6", "1:2=0", "1:3=1"} << QList<int>{6, 4, 1, 0, 0} << int(S::None) << 0;
    // Line A over draws 2..4; lines B and C speak for the same draws: each draw keeps its best
    // rank, never a later, worse one.
    QTest::newRow("continuous, best rank per draw")
        << card(2, {First, None, Fourth}, true, 2) << QList<int>{0, 0, 0, 6, 3} << 5
        << QStringList{"2:1=2", "2:2=6", "2:3=3", "3:1=4", "3:2=6",
                       "3:3=4", "4:1=5", "4:2=6", "4:3=5"}
        << QList<int>{2, 4, 5, 6, 3} << int(S::None) << 0;
    // Position 4 spans draws 3..7; with five held, First ranks 4, 5 and 6 against draws 3, 4 and
    // 5, and the check stops with draw 6 as the missing one.
    QTest::newRow("continuous, stops at the first missing draw")
        << card(3, {First}, true, 4) << QList<int>{} << 5 << QStringList{"3:1=4", "4:1=5", "5:1=6"}
        << QList<int>{4, 5, 6, 0, 0} << int(S::MissingDraw) << 6;
    // held caps the draws before the table's size does: with held = 1, draw 2 is missing although
    // the table has it.
    QTest::newRow("draws held but fewer counted")
        << card(2, {First}) << QList<int>{1} << 1 << QStringList{} << QList<int>{1, 0, 0, 0, 0}
        << int(S::MissingDraw) << 2;
    // Against draw 6, First meets " 1", "2 ", 3, 4 and 5 but not "06", so five numbers without the
    // bonus rank 3; Second's 7 does not meet "+7" either and also ranks 3.
    QTest::newRow("draw texts compare as the file holds them")
        << card(6, {First, Second}) << QList<int>{} << 6 << QStringList{"6:1=3", "6:2=3"}
        << QList<int>{3, 3, 0, 0, 0} << int(S::None) << 0;
    // A card with no usable draw judges nothing and leaves every slot as stored.
    QTest::newRow("no draw named") << card(0, {First}) << QList<int>{3} << 5 << QStringList{}
                                   << QList<int>{3, 0, 0, 0, 0} << int(S::NoDraw) << 0;
    QTest::newRow("beyond 16 bits") << card(40000, {First}) << QList<int>{} << 5 << QStringList{}
                                    << QList<int>{0, 0, 0, 0, 0} << int(S::NoDraw) << 0;
}

void TstCardCheck::checkCard() {
    QFETCH(PurchaseCard, card);
    QFETCH(QList<int>, before);
    QFETCH(int, held);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, after);
    QFETCH(int, stop);
    QFETCH(int, missing);
    // The table is built anew for every row, so no row can change what another sees.
    const CardCheck check = kazuna::checkCard(card, stored(before), fiveDraws(), held);
    QCOMPARE(judged(check), lines);
    QCOMPARE(codes(check.codes), after);
    QCOMPARE(int(check.stop), stop);
    QCOMPARE(check.missingDraw, missing);
}

// Third, Second and Fifth rank 3, 2 and 5; each line's copy shows only the slots filled up to that
// line, over the stored 6s.
void TstCardCheck::eachLineCarriesTheSlotsSoFar() {
    // What a window stores when the check ends early: the slots as they stood after that line.
    const CardCheck check =
        kazuna::checkCard(card(1, {Third, Second, Fifth}), stored({6, 6, 6, 6, 6}), fiveDraws(), 5);
    QCOMPARE(check.draws.size(), 1u);
    const std::vector<CheckedLine>& l = check.draws[0].lines;
    QCOMPARE(codes(l[0].codes), (QList<int>{3, 6, 6, 6, 6}));
    QCOMPARE(codes(l[1].codes), (QList<int>{3, 2, 6, 6, 6}));
    QCOMPARE(codes(l[2].codes), (QList<int>{3, 2, 5, 6, 6}));
}

void TstCardCheck::cardDraws_data() {
    QTest::addColumn<PurchaseCard>("card");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("valid");
    // A single-draw card counts one draw whatever its position says.
    QTest::newRow("single draw ignores the draws list")
        << card(7, {First}, false, 3) << 7 << 1 << true;
    // A continuous card with position 2 covers three draws, 7..9; a position of -1 or one beyond
    // the list falls back to five.
    QTest::newRow("continuous, 3 draws") << card(7, {First}, true, 2) << 7 << 3 << true;
    QTest::newRow("continuous, list without a choice counts five")
        << card(7, {First}, true, -1) << 7 << 5 << true;
    QTest::newRow("continuous, position beyond the list counts five")
        << card(7, {First}, true, 9) << 7 << 5 << true;
    // 32767 is the largest accepted draw number; 32768 and 0 both report first as 0 and are not
    // valid.
    QTest::newRow("last draw number") << card(32767, {First}) << 32767 << 1 << true;
    QTest::newRow("draw 0") << card(0, {First}) << 0 << 1 << false;
    QTest::newRow("beyond the last draw number") << card(32768, {First}) << 0 << 1 << false;
}

void TstCardCheck::cardDraws() {
    QFETCH(PurchaseCard, card);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(bool, valid);
    const CardDraws range = kazuna::cardDraws(card);
    QCOMPARE(range.first, first);
    QCOMPARE(range.count, count);
    QCOMPARE(range.valid(), valid);
}

QTEST_MAIN(TstCardCheck)
#include "tst_cardcheck.moc"
