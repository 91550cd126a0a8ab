#include "core/common/safesave.h"
#include "core/purchases/cardstore.h"
#include "core/purchases/purchasebook.h"
#include "core/purchases/purchasefiles.h"

#include "filelines.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kazuna;
using namespace kazuna::test;

namespace {

const QList<int> LineA{3, 11, 15, 22, 37, 41};
const QList<int> LineB{1, 2, 3, 4, 5, 6};

} // namespace

class TstCardStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void readsFieldsByTheValueRule();
    void lineSort_data();
    void lineSort();
    void amount_data();
    void amount();
    void deletionMovesLaterCardsUp();
    void deletingTheOnlyCardRemovesBothFiles();
    void largeFilesAreReadWhole_data();
    void largeFilesAreReadWhole();
    void largeFilesAreWrittenAsTheyAreMade_data();
    void largeFilesAreWrittenAsTheyAreMade();
    void resultsAloneLeaveTheCardsFileInPlace();
    void resultsAndTally();
    void drawDate_data();
    void drawDate();
    void printNumbers_data();
    void printNumbers();
    void resultLooks_data();
    void resultLooks();
    void unreadableFileIsNeverReplaced();
    void importReplacesAllCards();
    void bookSavesAndTellsItsWindows();
    void bookKeepsResultsWhenTheCardsCannotBeSaved();

private:
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir->filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read(const QString& name) {
        QFile f(dir->filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString& name) { return QFile::exists(dir->filePath(name)); }
    CardStore loaded() {
        CardStore s;
        s.setFolder(dir->path());
        s.load();
        return s;
    }

    std::unique_ptr<QTemporaryDir> dir;
};

void TstCardStore::init() {
    dir = std::make_unique<QTemporaryDir>();
}

void TstCardStore::readsFieldsByTheValueRule() {
    // Quotes, blanks and a full-width digit; the last record has no line end.
    QByteArray odd = cardLine(1, 98, {LineA});
    odd.replace("1,2,98,", "\"1\" , 2 ,9\xEF\xBC\x98"
                           ",");
    odd.replace(",0,0,0\r\n", ",0, 0 ,0");
    write(CardFileName, cardLine(1, 97, {LineB}) + odd);
    write(ResultFileName, resultLine(1, 1, {6}));

    CardStore s = loaded();
    QCOMPARE(s.cardCount(), 2);
    QCOMPARE(s.currentIndex(), 2); // the newest card first
    QCOMPARE(s.card(2).field(PurchaseCard::Draw), 98);
    QCOMPARE(s.card(2).field(36), 0);
    QCOMPARE(s.card(2).line(1).numbers[5], 41);
    QVERIFY(s.result(1).checked());
    // A result the file did not supply reads as not checked.
    QVERIFY(!s.result(2).checked());
    QCOMPARE(s.result(2).code(1), 0);

    QVERIFY(s.saveCards());
    QCOMPARE(read(CardFileName), cardLine(1, 97, {LineB}) + cardLine(1, 98, {LineA}));
    QVERIFY(s.saveResults());
    QCOMPARE(read(ResultFileName), resultLine(1, 1, {6}) + ZeroResult);
}

void TstCardStore::lineSort_data() {
    QTest::addColumn<QList<int>>("entered");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("linesUsed");
    QTest::newRow("full line") << QList<int>{41, 3, 22, 15, 37, 11}
                               << QList<int>{3, 11, 15, 22, 37, 41} << 2;
    QTest::newRow("two numbers") << QList<int>{0, 5, 0, 10, 0, 0} << QList<int>{0, 0, 0, 0, 5, 10}
                                 << 1;
}

void TstCardStore::lineSort() {
    QFETCH(QList<int>, entered);
    QFETCH(QList<int>, stored);
    QFETCH(int, linesUsed);
    write(CardFileName, cardLine(1, 98, {LineA}) + cardLine(2, 99, {LineA, entered}));
    CardStore s = loaded();
    s.sortLines();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(s.card(2).line(2).numbers[i], stored[i]);
    // Cards keep their order.
    QCOMPARE(s.card(1).field(PurchaseCard::Draw), 98);
    QCOMPARE(s.card(2).linesUsed(), linesUsed);
}

