/*
 * Exercises the money layer of the checker against fixed data: prize lookups and their text,
 * per-card winnings, the purchase ledger with its year and card models, the prize list model, and
 * the check of every stored card. Most tests share SmallPrizes and smallDraws, a three-draw
 * history, and build cards through Store, which writes card and result lines into a temporary
 * folder and loads them through CardStore. Expected yen figures are the prize-per-winner fields of
 * SmallPrizes times units and winning lines, so changing that table means reworking the
 * expectations below.
 */
#include "core/check/allcardscheck.h"
#include "core/check/cardmoney.h"
#include "core/check/prizelistmodel.h"
#include "core/check/prizemoney.h"
#include "core/check/purchaseledger.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/cardstore.h"
#include "core/purchases/purchasefiles.h"
#include "filelines.h"
#include "testenv.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace kazuna;
using kazuna::test::cardLine;
using kazuna::test::resultLine;

namespace {

// Prize records of draws 1..3: winners and prize per winner of ranks 1..5, carry-over.
// Nobody won the 1st or 2nd prize of draws 2 and 3; draw 3's 3rd and 4th prizes have winners
// but no figure yet. Draw 4 on has no record.
PrizeTable smallPrizes() {
    PrizeTable t;
    // Each record is one list of 14 strings led by the draw number; the tests expect a rank with
    // zero winners to read as 該当なし and winners with a "0" prize to read as 未発表.
    t.setRecords({
        {"1", "0", "1", "200000000", "5", "10000000", "100", "500000", "5000", "9000", "90000",
         "1000", "0", "0"},
        {"2", "0", "0", "0", "0", "0", "150", "550400", "9411", "9800", "160646", "1000",
         "300000000", "0"},
        {"3", "0", "0", "0", "0", "0", "120", "0", "8000", "0", "100000", "1000", "0", "0"},
    });
    return t;
}
// Built once, before any test runs; prizeListNewestFirst hands its address to a model, so it has
// to outlive every test.
const PrizeTable SmallPrizes = smallPrizes();

// Draws 1..3 as the draw file holds them.
DrawTable smallDraws() {
    DrawTable t;
    // Four entries: index 0 stays empty so that draw k sits at index k for k = 1..3.
    t.resize(4);
    const QStringList lines = {"1,0,1,2,3,4,5,6,7", "2,0,12,18,35,40,41,43,3",
                               "3,0,10,20,30,40,41,42,43"};
    for (int i = 0; i < lines.size(); ++i) {
        // Each line must split into at least DrawRecord::FieldCount parts, or f[n - 1] reads past
        // the end of the list.
        const QStringList f = lines[i].split(QLatin1Char(','));
        for (int n = 1; n <= DrawRecord::FieldCount; ++n)
            t[i + 1].setField(n, f[n - 1]);
    }
    return t;
}

// A card store over a temporary folder holding the given card and result lines.
struct Store {
    // Declared before store, so the folder exists while the store loads, and members are destroyed
    // in reverse order, which removes the folder only after the store is gone.
    QTemporaryDir dir;
    CardStore store;
    Store(const QByteArray& cards, const QByteArray& results) {
        QFile c(QDir(dir.path()).filePath(CardFileName));
        c.open(QIODevice::WriteOnly);
        c.write(cards);
        c.close();
        // An empty result text writes no result file at all, which is how the "never checked" row
        // and the check-all tests start from cards with no stored result.
        if (!results.isEmpty()) {
            QFile r(QDir(dir.path()).filePath(ResultFileName));
            r.open(QIODevice::WriteOnly);
            // r closes when it leaves this block, so its bytes are on disk before load() reads the
            // folder.
            r.write(results);
        }
        // The folder has to be set before load(); the tests then read cards and results by the
        // numbers given to cardLine and resultLine.
        store.setFolder(dir.path());
        store.load();
    }
};

QString modelText(const QAbstractItemModel& m, int row, int column) {
    // Reads the display role; a cell outside the model gives an invalid variant and so an empty
    // string, which turns a wrong column into a failed comparison.
    return m.data(m.index(row, column)).toString();
}

} // namespace

