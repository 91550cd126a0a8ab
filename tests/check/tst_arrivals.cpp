#include "core/check/arrivals.h"
#include "core/check/claims.h"
#include "core/check/purchaseledger.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "core/purchases/purchasefiles.h"
#include "filelines.h"
#include "testfiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {

// Draw 3 of the plain history: 4 11 19 25 37 41, bonus 8.
const QList<int> SecondPrize{4, 8, 11, 19, 25, 37}; // five and the bonus
const QList<int> FifthPrize{1, 2, 3, 4, 11, 19};    // three
const QList<int> NoPrize{1, 2, 3, 5, 6, 7};
const QList<int> FirstPrize{4, 11, 19, 25, 37, 41};

// A folder whose history ends at draw 2, with three cards: card 1 on draw 3 (a 2nd prize, a 5th
// and a miss there), card 2 on draws 2..3 with two units (a 1st prize on draw 3, whose amount is
// not out yet), card 3 on draw 1 only.
struct Folder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    Folder() {
        writeAll(path(DrawFileName), plainDraws(1, 2));
        writeAll(path(CardFileName), cardLine(1, 3, {SecondPrize, FifthPrize, NoPrize}) +
                                         cardLine(2, 2, {FirstPrize}, 1, 1, 1) +
                                         cardLine(3, 1, {FirstPrize}));
        writeAll(path(ResultFileName), ZeroResult + ZeroResult + ZeroResult);
    }
    // Draw 3 comes in with its prizes: no 1st prize figure yet.
    void drawThreeArrives() {
        writeAll(path(DrawFileName), plainDraws(1, 3));
        writeAll(path(PrizeFileName),
                 prizeLine(1, {}, {}) + prizeLine(2, {}, {}) +
                     prizeLine(3, {0, 1, 10, 100, 1000}, {0, 10000000, 500000, 9000, 1000}));
    }
};

} // namespace

class TstArrivals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newWinsAreToldOnce();
    void marksFollowTheCardNotItsPosition();
    void damagedWinsFileIsKept();
    void keysAfterAChangeAreTheKeysFromScratch_data();
    void removingACardFollowsAsARebuildWould_data();
    void removingACardFollowsAsARebuildWould();
    void keysAfterAChangeAreTheKeysFromScratch();
};

void TstArrivals::newWinsAreToldOnce() {
    Folder f;
    DrawHistory history(f.dir.path());
    history.reload();
    PurchaseBook book;
    book.setFolder(f.dir.path());
    QSignalSpy arrived(&history, &DrawHistory::drawsArrived);

    f.drawThreeArrives();
    history.refresh();
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(arrived[0], (QVariantList{3, 3}));

    const ArrivalOutcome first = checkArrivals(book, history, 3, 3, false);
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QCOMPARE(arrivalSummaryText(first.check),
             QStringLiteral("【第3回の当選】\n\n第3回\n"
                            "  カード1 A 2等 10,000,000円\n"
                            "  カード1 B 5等 1,000円\n"
                            "  カード2 A 1等 未発表\n\n"
                            "当選金額の合計：10,001,000円（ほかに金額未発表の当選 1件）\n"
                            "当選しなかった組：1組"));
    QCOMPARE(arrivedWinText(first.check.wins[0]),
             QStringLiteral("第3回 カード1 A 2等 10,000,000円"));
    const WinNotice notice = winNotice(first.check);
    QCOMPARE(notice.title, QStringLiteral("ロト6 第3回 1等に当選しました"));
    QCOMPARE(notice.body, QStringLiteral("第3回 カード2 A 1等 未発表\nほか2件\n"
                                         "当選金額の合計：10,001,000円（ほかに金額未発表 1件）"));
    // Stored as the winning check stores them: card 2's second draw holds the 1st prize.
    QCOMPARE(readAll(f.path(ResultFileName)),
             resultLine(1, 1, {2, 5, 6}) + resultLine(2, 1, {3, 1}) + ZeroResult);
    QCOMPARE(book.wins().unseenCount(), 2);

    // Read afresh, as the next run would: nothing is told twice.
    PurchaseBook again;
    again.setFolder(f.dir.path());
    const ArrivalOutcome second = checkArrivals(again, history, 3, 3, true);
    QVERIFY(!second.check.anyNew());
    QCOMPARE(second.check.toldBefore, 3);
    QCOMPARE(arrivalSummaryText(second.check),
             QStringLiteral("第3回：新しい当選はありません（照合 4組）"));
    QVERIFY(winNotice(second.check).title.isEmpty());
    QCOMPARE(again.wins().unseenCount(), 2);
    QVERIFY(again.markWinsSeen());
    PurchaseBook third;
    third.setFolder(f.dir.path());
    third.load();
    QCOMPARE(third.wins().unseenCount(), 0);
}