void TstCardStore::amount_data() {
    QTest::addColumn<QList<QList<int>>>("lines");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("draws");
    QTest::addColumn<QString>("text");
    QTest::newRow("3 lines x 2 units x 3 draws")
        << QList<QList<int>>{LineA, LineB, LineA} << 1 << 2 << QStringLiteral("￥3,600.-");
    QTest::newRow("one line") << QList<QList<int>>{LineA} << 0 << 0 << QStringLiteral("￥200.-");
    // The last line with a first number counts, even past an empty one.
    QTest::newRow("A and C") << QList<QList<int>>{LineA, {0, 0, 0, 0, 0, 0}, LineB} << 0 << 0
                             << QStringLiteral("￥600.-");
    QTest::newRow("largest") << QList<QList<int>>{LineA, LineA, LineA, LineA, LineA} << 9 << 4
                             << QStringLiteral("￥50,000.-");
    QTest::newRow("no line") << QList<QList<int>>{} << 0 << 0 << QStringLiteral("￥0.-");
}

void TstCardStore::amount() {
    QFETCH(QList<QList<int>>, lines);
    QFETCH(int, units);
    QFETCH(int, draws);
    QFETCH(QString, text);
    write(CardFileName, cardLine(1, 98, lines, 1, units, draws));
    const CardStore s = loaded();
    QCOMPARE(amountText(s.current().amount()), text);
}

void TstCardStore::deletionMovesLaterCardsUp() {
    write(CardFileName,
          cardLine(1, 97, {LineA}) + cardLine(2, 98, {LineA}) + cardLine(3, 99, {LineB}));
    write(ResultFileName, resultLine(1, 1, {6}) + resultLine(2, 1, {5}) + resultLine(3, 1, {4}));
    CardStore s = loaded();
    s.setCurrentIndex(2);
    QVERIFY(s.removeCurrent());
    QCOMPARE(s.cardCount(), 2);
    QVERIFY(s.saveCards());
    QVERIFY(s.saveResults());
    // The moved card keeps its old number in field 1.
    QCOMPARE(read(CardFileName), cardLine(1, 97, {LineA}) + cardLine(3, 99, {LineB}));
    QCOMPARE(read(ResultFileName), resultLine(1, 1, {6}) + resultLine(3, 1, {4}));

    // The card being entered after the last stored one is not a stored card.
    s.setCurrentIndex(3);
    QVERIFY(!s.removeCurrent());
    QCOMPARE(s.cardCount(), 2);
}

void TstCardStore::deletingTheOnlyCardRemovesBothFiles() {
    write(CardFileName, cardLine(1, 97, {LineA}));
    write(ResultFileName, resultLine(1, 1, {6}));
    CardStore s = loaded();
    QVERIFY(s.removeCurrent());
    QCOMPARE(s.cardCount(), 0);
    QCOMPARE(s.save(), CardStore::Save::Saved);
    QVERIFY(!exists(CardFileName));
    QVERIFY(!exists(ResultFileName));
}

// A large file is read in two halves at once: the records must come out whole and in order, and
// damage in either half must be found, at its line.
void TstCardStore::largeFilesAreReadWhole_data() {
    QTest::addColumn<int>("damagedLine"); // 0: none
    QTest::newRow("clean") << 0;
    QTest::newRow("damage in the first half") << 100;
    QTest::newRow("damage in the second half") << 15000;
}