// QTest runs these slots in declaration order, and each slot ending in _data supplies the rows for
// the slot of the same name without it.
class TstMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void prizeAmount_data();
    void prizeAmount();
    void messageWithPrize_data();
    void messageWithPrize();
    void realDraw2130ThirdPrize();
    void cardMoney_data();
    void cardMoney();
    void ledgerTotalsAndYears();
    void ledgerSortsAndExports();
    void prizeListNewestFirst();
    void allCardsCheck();
    void allCardsCheckStopsAtDrawsNotHeld();
    void allCardsCheckCountsPrizesNotOut();
    void moneySumsHoldAtTheLargestValue();
};

// Rows cover each outcome of prizeAmount: a figure, a rank with no winners, winners with no
// figure, and lookups outside the table (draw 4, draw 0, rank 6, rank 0), which all fall back to
// 未発表.
void TstMoney::prizeAmount_data() {
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("text");
    QTest::newRow("1st prize") << 1 << 1 << "200,000,000円";
    QTest::newRow("5th prize") << 1 << 5 << "1,000円";
    QTest::newRow("3rd prize of draw 2") << 2 << 3 << "550,400円";
    QTest::newRow("rank nobody won") << 2 << 1 << "該当なし";
    QTest::newRow("winners without a figure") << 3 << 3 << "未発表";
    QTest::newRow("draw without a record") << 4 << 3 << "未発表";
    QTest::newRow("draw 0") << 0 << 3 << "未発表";
    QTest::newRow("no prize") << 1 << 6 << "未発表";
    QTest::newRow("not checked") << 1 << 0 << "未発表";
}

void TstMoney::prizeAmount() {
    QFETCH(int, draw);
    QFETCH(int, rank);
    QFETCH(QString, text);
    const PrizeAmount got = kazuna::prizeAmount(SmallPrizes, draw, rank);
    QCOMPARE(prizeAmountText(got), text);
    // published() must agree with the text: true exactly when a yen figure is shown, false for
    // both 該当なし and 未発表.
    QCOMPARE(got.published(), text.endsWith(u'円'));
}

// The draw column chooses which amount is attached; ranks 1 to 3 here use a two-space indent, the
// 5th a four-space one, and rank 6 keeps its message with no amount line.
void TstMoney::messageWithPrize_data() {
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("text");
    QTest::newRow("3rd") << 3 << 2 << "  ◆３等当選！おめでとうございます。\n  当選金額：550,400円";
    QTest::newRow("5th") << 5 << 1 << "    ◆５等当選です！\n    当選金額：1,000円";
    QTest::newRow("1st, not out") << 1 << 4
                                  << "  ◆１等当選！おめでとうございます。\n  当選金額：未発表";
    QTest::newRow("2nd, nobody won")
        << 2 << 2 << "  ◆２等当選！おめでとうございます。\n  当選金額：該当なし";
    QTest::newRow("no prize keeps its message") << 6 << 1 << "    残 念 で し た ！";
}

void TstMoney::messageWithPrize() {
    QFETCH(int, rank);
    QFETCH(int, draw);
    QFETCH(QString, text);
    QCOMPARE(kazuna::messageWithPrize(rank, kazuna::prizeAmount(SmallPrizes, draw, rank)), text);
}

// Reads the real history from the shared data folder and skips when that folder is absent.
void TstMoney::realDraw2130ThirdPrize() {
    const QString dir = test::sharedDataDir();
    if (dir.isEmpty())
        QSKIP("the real draw history (../shared/data) is not there");
    DrawHistory history(dir);
    history.reload();
    QCOMPARE(history.prizeStatus(), ReadStatus::Ok);
    const MoneyBasis basis(history);
    QCOMPARE(prizeAmountText(kazuna::prizeAmount(history.prizes(), 2130, 3)),
             QStringLiteral("550,400円"));
    // Nobody won the 2nd prize of draw 2029.
    QCOMPARE(prizeAmountText(kazuna::prizeAmount(history.prizes(), 2029, 2)),
             QStringLiteral("該当なし"));
    // Five of 12 18 35 40 41 43 without the bonus 3.
    Store s(cardLine(1, 2130, {{1, 12, 18, 35, 40, 41}}), resultLine(1, 1, {3}));
    // cardMoney takes the card and its result separately; here the single slot holds rank 3 and
    // the total is that rank's prize for one unit.
    QCOMPARE(kazuna::cardMoney(s.store.card(1), s.store.result(1), basis).total, qint64(550400));
    // A continuous card whose line A wins the 5th prize of draw 2130 and line B the 4th: the
    // stored slot says 4th, the player won both.
    Store c(cardLine(1, 2130, {{1, 2, 4, 12, 18, 35}, {1, 2, 12, 18, 35, 40}}, 1),
            resultLine(1, 1, {4}));
    QCOMPARE(kazuna::cardMoney(c.store.card(1), c.store.result(1), basis).total, qint64(10800));
}