void TstArrivals::marksFollowTheCardNotItsPosition() {
    Folder f;
    f.drawThreeArrives();
    DrawHistory history(f.dir.path());
    history.reload();
    PurchaseBook book;
    book.setFolder(f.dir.path());
    QVERIFY(checkArrivals(book, history, 3, 3, true).check.anyNew());
    const QString keyOfCard2 = cardKeys(book.store())[2];
    QVERIFY(book.setClaimed(3, keyOfCard2, QDate(2026, 10, 1)));

    // Card 1 goes: card 2 moves up, its marks stay with it.
    book.setCurrentIndex(1);
    QVERIFY(book.removeCurrentCard(nullptr));
    QCOMPARE(cardKeys(book.store())[1], keyOfCard2);
    PurchaseBook reread;
    reread.setFolder(f.dir.path());
    const ArrivalOutcome after = checkArrivals(reread, history, 3, 3, true);
    QVERIFY(!after.check.anyNew());
    QCOMPARE(reread.wins().find(3, keyOfCard2)->claimed, QDate(2026, 10, 1));

    // Taken back.
    QVERIFY(reread.setClaimed(3, keyOfCard2, QDate()));
    QVERIFY(readAll(f.path(WinFileName)).contains(QByteArray(keyOfCard2.toLatin1() + ",1,\r\n")));
}

void TstArrivals::damagedWinsFileIsKept() {
    Folder f;
    f.drawThreeArrives();
    const QByteArray damaged = "3,0123456789abcdef,1,\r\n3,not a key,0,\r\n";
    writeAll(f.path(WinFileName), damaged);
    DrawHistory history(f.dir.path());
    history.reload();
    PurchaseBook book;
    book.setFolder(f.dir.path());
    const CardStore::LoadReport report = book.load();
    QCOMPARE(report.wins.status, ReadStatus::Damaged);
    QCOMPARE(report.wins.line, 2);
    // The results are still stored; the wins file is left as it was, and a claim is refused.
    const ArrivalOutcome outcome = checkArrivals(book, history, 3, 3, false);
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    QCOMPARE(readAll(f.path(ResultFileName)).left(resultLine(1, 1, {2, 5, 6}).size()),
             resultLine(1, 1, {2, 5, 6}));
    QVERIFY(!book.setClaimed(3, cardKeys(book.store())[1], QDate(2026, 10, 1)));
    QCOMPARE(readAll(f.path(WinFileName)), damaged);
}

namespace {
// Card `n` of a store in memory; cards with the same `n` are identical.
PurchaseCard cardOf(int n) {
    PurchaseCard c;
    c.field(PurchaseCard::Number + 1) = n;
    return c;
}
} // namespace