void TstCardStore::largeFilesAreReadWhole() {
    QFETCH(int, damagedLine);
    constexpr int Cards = 16000; // over a megabyte
    QByteArray cards;
    for (int i = 1; i <= Cards; ++i)
        cards += i == damagedLine ? QByteArray("1,2,x\r\n") : cardLine(i, i % 43 + 1, {LineA});
    QVERIFY(cards.size() > 1 << 20);
    write(CardFileName, cards);
    CardStore s;
    s.setFolder(dir->path());
    const CardStore::LoadReport report = s.load();
    if (damagedLine > 0) {
        QCOMPARE(report.cards.status, ReadStatus::Damaged);
        QCOMPARE(report.cards.line, damagedLine);
        QCOMPARE(s.cardCount(), damagedLine - 1);
        return;
    }
    QCOMPARE(report.cards.status, ReadStatus::Ok);
    QCOMPARE(s.cardCount(), Cards);
    for (int i : {1, Cards / 2, Cards / 2 + 1, Cards})
        QCOMPARE(s.card(i).field(PurchaseCard::Draw), i % 43 + 1);
}

// A save writes the files in pieces as it makes them, and compares them with the files on the
// way: a change anywhere (or none) in files of many pieces must come out as a whole-file save
// would.
void TstCardStore::largeFilesAreWrittenAsTheyAreMade_data() {
    QTest::addColumn<int>("changed"); // the card whose result changes; 0: none
    QTest::newRow("nothing changed") << 0;
    QTest::newRow("the first card") << 1;
    QTest::newRow("a card in the middle") << 1234;
    QTest::newRow("the last card") << 3000;
}

void TstCardStore::largeFilesAreWrittenAsTheyAreMade() {
    QFETCH(int, changed);
    QByteArray cards;
    QByteArray before;
    QByteArray after;
    for (int i = 1; i <= 3000; ++i) {
        cards += cardLine(i, 97 + i % 50, {LineA, LineB});
        const QByteArray line = resultLine(i, 1, {6, i % 7 == 0 ? 5 : 6});
        before += line;
        after += i == changed ? resultLine(i, 1, {3}) : line;
    }
    write(CardFileName, cards);
    write(ResultFileName, before);
    CardStore s = loaded();
    QVERIFY(s.saveResults());
    QVERIFY(!exists(QStringLiteral("backup")));
    if (changed > 0)
        s.setResultOf(changed, 1, {3, 0, 0, 0, 0});
    QVERIFY(s.saveResults());
    QCOMPARE(read(ResultFileName), after);
    QCOMPARE(read(CardFileName), cards);
    QCOMPARE(exists(QStringLiteral("backup")), changed > 0);
    // The stamps taken on the way are the files': the next save is not refused.
    s.setResultOf(1, 1, {4, 0, 0, 0, 0});
    QCOMPARE(s.save(), CardStore::Save::Saved);
    // Nor would a change made by another program pass unseen.
    write(ResultFileName, read(ResultFileName).replace("1,1,1,4,", "1,1,1,5,"));
    s.setResultOf(2, 1, {4, 0, 0, 0, 0});
    QCOMPARE(s.save(), CardStore::Save::ChangedOnDisk);
}