// Each row gives card text, result text, the expected text of every used slot, the yen total and
// how many wins have no figure yet; most rows play against draw 2 of smallDraws.
void TstMoney::cardMoney_data() {
    QTest::addColumn<QByteArray>("card");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QStringList>("won"); // per slot used
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("unknown");
    // l matches none of draw 2's main numbers, so in rows with one-draw cards the money comes from
    // the stored result codes, not from the lines.
    const QList<int> l = {1, 2, 3, 4, 5, 6};
    // Against draw 2 (12 18 35 40 41 43 + 3).
    const QList<int> fifth = {1, 2, 4, 12, 18, 35};
    const QList<int> fourth = {1, 2, 12, 18, 35, 40};
    // second holds five main numbers plus the bonus 3, the rank nobody won in draw 2.
    const QList<int> second = {3, 12, 18, 35, 40, 41};
    // One slot per line, each priced from its stored code: 550,400 + 0 + 1,000 = 551,400.
    QTest::newRow("lines on one draw")
        << cardLine(1, 2, {l, l, l}) << resultLine(1, 1, {3, 6, 5})
        << QStringList{"550,400円", "0円", "1,000円"} << qint64(551400) << 0;
    // Three units of a 3rd prize: 3 × 550,400 = 1,651,200.
    QTest::newRow("three units win three times")
        << cardLine(1, 2, {l}, 0, 2) << resultLine(1, 1, {3}) << QStringList{"1,651,200円"}
        << qint64(1651200) << 0;
    // Draws 1..3, one slot each: draw 1's stored 2nd prize pays 10,000,000 and the two misses add
    // nothing.
    QTest::newRow("continuous: a draw per slot")
        << cardLine(1, 1, {{1, 2, 3, 4, 5, 7}}, 1, 0, 2) << resultLine(1, 1, {2, 6, 6})
        << QStringList{"10,000,000円", "0円", "0円"} << qint64(10000000) << 0;
    // Two units on draw 2: the stored 4 is backed by line fourth and line fifth also wins, so each
    // unit pays 9,800 + 1,000.
    QTest::newRow("continuous: every winning line of a draw counts")
        << cardLine(1, 2, {fifth, fourth, l}, 1, 1) << resultLine(1, 1, {4})
        << QStringList{"21,600円"} << qint64(2 * (9800 + 1000)) << 0;
    // The stored 5 matches fifth; fourth would pay 9,800 but sits after the all-zero line, so the
    // total stays 1,000.
    QTest::newRow("continuous: lines after an empty one are not played")
        << cardLine(1, 2, {fifth, {0, 0, 0, 0, 0, 0}, fourth}, 1) << resultLine(1, 1, {5})
        << QStringList{"1,000円"} << qint64(1000) << 0;
    // fifth and fourth give the 5th and 4th, not the stored 3; the expected 550,400 is the stored
    // rank's prize alone.
    QTest::newRow("continuous: lines disagreeing with the stored rank")
        << cardLine(1, 2, {fifth, fourth}, 1) << resultLine(1, 1, {3}) << QStringList{"550,400円"}
        << qint64(550400) << 0;
    // Draws 3 and 4 with 3 as the latest: draw 3's slot is a miss, and draw 4 has no prize record,
    // so its stored 5th counts as unknown rather than being priced.
    QTest::newRow("continuous: draw not held prices the stored rank")
        << cardLine(1, 3, {l, l}, 1, 0, 1) << resultLine(1, 1, {6, 5})
        << QStringList{"0円", "未発表"} << qint64(0) << 1;
    // second's rank had no winners in draw 2, so it adds nothing and fifth's 1,000 is the total,
    // with no unknown.
    QTest::newRow("continuous: a rank nobody won beside a prize")
        << cardLine(1, 2, {second, fifth}, 1) << resultLine(1, 1, {2}) << QStringList{"1,000円"}
        << qint64(1000) << 0;
    QTest::newRow("rank nobody won") << cardLine(1, 2, {second}) << resultLine(1, 1, {2})
                                     << QStringList{"該当なし"} << qint64(0) << 0;
    // Draw 3's 3rd prize has winners but a "0" figure, giving 未発表 and one unknown, while its 5th
    // pays 1,000.
    QTest::newRow("prize not out yet") << cardLine(1, 3, {l, l}) << resultLine(1, 1, {3, 5})
                                       << QStringList{"未発表", "1,000円"} << qint64(1000) << 1;
    // With no result file the card's single slot shows 0円.
    QTest::newRow("never checked")
        << cardLine(1, 2, {l}) << QByteArray() << QStringList{"0円"} << qint64(0) << 0;
    // A 0 as resultLine's second argument leaves CardResult::Checked at 0, as allCardsCheck reads
    // back, so the stored 3 is ignored.
    QTest::newRow("registered again since the check")
        << cardLine(1, 2, {l}) << resultLine(1, 0, {3}) << QStringList{"0円"} << qint64(0) << 0;
    // 9 is no rank, so the slot pays nothing and is not counted as unknown.
    QTest::newRow("damaged code") << cardLine(1, 2, {l}) << resultLine(1, 1, {9})
                                  << QStringList{"0円"} << qint64(0) << 0;
}

