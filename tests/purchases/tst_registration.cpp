/*
 * Tests the entry checks used when registering a purchase card: which problem checkEntries reports
 * and at which field, how many pair comparisons firstRepeatedField makes, how cardFromEntries
 * turns "no choice" markers into stored values, and the draw-span text. The data-driven cases
 * build cards through the entries helper, so each row differs only in its lines and in three
 * flags.
 */
#include "core/purchases/registration.h"

#include <QTest>

using namespace kazuna;

Q_DECLARE_METATYPE(kazuna::PurchaseCard)
Q_DECLARE_METATYPE(kazuna::EntryProblem)

namespace {
using Line = QList<int>;

PurchaseCard entries(const QList<Line>& lines) {
    PurchaseCard c;
    c.field(PurchaseCard::Draw) = 98;
    for (int k = 0; k < lines.size(); ++k)
        for (int i = 0; i < 6; ++i)
            c.field(PurchaseCard::firstFieldOf(k + 1) + i) = lines[k][i];
    return c;
}

const Line A{3, 11, 15, 22, 37, 41};
} // namespace

class TstRegistration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkEntries_data();
    void checkEntries();
    void duplicateCheckLetsEventsThrough();
    void storedCardTakesFirstPositions();
    void drawSpanText_data();
    void drawSpanText();
};

void TstRegistration::checkEntries_data() {
    QTest::addColumn<PurchaseCard>("card");
    QTest::addColumn<bool>("drawTyped");
    QTest::addColumn<bool>("newCard");
    QTest::addColumn<bool>("full");
    QTest::addColumn<EntryProblem>("problem");
    QTest::addColumn<int>("field");
    using P = EntryProblem;
    // Columns after the card are the drawTyped, newCard and full flags passed to checkEntries,
    // then the expected problem and the field it names (0 when there is none).
    QTest::newRow("one line") << entries({A}) << true << true << false << P::None << 0;
    QTest::newRow("full book, new card")
        << entries({A}) << true << true << true << P::BookFull << 0;
    // A correction of a stored card adds nothing.
    QTest::newRow("full book, stored card")
        << entries({A}) << true << false << true << P::None << 0;
    // No lines and no draw typed still yield BookFull, so the full-book check runs before the draw
    // and line checks.
    QTest::newRow("full book comes before the draw")
        << entries({}) << false << true << true << P::BookFull << 0;
    QTest::newRow("no draw") << entries({A}) << false << true << false << P::NoDraw << 0;
    QTest::newRow("line A open") << entries({{3, 11, 0, 22, 37, 41}}) << true << true << false
                                 << P::FirstLineOpen << 0;
    // A -1 in a line counts as open, the same as 0.
    QTest::newRow("line A without a choice")
        << entries({{3, 11, -1, 22, 37, 41}}) << true << true << false << P::FirstLineOpen << 0;
    // Two numbers repeat here (3 and 11), yet one field is expected, so the check stops at the
    // first repeat it finds.
    QTest::newRow("repeat in A, first pair named")
        << entries({{3, 11, 3, 22, 11, 41}}) << true << true << false << P::RepeatedNumber << 6;
    QTest::newRow("repeat in C, last places")
        << entries({A, A, {1, 2, 3, 4, 5, 5}}) << true << true << false << P::RepeatedNumber << 22;
    // Lines after an unfinished one are not looked at.
    QTest::newRow("repeat after an open line")
        << entries({A, {1, 0, 0, 0, 0, 0}, {5, 5, 5, 5, 5, 5}}) << true << true << false << P::None
        << 0;
    // Identical lines are accepted, so repeats are looked for only inside a single line.
    QTest::newRow("the same line twice is fine")
        << entries({A, A, A, A, A}) << true << true << false << P::None << 0;
}

void TstRegistration::checkEntries() {
    QFETCH(PurchaseCard, card);
    QFETCH(bool, drawTyped);
    QFETCH(bool, newCard);
    QFETCH(bool, full);
    QFETCH(EntryProblem, problem);
    QFETCH(int, field);
    const EntryCheck check = kazuna::checkEntries(card, drawTyped, newCard, full);
    QCOMPARE(check.problem, problem);
    QCOMPARE(check.field, field);
}

void TstRegistration::duplicateCheckLetsEventsThrough() {
    int calls = 0;
    // Each complete line of six numbers gives 6 × 5 / 2 = 15 pairs, and the callback runs once per
    // pair, so two lines give 30 calls. 0 means no repeat was found.
    QCOMPARE(firstRepeatedField(entries({A, A}), [&] { ++calls; }), 0);
    QCOMPARE(calls, 30); // 15 pairs in each complete line
}

void TstRegistration::storedCardTakesFirstPositions() {
    // Positions and one number are set to -1, the "no choice" value. The stored card must hold 0
    // in each of them and keep the draw of 98.
    PurchaseCard shown = entries({{3, 11, -1, 22, 37, 41}});
    shown.field(PurchaseCard::YearPos) = -1;
    shown.field(PurchaseCard::DrawsPos) = -1;
    const PurchaseCard stored = cardFromEntries(shown);
    QCOMPARE(stored.field(PurchaseCard::YearPos), 0);
    QCOMPARE(stored.field(PurchaseCard::DrawsPos), 0);
    QCOMPARE(stored.line(1).numbers[2], 0);
    QCOMPARE(stored.field(PurchaseCard::Draw), 98);
}

void TstRegistration::drawSpanText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("one draw") << "45" << 0 << "回";
    QTest::newRow("no choice") << "45" << -1 << "回";
    // The text starts at the suffix and ends at typed plus position: 45 + 2 = 47. Positions 0 and
    // -1 give the suffix alone.
    QTest::newRow("three draws") << "45" << 2 << "回から 47回まで";
    QTest::newRow("no draw typed") << "" << 4 << "回から 回まで";
    // The blanks around the typed number are dropped before adding: 45 + 1 = 46.
    QTest::newRow("blanks") << " 45 " << 1 << "回から 46回まで";
    // The typed value is the largest signed 64-bit number. Adding 4 would pass that, and the
    // expected end stays at the typed value.
    QTest::newRow("at the top of the range")
        << "9223372036854775807" << 4 << "回から 9223372036854775807回まで";
}

void TstRegistration::drawSpanText() {
    QFETCH(QString, typed);
    QFETCH(int, position);
    QFETCH(QString, text);
    QCOMPARE(kazuna::drawSpanText(typed, position), text);
}

QTEST_GUILESS_MAIN(TstRegistration)
#include "tst_registration.moc"