// Checking cards changes results only: the cards file is not rewritten, yet it is still checked
// for changes made elsewhere and backed up with the results, and a changed card is written.
void TstCardStore::resultsAloneLeaveTheCardsFileInPlace() {
    const QByteArray cards = cardLine(1, 97, {LineA}) + cardLine(2, 98, {LineB});
    write(CardFileName, cards);
    write(ResultFileName, resultLine(1, 1, {6}) + resultLine(2, 1, {5}));
    const auto inode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(dir->filePath(CardFileName)).constData(), &st) == 0
                   ? st.st_ino
                   : ino_t(0);
    };
    CardStore s = loaded();
    QVERIFY(s.saveResults());
    const ino_t before = inode();

    s.setResultOf(2, 1, {3, 0, 0, 0, 0});
    QVERIFY(s.saveResults());
    QCOMPARE(inode(), before);
    QCOMPARE(read(CardFileName), cards);
    QCOMPARE(read(ResultFileName), resultLine(1, 1, {6}) + resultLine(2, 1, {3}));
    const QList<BackupGeneration> backups =
        backupGenerations(dir->path(), {CardFileName, ResultFileName});
    QVERIFY(!backups.isEmpty());
    QCOMPARE(backups.first().files, (QStringList{CardFileName, ResultFileName}));
    // The backup of the file left in place is a copy of its own, not the live file.
    {
        QFile live(dir->filePath(CardFileName));
        QVERIFY(live.open(QIODevice::ReadWrite));
        live.write("9");
    }
    QFile backedUp(QDir(backups.first().folder).filePath(CardFileName));
    QVERIFY(backedUp.open(QIODevice::ReadOnly));
    QCOMPARE(backedUp.readAll(), cards);

    // Another program changed the cards (as above, in place, or as here, replaced): the results
    // are not written beside them.
    const QByteArray elsewhere = cardLine(1, 97, {LineB});
    write(CardFileName, elsewhere);
    s.setResultOf(2, 1, {4, 0, 0, 0, 0});
    QCOMPARE(s.save(), CardStore::Save::ChangedOnDisk);
    QCOMPARE(read(CardFileName), elsewhere);
    QCOMPARE(read(ResultFileName), resultLine(1, 1, {6}) + resultLine(2, 1, {3}));

    // A card changed in the store is written with the results.
    CardStore t = loaded();
    QVERIFY(t.saveResults());
    t.setCurrentIndex(1);
    PurchaseCard changed = t.card(1);
    changed.field(PurchaseCard::Draw) = 99;
    t.storeCard(changed);
    QVERIFY(t.saveCards());
    QVERIFY(read(CardFileName) != elsewhere);
    QCOMPARE(t.card(1).field(PurchaseCard::Draw), 99);
    QCOMPARE(loaded().card(1).field(PurchaseCard::Draw), 99);
}

void TstCardStore::resultsAndTally() {
    write(CardFileName, cardLine(1, 97, {LineA}) + cardLine(2, 98, {LineA}) +
                            cardLine(3, 99, {LineA}) + cardLine(4, 100, {LineA}));
    // Card 3 holds codes but is not checked: it does not count.
    write(ResultFileName, resultLine(1, 1, {6, 5}) + resultLine(2, 1, {5, 1, 6, 6, 3}) +
                              resultLine(3, 0, {1, 1}) + resultLine(4, 1, {0, 9}));
    CardStore s = loaded();
    const CardStore::Tally t = s.tally();
    QCOMPARE(t.prizes, (std::array<qint64, 5>{1, 0, 1, 0, 2}));
    QCOMPARE(t.noPrize, 3);

    s.setCurrentIndex(2);
    s.result(2).field(15) = 7;
    s.resetResult();
    QCOMPARE(s.result(2).toRecord().join(','), QStringLiteral("2,0,1,0,0,0,0,0,0,0,0,0,0,0,7"));
    s.setResult(1, {6, 0, 0, 0, 0});
    QCOMPARE(s.result(2).toRecord().join(','), QStringLiteral("2,1,1,6,0,0,0,0,0,0,0,0,0,0,0"));
}

void TstCardStore::drawDate_data() {
    QTest::addColumn<int>("draw");
    QTest::addColumn<QDate>("date");
    QTest::newRow("draw 1") << 1 << QDate(2000, 10, 5);
    QTest::newRow("draw 2") << 2 << QDate(2000, 10, 12);
    QTest::newRow("after the New Year break") << 14 << QDate(2001, 1, 4);
    QTest::newRow("first Monday draw") << 543 << QDate(2011, 4, 4);
    QTest::newRow("no draw given") << 0 << QDate();
}

void TstCardStore::drawDate() {
    QFETCH(int, draw);
    QFETCH(QDate, date);
    write(CardFileName, cardLine(1, draw, {LineA}));
    QCOMPARE(loaded().drawDate(), date);
}