void TstMoney::cardMoney() {
    QFETCH(QByteArray, card);
    QFETCH(QByteArray, result);
    QFETCH(QStringList, won);
    QFETCH(qint64, total);
    QFETCH(int, unknown);
    Store s(card, result);
    const DrawTable draws = smallDraws();
    const CardMoney money =
        kazuna::cardMoney(s.store.card(1), s.store.result(1), MoneyBasis(draws, 3, SmallPrizes));
    QStringList got;
    // Only the first slotsUsed entries of slots are compared.
    for (int k = 0; k < money.slotsUsed; ++k)
        got << slotMoneyText(money.slots[k]);
    QCOMPARE(got, won);
    QCOMPARE(money.total, total);
    QCOMPARE(money.unknown, unknown);
}

void TstMoney::ledgerTotalsAndYears() {
    const QList<int> l = {1, 2, 3, 4, 5, 6};
    // Year positions: card 1 and 3 bought in 2002 (fixture default), card 2 rewritten to 2003.
    QByteArray cards = cardLine(1, 2, {l, l}) + cardLine(2, 1, {l}, 1, 1, 2) + cardLine(3, 3, {l});
    // The replace only matches if cardLine writes card 2 with exactly this run of fields; it moves
    // card 2 into a second year.
    cards.replace("2,2,1,7,21", "2,3,1,7,21");
    Store s(cards, resultLine(1, 1, {3, 6}) + resultLine(2, 1, {6, 5, 6}) + resultLine(3, 1, {4}));
    PurchaseLedger ledger;
    const DrawTable draws = smallDraws();
    ledger.build(s.store, MoneyBasis(draws, 3, SmallPrizes));

    QCOMPARE(ledger.rows().size(), std::size_t(3));
    // 400 + 200 × 2 units × 3 draws + 200.
    QCOMPARE(ledger.totals().spent, qint64(400 + 1200 + 200));
    // 550,400 + 2 units × 1,000; card 3's 4th prize is not out.
    QCOMPARE(ledger.totals().won, qint64(552400));
    // The one unknown is card 3's 4th prize of draw 3.
    QCOMPARE(ledger.totals().unknown, 1);
    QCOMPARE(ledger.totals().balance(), qint64(552400 - 1800));
    QCOMPARE(ledger.years().size(), std::size_t(2));
    QCOMPARE(ledger.years()[0].year, 2002);
    // 600 is card 1's 400 plus card 3's 200, both in the first year.
    QCOMPARE(ledger.years()[0].totals.spent, qint64(600));
    QCOMPARE(ledger.years()[0].totals.won, qint64(550400));
    QCOMPARE(ledger.years()[1].year, 2003);
    // Card 2's 2,000 is its 5th prize on draw 2 for two units.
    QCOMPARE(ledger.years()[1].totals.won, qint64(2000));

    YearTotalsModel years;
    // The tester checks the model's signals and data while setLedger resets it and fails the test
    // on any inconsistency.
    QAbstractItemModelTester tester(&years, QAbstractItemModelTester::FailureReportingMode::QtTest);
    years.setLedger(ledger);
    // Two year rows followed by the total row at index 2.
    QCOMPARE(years.rowCount(), 3);
    const QStringList total = {modelText(years, 2, 0), modelText(years, 2, 1),
                               modelText(years, 2, 2), modelText(years, 2, 3),
                               modelText(years, 2, 4)};
    // The total row marks the won figure when some prize is unknown and shows the balance 552,400
    // − 1,800 with an explicit plus sign.
    QCOMPARE(total,
             (QStringList{"合計", "3枚", "1,800円", "552,400円（一部未発表）", "+550,600円"}));
    QCOMPARE(modelText(years, 1, 0), QStringLiteral("2003年"));
}