// The keys are kept between calls and renumbered only around a small change: whatever the change,
// they must be the keys the cards would get from scratch.
void TstArrivals::keysAfterAChangeAreTheKeysFromScratch_data() {
    QTest::addColumn<QString>("change");
    for (const char* change :
         {"delete first", "delete first twin", "delete second twin", "delete last", "append twin",
          "append new", "make a twin", "break a twin", "delete many"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TstArrivals::keysAfterAChangeAreTheKeysFromScratch() {
    QFETCH(QString, change);
    // Cards 1..12 with 5 three times (places 3, 6, 9) and 7 twice (places 7, 11).
    CardStore store;
    for (int n : {1, 2, 5, 3, 4, 5, 7, 8, 5, 10, 7, 12})
        store.append(cardOf(n));
    const std::vector<QString> before = cardKeys(store);
    QCOMPARE(before[6], before[3] + QStringLiteral("-2"));
    QCOMPARE(before[9], before[3] + QStringLiteral("-3"));

    const auto remove = [&store](int index) {
        store.setCurrentIndex(index);
        QVERIFY(store.removeCurrent());
    };
    if (change == u"delete first")
        remove(1);
    else if (change == u"delete first twin")
        remove(3);
    else if (change == u"delete second twin")
        remove(6);
    else if (change == u"delete last")
        remove(12);
    else if (change == u"append twin")
        store.append(cardOf(7));
    else if (change == u"append new")
        store.append(cardOf(99));
    else if (change == u"make a twin")
        store.card(2) = cardOf(7);
    else if (change == u"break a twin")
        store.card(3) = cardOf(98);
    else
        for (int i = 0; i < 10; ++i)
            remove(1);
    const std::vector<QString> kept = cardKeys(store);

    // From scratch: the cache last saw no cards at all.
    const CardStore none;
    cardKeys(none);
    const CardStore copy = store;
    QCOMPARE(cardKeys(copy), kept);
    if (change == u"delete first twin") {
        // The second and third copies move up one place and become the first and second.
        QCOMPARE(kept[5], before[3]);
        QCOMPARE(kept[8], before[6]);
    }
}

// The main window's wins and an open ledger follow a deleted card by dropping it rather than
// pricing every card again; identical cards are numbered anew, so their marks move with the keys.
void TstArrivals::removingACardFollowsAsARebuildWould_data() {
    QTest::addColumn<int>("card");
    QTest::newRow("the first of three identical cards") << 1;
    QTest::newRow("a card without wins") << 2;
    QTest::newRow("the collected copy") << 3;
    QTest::newRow("a continuous card") << 4;
    QTest::newRow("the last copy") << 5;
}

void TstArrivals::removingACardFollowsAsARebuildWould() {
    QFETCH(int, card);
    Folder f;
    f.drawThreeArrives();
    const QList<QList<int>> twin{SecondPrize, FifthPrize};
    const QList<QList<int>> miss{{1, 2, 3, 5, 6, 7}};
    writeAll(f.path(CardFileName),
             cardLine(1, 3, twin) + cardLine(2, 3, miss) + cardLine(3, 3, twin) +
                 cardLine(4, 2, {FirstPrize}, 1, 1, 1) + cardLine(5, 3, twin));
    writeAll(f.path(ResultFileName),
             ZeroResult + ZeroResult + ZeroResult + ZeroResult + ZeroResult);
    DrawHistory history(f.dir.path());
    history.reload();
    PurchaseBook book;
    book.setFolder(f.dir.path());
    QVERIFY(checkArrivals(book, history, 2, 3, true).check.anyNew());
    // The second copy's win was collected.
    QVERIFY(book.setClaimed(3, cardKeys(book.store())[3], QDate(2026, 10, 1)));

    const CardStore& store = book.store();
    const MoneyBasis basis(history);
    const QDate today(2026, 10, 2);
    std::vector<CardWin> wins = storedWins(store, cardKeys(store), basis);
    PurchaseLedger ledger;
    ledger.build(store, basis, today);
    book.setCurrentIndex(card);
    QVERIFY(book.removeCurrentCard(nullptr));
    dropCardWins(wins, card, store, cardKeys(store), basis);
    const bool othersChanged = ledger.removeCard(card, store, basis, today);

    const std::vector<CardWin> fresh = storedWins(store, cardKeys(store), basis);
    QVERIFY(wins == fresh);
    PurchaseLedger rebuilt;
    rebuilt.build(store, basis, today);
    QVERIFY(ledger.rows() == rebuilt.rows());
    QVERIFY(ledger.totals() == rebuilt.totals());
    QVERIFY(ledger.years() == rebuilt.years());
    // Removing the first copy hands its key, and so the collected mark, to the next copies.
    QCOMPARE(othersChanged, card == 1 || card == 3);
}

QTEST_GUILESS_MAIN(TstArrivals)
#include "tst_arrivals.moc"