void TstCardStore::printNumbers_data() {
    QTest::addColumn<QList<QList<int>>>("lines");
    QTest::addColumn<int>("linesUsed");
    QTest::addColumn<QStringList>("firstLine");
    QTest::addColumn<QStringList>("lastLine");
    const QStringList none{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("two lines") << QList<QList<int>>{{7, 11, 15, 22, 37, 41}, LineB} << 2
                               << QStringList{"07", "11", "15", "22", "37", "41"} << none;
    // The first empty place stops the numbers, even inside line A.
    QTest::newRow("gap in A") << QList<QList<int>>{{7, 11, 0, 22, 37, 41}} << 0
                              << QStringList{"07", "11", "0", "0", "0", "0"} << none;
    QTest::newRow("all five") << QList<QList<int>>{LineA, LineA, LineA, LineA, LineB} << 5
                              << QStringList{"03", "11", "15", "22", "37", "41"}
                              << QStringList{"01", "02", "03", "04", "05", "06"};
}

void TstCardStore::printNumbers() {
    QFETCH(QList<QList<int>>, lines);
    QFETCH(int, linesUsed);
    QFETCH(QStringList, firstLine);
    QFETCH(QStringList, lastLine);
    write(CardFileName, cardLine(1, 98, lines));
    const PrintNumbers p = kazuna::printNumbers(loaded().card(1));
    QCOMPARE(p.linesUsed, linesUsed);
    QCOMPARE(QStringList(p.text[0].begin(), p.text[0].end()), firstLine);
    QCOMPARE(QStringList(p.text[4].begin(), p.text[4].end()), lastLine);
}

void TstCardStore::resultLooks_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");
    using C = ResultLook::Colour;
    QTest::newRow("0") << 0 << QStringLiteral("未照会") << int(C::Grey);
    QTest::newRow("1") << 1 << QStringLiteral("１　等") << int(C::Red);
    QTest::newRow("5") << 5 << QStringLiteral("５　等") << int(C::Red);
    QTest::newRow("6") << 6 << QStringLiteral("ハズレ") << int(C::ButtonText);
    QTest::newRow("damaged") << 9 << QStringLiteral("---") << int(C::ButtonText);
}

void TstCardStore::resultLooks() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, colour);
    QCOMPARE(resultLook(code).text, text);
    QCOMPARE(int(resultLook(code).colour), colour);
}

void TstCardStore::unreadableFileIsNeverReplaced() {
    const QByteArray binary("\x01\x02garbage\x00\x7f", 12);
    write(CardFileName, binary);
    write(ResultFileName, resultLine(1, 1, {6}));
    CardStore s;
    s.setFolder(dir->path());
    const CardStore::LoadReport report = s.load();
    QCOMPARE(report.cards.status, ReadStatus::NotText);
    QVERIFY(report.cards.kept);
    QVERIFY(!report.results.kept);
    QCOMPARE(s.cardCount(), 0);

    PurchaseCard c;
    c.setLine(1, CardLine{{1, 2, 3, 4, 5, 6}});
    s.storeCard(c);
    QCOMPARE(s.cardCount(), 1);
    QVERIFY(!s.saveCards());
    QVERIFY(s.removeCurrent()); // the last card goes: the kept file stays
    QCOMPARE(read(CardFileName), binary);
    // The results belong to the cards that could not be read: they stay too.
    QVERIFY(!s.saveResults());
    QCOMPARE(read(ResultFileName), resultLine(1, 1, {6}));
}

void TstCardStore::importReplacesAllCards() {
    write(CardFileName,
          cardLine(1, 97, {LineA}) + cardLine(2, 98, {LineA}) + cardLine(3, 99, {LineA}));
    write(ResultFileName, resultLine(1, 1, {6}) + resultLine(2, 1, {5}));
    write(CardImportFileName, cardLine(1, 120, {LineB}));
    const ImportOutcome outcome = importCardFile(dir->path());
    QCOMPARE(outcome.kind, ImportOutcome::Imported);
    QVERIFY(!exists(CardImportFileName));
    QCOMPARE(read(CardFileName), cardLine(1, 120, {LineB}));
    QCOMPARE(read(ResultFileName), resultLine(1, 1, {6}) + resultLine(2, 1, {5}));

    // Results stay attached by position.
    CardStore s = loaded();
    QCOMPARE(s.cardCount(), 1);
    QCOMPARE(s.current().field(PurchaseCard::Draw), 120);
    QCOMPARE(s.currentResult().code(1), 6);
}