void TstMoney::ledgerSortsAndExports() {
    const QList<int> l = {1, 2, 3, 4, 5, 6};
    // The first three cards match the year test; card 4 has no result and shows as 未照会.
    Store s(cardLine(1, 2, {l, l}) + cardLine(2, 1, {l}, 1, 1, 2) + cardLine(3, 3, {l}) +
                cardLine(4, 3, {l}),
            resultLine(1, 1, {3, 6}) + resultLine(2, 1, {6, 5, 6}) + resultLine(3, 1, {4}));
    PurchaseLedger ledger;
    const DrawTable draws = smallDraws();
    ledger.build(s.store, MoneyBasis(draws, 3, SmallPrizes));
    LedgerModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setLedger(ledger);

    QCOMPARE(model.rowCount(), 4);
    const QStringList first = {
        modelText(model, 0, 0), modelText(model, 0, 1), modelText(model, 0, 2),
        modelText(model, 0, 3), modelText(model, 0, 4), modelText(model, 0, 5),
        modelText(model, 0, 6), modelText(model, 0, 7), modelText(model, 0, 8)};
    // 400円 is two lines on one draw for one unit.
    QCOMPARE(first, (QStringList{"1", "2002/08/22", "第2回", "2", "1", "1", "400円", "３等",
                                 "550,400円"}));
    // Card 2 is continuous, so its draw cell shows the first and last draw.
    QCOMPARE(modelText(model, 1, 2), QStringLiteral("第1回～第3回"));
    QCOMPARE(modelText(model, 1, 7), QStringLiteral("５等"));
    QCOMPARE(modelText(model, 1, 8), QStringLiteral("2,000円"));
    QCOMPARE(modelText(model, 2, 8), QStringLiteral("未発表"));
    QCOMPARE(modelText(model, 3, 7), QStringLiteral("未照会"));

    // Yen sort as numbers ("2,000円" before "550,400円"), ties keep the card order.
    model.sort(LedgerModel::WonColumn, Qt::DescendingOrder);
    QCOMPARE(modelText(model, 0, 0), QStringLiteral("1"));
    QCOMPARE(modelText(model, 1, 0), QStringLiteral("2"));
    // Ascending puts card 3 first: cards 3 and 4 have no yen figure, tie and keep their card
    // order, while card 1's 550,400 goes last.
    model.sort(LedgerModel::WonColumn, Qt::AscendingOrder);
    QCOMPARE(modelText(model, 0, 0), QStringLiteral("3"));
    QCOMPARE(modelText(model, 3, 0), QStringLiteral("1"));
    // Descending by result puts the 3rd prize on top and the unchecked card 4 at the bottom.
    model.sort(LedgerModel::ResultColumn, Qt::DescendingOrder);
    QCOMPARE(modelText(model, 0, 7), QStringLiteral("３等"));
    QCOMPARE(modelText(model, 3, 7), QStringLiteral("未照会"));
    // Card 2's 1,200 is the largest cost, so the export below starts with card 2.
    model.sort(LedgerModel::CostColumn, Qt::DescendingOrder);
    QCOMPARE(modelText(model, 0, 6), QStringLiteral("1,200円"));

    // The export follows the order shown.
    const QList<QByteArray> csv = model.csv().split('\n');
    QVERIFY(csv[0].startsWith("\xEF\xBB\xBFNo.,購入日,"));
    QCOMPARE(csv[1], QByteArray("2,2002-08-22,1,3,1,2,3,1200,0,0,0,0,1,2,0,2000,0\r"));
    QCOMPARE(csv.size(), 6); // header, four cards, nothing after the last line break
}

void TstMoney::prizeListNewestFirst() {
    const PrizeTable& prizes = SmallPrizes;
    // setPrizes takes the table by pointer; SmallPrizes being a global keeps it alive for the
    // whole test, and nullptr empties the model below.
    PrizeListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setPrizes(&prizes);
    QCOMPARE(model.rowCount(), 3);
    // 13 columns: the draw, a date, winners and prize for ranks 1..5, and the carry-over, as the
    // draw 2 row below shows.
    QCOMPARE(model.columnCount(), 13);
    // Row 0 holds draw 3, the newest.
    QCOMPARE(model.drawAt(0), 3);
    QStringList draw2;
    for (int c = 0; c < model.columnCount(); ++c)
        draw2.append(modelText(model, 1, c));
    // Ranks 1 and 2 of draw 2 have zero winners, so both their winner and prize cells show 該当なし;
    // figures get thousands separators but no yen sign.
    QCOMPARE(draw2,
             (QStringList{"2", "2000/10/12", "該当なし", "該当なし", "該当なし", "該当なし", "150",
                          "550,400", "9,411", "9,800", "160,646", "1,000", "300,000,000"}));
    QCOMPARE(modelText(model, 2, PrizeListModel::CarryOverColumn), QStringLiteral("0"));
    model.setPrizes(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void TstMoney::allCardsCheck() {
    const QList<int> third = {1, 12, 18, 35, 40, 41};
    const QList<int> fifth = {12, 18, 35, 1, 2, 4};
    const QList<int> none = {1, 2, 4, 5, 6, 7};
    const QList<int> empty = {0, 0, 0, 0, 0, 0};
    Store s(cardLine(1, 2, {third, none, fifth}, 0, 1) +
                // An empty line ends the card: line C is not judged and keeps its old code.
                cardLine(2, 2, {none, empty, third}) +
                // Continuous over draws 1..3, line A only: best rank per draw.
                cardLine(3, 1, {{1, 2, 3, 4, 5, 7}}, 1, 0, 2) + cardLine(4, 0, {none}),
            resultLine(1, 0, {}) + resultLine(2, 1, {0, 0, 4}));
    // 3 is both the last draw in the history and the latest draw held.
    const AllCardsCheck check = checkAllCards(s.store, smallDraws(), 3, 3, SmallPrizes);

    using Codes = std::array<qint64, ResultSlotCount>;
    // Card 4 has draw 0 and gets no entry; only judged cards appear, in card order.
    QCOMPARE(check.results.size(), std::size_t(3));
    // Card 1's result is unchecked, so all three lines are judged afresh: third, none and fifth
    // give 3, 6 and 5.
    QCOMPARE(check.results[0], std::make_pair(1, Codes{3, 6, 5, 0, 0}));
    // Card 2: line A misses (6), line B is empty (0) and line C keeps the stored 4.
    QCOMPARE(check.results[1], std::make_pair(2, Codes{6, 0, 4, 0, 0}));
    // Draw 1 (1 2 3 4 5 6 + 7): five and the bonus; draws 2 and 3: nothing.
    QCOMPARE(check.results[2], std::make_pair(3, Codes{2, 6, 6, 0, 0}));
    // The store is the caller's to change.
    QCOMPARE(s.store.result(1).field(CardResult::Checked), 0);

    const AllCardsSummary& summary = check.summary;
    QCOMPARE(summary.cards, 3);
    // Card 4 is counted in withoutDraw, not in cards.
    QCOMPARE(summary.withoutDraw, 1);
    // Judged lines by code, once per line whatever the units: one each of 2nd, 3rd and 5th, and
    // four misses (the none lines of cards 1 and 2, card 3's draws 2 and 3); card 2's stale 4th is
    // not counted.
    QCOMPARE(summary.lines, (std::array<int, 7>{0, 0, 1, 1, 0, 1, 4}));
    // 2 units × 550,400 + 2 units × 1,000, card 3's 2nd prize 10,000,000; card 2's stale 4th
    // prize on line C stays on the record and counts at draw 2's 9,800.
    QCOMPARE(summary.won, qint64(2 * 550400 + 2 * 1000 + 10000000 + 9800));
    QCOMPARE(summary.unknown, 0);
    QCOMPARE(allCardsSummaryText(summary),
             QStringLiteral(" 【全データ照合の結果】\n\n照合したカード：3枚\n"
                            "  １　等：0組\n  ２　等：1組\n  ３　等：1組\n  ４　等：0組\n"
                            "  ５　等：1組\n  ハズレ：4組\n"
                            "当選金額：11,112,600円\n抽選回のないカード：1枚"));
}

void TstMoney::allCardsCheckStopsAtDrawsNotHeld() {
    const QList<int> l = {1, 2, 3, 4, 5, 6};
    // Continuous over draws 2..6 with draws 1..3 in the history and draw 4 the latest held:
    // draw 4 is missing from the history, 5 and 6 are still to come. A card for draw 7 is not
    // judged at all.
    Store s(cardLine(1, 2, {l}, 1, 0, 4) + cardLine(2, 7, {l}), QByteArray());
    // 3 is the last draw in the history and 4 the latest held.
    const AllCardsCheck check = checkAllCards(s.store, smallDraws(), 3, 4, SmallPrizes);
    QCOMPARE(check.summary.cards, 1);
    QCOMPARE(check.summary.notInHistory, 1);
    // Draws 5 and 6 of card 1 plus card 2's draw 7.
    QCOMPARE(check.summary.notYetHeld, 3);
    QCOMPARE(check.results.size(), std::size_t(1));
    // Only draws 2 and 3 are judged, both misses; the slots for draws 4 to 6 stay 0.
    QCOMPARE(check.results[0].second, (std::array<qint64, ResultSlotCount>{6, 6, 0, 0, 0}));
    QVERIFY(allCardsSummaryText(check.summary)
                .endsWith(QStringLiteral(
                    "当選金額：0円\nまだ抽選されていない回：3回分\n当選番号が未登録の回：1回分")));
}

void TstMoney::allCardsCheckCountsPrizesNotOut() {
    // Against draw 3 (10 20 30 40 41 42 + 43), whose 3rd and 4th prizes have no figure yet.
    const QList<int> third = {1, 10, 20, 30, 40, 41};
    const QList<int> fourth = {1, 2, 10, 20, 30, 40};
    const QList<int> fifth = {1, 2, 3, 10, 20, 30};
    Store s(cardLine(1, 3, {third, fifth}) +
                // Continuous: both lines' prizes are still to come.
                cardLine(2, 3, {third, fourth}, 1) +
                // The 2nd prize of draw 2 had no winner: nothing to wait for.
                cardLine(3, 2, {{3, 12, 18, 35, 40, 41}}),
            QByteArray());
    const AllCardsCheck check = checkAllCards(s.store, smallDraws(), 3, 3, SmallPrizes);
    // Only card 1's fifth has a figure.
    QCOMPARE(check.summary.won, qint64(1000));
    // Card 1's third plus card 2's third and fourth; card 3's 2nd prize had no winners and so is
    // not counted.
    QCOMPARE(check.summary.unknown, 3);
    QVERIFY(allCardsSummaryText(check.summary)
                .endsWith(QStringLiteral("当選金額：1,000円（ほかに金額未発表の当選 3件）")));
}

void TstMoney::moneySumsHoldAtTheLargestValue() {
    const qint64 max = std::numeric_limits<qint64>::max();
    PrizeTable prizes;
    // One record for draw 1 whose 1st prize is the largest qint64, with every other field "0".
    prizes.setRecords(
        {{"1", "0", "1", QString::number(max), "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}});
    const DrawTable draws = smallDraws();
    const MoneyBasis basis(draws, 3, prizes);
    const QList<int> first = {1, 2, 3, 4, 5, 6};
    // Ten units of two 1st-prize lines, twice over.
    Store s(cardLine(1, 1, {first, first}, 0, 9) + cardLine(2, 1, {first, first}, 0, 9),
            resultLine(1, 1, {1, 1}) + resultLine(2, 1, {1, 1}));
    // Card 1 holds 20 first-prize wins, which would overflow; both the slot and the total stop at
    // max.
    const CardMoney money = kazuna::cardMoney(s.store.card(1), s.store.result(1), basis);
    QCOMPARE(money.slots[0].yen, max);
    QCOMPARE(money.total, max);

    PurchaseLedger ledger;
    // Over both cards won stays at max, and spent is 2 cards × 2 lines × 10 units × 200 = 8,000.
    ledger.build(s.store, basis);
    QCOMPARE(ledger.totals().won, max);
    QCOMPARE(ledger.totals().balance(), max - 2 * 4000);

    // The whole-store check must hold at max as well, and its text prints every digit with
    // separators.
    const AllCardsCheck check = checkAllCards(s.store, draws, 3, 3, prizes);
    QCOMPARE(check.summary.won, max);
    QVERIFY(allCardsSummaryText(check.summary)
                .endsWith(QStringLiteral("当選金額：9,223,372,036,854,775,807円")));
}

// Builds main with a non-GUI application object and runs every slot of TstMoney.
QTEST_GUILESS_MAIN(TstMoney)
#include "tst_money.moc"