void TstCardStore::bookSavesAndTellsItsWindows() {
    write(CardFileName, cardLine(1, 97, {LineA}) + cardLine(2, 98, {LineA}));
    write(ResultFileName, resultLine(1, 1, {6}) + resultLine(2, 1, {5}));
    PurchaseBook book;
    book.setFolder(dir->path());
    QSignalSpy cards(&book, &PurchaseBook::cardsChanged);
    QSignalSpy results(&book, &PurchaseBook::resultsChanged);
    QSignalSpy current(&book, &PurchaseBook::currentChanged);
    book.load();
    QCOMPARE(book.cardCount(), 2);
    QCOMPARE(book.currentIndex(), 2);
    QCOMPARE(cards.count(), 1);
    QCOMPARE(results.count(), 1);

    book.setCurrentIndex(1);
    book.setCurrentIndex(1);
    QCOMPARE(current.count(), 2); // the load, then one move

    // A corrected card is saved with its lines in order and its results cleared; the other
    // card's results stay.
    PurchaseCard c = book.currentCard();
    c.setLine(1, CardLine{{41, 3, 37, 11, 22, 15}});
    book.storeCard(c);
    const PurchaseBook::Written written = book.saveCurrentCard();
    QVERIFY(written.cards && written.results);
    QCOMPARE(read(CardFileName), cardLine(1, 97, {LineA}) + cardLine(2, 98, {LineA}));
    QCOMPARE(read(ResultFileName), resultLine(1, 0, {}) + resultLine(2, 1, {5}));
    QCOMPARE(cards.count(), 3);

    // The check's ranks are held until saved.
    book.setCurrentResult({2, 6, 0, 0, 0});
    QCOMPARE(results.count(), 3);
    QCOMPARE(read(ResultFileName), resultLine(1, 0, {}) + resultLine(2, 1, {5}));
    QVERIFY(book.saveResults());
    QCOMPARE(read(ResultFileName), resultLine(1, 1, {2, 6}) + resultLine(2, 1, {5}));
    QCOMPARE(book.tally().prizes[1], 1);

    PurchaseBook::Written removed;
    QVERIFY(book.removeCurrentCard(&removed));
    QVERIFY(removed.cards && removed.results);
    QCOMPARE(read(CardFileName), cardLine(2, 98, {LineA}));
    QCOMPARE(read(ResultFileName), resultLine(2, 1, {5}));
}

void TstCardStore::bookKeepsResultsWhenTheCardsCannotBeSaved() {
    write(CardFileName, cardLine(1, 97, {LineA}));
    write(ResultFileName, resultLine(1, 1, {6}));
    PurchaseBook book;
    book.setFolder(dir->path());
    book.load();
    // A folder now stands where the cards file was: neither file is written, cards and results
    // go together or not at all.
    QFile::remove(dir->filePath(CardFileName));
    QVERIFY(QDir(dir->path()).mkdir(CardFileName));
    book.storeCard(book.currentCard());
    const PurchaseBook::Written written = book.saveCurrentCard();
    QVERIFY(!written.cards);
    QVERIFY(!written.results);
    QCOMPARE(book.lastSave(), CardStore::Save::ChangedOnDisk);
    // Results written now would belong to cards that are not on disk.
    QCOMPARE(read(ResultFileName), resultLine(1, 1, {6}));
    QVERIFY(book.currentResult().checked());
}

QTEST_GUILESS_MAIN(TstCardStore)
#include "tst_cardstore.moc"
