/*
 * Tests the purchase-history window (PurchaseCardWindow) and its amount-details window
 * (AmountDetailsWindow), using a fresh TestEnv that supplies a fake clock, a fake message box and
 * a folder for data files. Each test first writes the files it needs: MyData.txt holds the cards,
 * MyData2.txt their check results, OldData.dat the past draws and HitData2.dat the prizes. It then
 * opens the window, fills in lists and clicks buttons, and compares file bytes, label texts and
 * control states. A box the code will show must be queued with expect() before the action that
 * shows it. cleanup then checks that every queued box was shown.
 */
#include "findcontrol.h"
#include "gui/purchases/amountdetailswindow.h"
#include "gui/purchases/lockablecombobox.h"
#include "gui/purchases/purchasecardwindow.h"
#include "testenv.h"

#include "filelines.h"
#include <QCheckBox>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kazuna;
using namespace kazuna::test;

namespace {

using Lines = QList<QList<int>>;

// A complete line of six different numbers in ascending order, used as the ordinary valid line.
// Draw 1 in detailsShowTheMoneyWon shares four of these numbers with it.
const QList<int> A{3, 11, 15, 22, 37, 41};
// A second complete ascending line. enterLine uses the values as list positions, so a stored B
// reads back as "01".."06", and Combo2 position 5 shows "06".
const QList<int> B{1, 2, 3, 4, 5, 6};
// All positions 0, which is the "00" entry of each number list. A line like this counts as empty:
// storedCardLocksItsLines uses it for line B, and that line is then disabled.
const QList<int> Empty{0, 0, 0, 0, 0, 0};
// Text of the confirmation box shown before a card is saved. Answering Yes saves the card;
// answering No leaves the card and the files as they were.
const QString Question = QStringLiteral("データを登録しますか？");
// Expected text for the delete confirmation. The full box text, checked in
// deletingTheLastOfThreeCards, begins with this string.
const QString DeleteQuestion = QStringLiteral("選択したカードを削除します");

} // namespace

// QtTest runs each private slot as a test, calling init before it and cleanup after it. A slot
// ending in _data supplies rows to the test of the same name, which reads them with QFETCH.
class TstMyData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets its own environment, so files, the fake clock and queued boxes never carry
    // over from the previous test.
    void init() { env = std::make_unique<TestEnv>(); }
    // A failed check returns from the test early, possibly with queued boxes still unshown, so the
    // box check runs only for tests that passed.
    void cleanup() {
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        // Drops the environment here, so the next init starts from nothing.
        env.reset();
    }

    // Tests of the purchase window: loading, registering, input checks, correcting, deleting,
    // paging and the amount.
    void emptyFolderStartsOnANewCard();
    void newCardNamesTheComingDraw_data();
    void newCardNamesTheComingDraw();
    void yearListReachesTheComingYear();
    void loadShowsTheNewestCard();
    void registeringAFirstCard();
    void registrationChecks_data();
    void registrationChecks();
    void secondClickDuringTheCheckIsIgnored();
    void answeringNoKeepsTheCardFile();
    void correctingResetsTheResults();
    void correctionKeepsTheStoredYear_data();
    void correctionKeepsTheStoredYear();
    void drawNumberTakesDigitsOnly_data();
    void drawNumberTakesDigitsOnly();
    void storedCardLocksItsLines();
    void deletingTheLastOfThreeCards();
    void deletingTheMiddleOfThreeCards();
    void deletingTheOnlyCard();
    void noDeletingWhileResultsAreUnreadable();
    void pagingStopsAtBothEnds();
    void continuousPurchaseHidesLinesBtoE();
    void amountFollowsTheStoredCard();
    void failedWriteKeepsTheFiles();
    void unreadableFileIsReportedAndKept();
    void checkResultsAreStored();

    // Tests of the amount-details window, whether opened from the purchase window or on its own.
    void detailsForTwoLines();
    void detailsForAContinuousPurchase();
    void detailsTallyAndPaging();
    void detailsShowTheMoneyWon_data();
    void detailsShowTheMoneyWon();
    void detailsOpenedFirstShowTheNewestCard();

private:
    // Opening the window loads MyData.txt and MyData2.txt, so each test writes its files before
    // calling this. The window starts hidden (see emptyFolderStartsOnANewCard).
    PurchaseCardWindow* open() { return env->windows().get<PurchaseCardWindow>(); }
    // k is the line, 1 to 5 for A to E; continuousPurchaseHidesLinesBtoE addresses lines B to E as
    // k 2..5. The values are list positions, where 0 is the blank "00" entry. numbers must hold at
    // least six entries.
    void enterLine(PurchaseCardWindow* w, int k, const QList<int>& numbers) {
        // Setting the list position directly stands in for the user picking an entry; no key or
        // mouse events are sent.
        for (int i = 0; i < 6; ++i)
            cardList<LockableComboBox>(w, k, i)->setCurrentIndex(numbers[i]);
    }
    // Returns the text of a QLabel with this name, or otherwise of a QLineEdit with it.
    QString text(QWidget* w, const QString& name) {
        if (auto* l = w->findChild<QLabel*>(name))
            return l->text();
        // When neither control exists, findChild returns null here.
        return w->findChild<QLineEdit*>(name)->text();
    }
    // Controls by state: CmdAdd, ComChg, ComDel visible; ComMoney enabled; Check1 enabled;
    // entries locked.
    QString state(PurchaseCardWindow* w) {
        // Puts the state into one string so that a single QCOMPARE checks it all. For example, a
        // stored card with nothing being corrected gives "chg money locked", and a new card gives
        // "add check editable".
        QString s;
        // isVisibleTo(w) is used instead of isVisible because most tests never show the window,
        // and isVisible would then be false for every child.
        s += ctl<QPushButton>(w, "CmdAdd")->isVisibleTo(w) ? "add " : "";
        s += ctl<QPushButton>(w, "ComChg")->isVisibleTo(w) ? "chg " : "";
        s += ctl<QPushButton>(w, "ComDel")->isVisibleTo(w) ? "del " : "";
        s += ctl<QPushButton>(w, "ComMoney")->isEnabled() ? "money " : "";
        s += ctl<QCheckBox>(w, "Check1")->isEnabled() ? "check " : "";
        // Only the first list of line A is read; it stands for the locking of the whole card.
        s += ctl<LockableComboBox>(w, "Combo1", 0)->isLocked() ? "locked" : "editable";
        return s;
    }

    // Created in init and released in cleanup, so it is valid only while a test runs.
    std::unique_ptr<TestEnv> env;
};

// With no data files, the window opens on an unsaved new card and creates no file of its own.
void TstMyData::emptyFolderStartsOnANewCard() {
    PurchaseCardWindow* w = open();
    // Loading the window does not show it; the windows registry only creates it.
    QVERIFY(!w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("購入履歴"));
    QCOMPARE(ctl<QLabel>(w, "Card", 0)->text(), QStringLiteral("No.　新規登録"));
    QCOMPARE(ctl<QLabel>(w, "Card", 1)->text(), QStringLiteral("（登録件数：　0　）"));
    // A new card can be registered and continued, and its lists can be edited. There is nothing to
    // correct, delete or tally yet.
    QCOMPARE(state(w), QStringLiteral("add check editable"));
    QVERIFY(!ctl<QPushButton>(w, "PrintMyData")->isEnabled());
    // The amount starts at zero with no yen sign. A stored card shows the sign instead, for
    // example "￥800.-".
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), QStringLiteral("0.-"));
    QCOMPARE(ctl<QLabel>(w, "Label2")->text(), QStringLiteral("回"));
    QVERIFY(!ctl<QFrame>(w, "Shape1")->isVisibleTo(w));
    QVERIFY(!ctl<QLabel>(w, "Label3")->isVisibleTo(w));
    QVERIFY(!ctl<LockableComboBox>(w, "Combo3", 1)->isVisibleTo(w));
    // A new card is dated today (the fake clock: 2002-08-22).
    QCOMPARE(ctl<LockableComboBox>(w, "Combo7", 0)->currentText(), QStringLiteral("2002"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo7", 1)->currentText(), QStringLiteral("08"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo7", 2)->currentText(), QStringLiteral("22"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo1", 0)->count(), 44);
    QCOMPARE(ctl<LockableComboBox>(w, "Combo1", 0)->currentText(), QStringLiteral("00"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo6", 5)->itemText(43), QStringLiteral("43"));
    // Combo3 position 0 is the units list, with 10 entries. amountFollowsTheStoredCard selects its
    // last entry, position 9.
    QCOMPARE(ctl<LockableComboBox>(w, "Combo3", 0)->count(), 10);
    // Combo3 position 1 is the draw-count list for continuous purchase, with 5 entries. Position i
    // means i+1 draws: from draw 45, position 2 ends at draw 47.
    QCOMPARE(ctl<LockableComboBox>(w, "Combo3", 1)->count(), 5);
    // Opening alone writes nothing; a card file appears only when a card is registered.
    QVERIFY(!env->exists(QStringLiteral("MyData.txt")));
    // The window is registered under the name "MyData", and the details window under "MyData2".
    QCOMPARE(env->windows().window(QStringLiteral("MyData")), w);
}

// Each row gives the clock's date, the number of draws already in OldData.dat, and the draw number
// the new card should propose.
void TstMyData::newCardNamesTheComingDraw_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("held"); // draws in the history
    QTest::addColumn<QString>("draw");
    // Draw 98 was held on 2002-08-22.
    QTest::newRow("draw day, draw not in yet") << QDate(2002, 8, 22) << 97 << "98";
    // On the draw day, once draw 98's results are in the history, the proposal moves on to 99.
    QTest::newRow("draw day, its results in") << QDate(2002, 8, 22) << 98 << "99";
    // With no history at all, the proposal still follows from the date alone: the day after draw
    // 98 gives 99.
    QTest::newRow("the day after, history behind") << QDate(2002, 8, 23) << 0 << "99";
}

// Also checks that the proposed draw is only a default: the typed value 45 is what gets stored.
void TstMyData::newCardNamesTheComingDraw() {
    QFETCH(QDate, today);
    QFETCH(int, held);
    QFETCH(QString, draw);
    // The date must be set before open(), because the window computes the proposal while it loads.
    env->fakes.clock->date = today;
    // Writes OldData.dat only when held is positive; with held 0 the file is absent.
    if (held > 0)
        env->writeFile(QStringLiteral("OldData.dat"), plainDraws(1, held));
    PurchaseCardWindow* w = open();
    // Text1 is filled in when the window loads, before the user types anything.
    QCOMPARE(ctl<QLineEdit>(w, "Text1", 0)->text(), draw);
    // Another draw can be typed over it.
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("45"));
    enterLine(w, 1, A);
    env->fakes.messageBox->expect(Question, MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // The card is numbered 1 in the book after a Yes answer.
    QCOMPARE(env->program().purchases().card(1).field(PurchaseCard::Draw), 45);
}

// The year list runs from 2000 to the year after the clock's date.
void TstMyData::yearListReachesTheComingYear() {
    env->fakes.clock->date = QDate(2025, 3, 1);
    PurchaseCardWindow* w = open();
    // The first entry is 2000. The stored year is a list position counted from this entry, so 2025
    // is stored as 25.
    QCOMPARE(ctl<LockableComboBox>(w, "Combo7", 0)->itemText(0), QStringLiteral("2000"));
    // The last entry is the clock's year plus one: 2025 gives 2026.
    QCOMPARE(ctl<LockableComboBox>(w, "Combo7", 0)
                 ->itemText(ctl<LockableComboBox>(w, "Combo7", 0)->count() - 1),
             QStringLiteral("2026"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo7", 0)->currentText(), QStringLiteral("2025"));

    // A four-digit draw number is accepted as typed.
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("1970"));
    enterLine(w, 1, A);
    env->fakes.messageBox->expect(Question, MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // Stored as the year minus 2000.
    QVERIFY(env->readFile(QStringLiteral("MyData.txt")).startsWith("1,25,1970,2,0,3,11,"));
}

// Loading two cards shows the last one, with everything locked until ComChg is clicked.
void TstMyData::loadShowsTheNewestCard() {
    // Card 2 has lines A and B. Its extra arguments give 2 units and 1 draw, as shown.units() and
    // shown.draws() confirm below.
    env->writeFile(QStringLiteral("MyData.txt"),
                   cardLine(1, 97, {A}) + cardLine(2, 98, {A, B}, 0, 1, 0));
    PurchaseCardWindow* w = open();
    // The count comes from the lines in MyData.txt.
    QCOMPARE(env->program().purchases().cardCount(), 2);
    QCOMPARE(ctl<QLabel>(w, "Card", 0)->text(), QStringLiteral("No.　2"));
    QCOMPARE(ctl<QLabel>(w, "Card", 1)->text(), QStringLiteral("（登録件数：　2　）"));
    // A stored card can be corrected or looked at in the details window. The add button and the
    // continuation check box are not offered.
    QCOMPARE(state(w), QStringLiteral("chg money locked"));
    QCOMPARE(ctl<QLineEdit>(w, "Text1", 0)->text(), QStringLiteral("98"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo2", 5)->currentText(), QStringLiteral("06"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo7", 0)->currentText(), QStringLiteral("2002"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo7", 1)->currentText(), QStringLiteral("08"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo7", 2)->currentText(), QStringLiteral("22"));
    QCOMPARE(ctl<QLabel>(w, "LuckyDay")->text(), QStringLiteral(", 2002/08/22 "));
    // 2 lines × 2 units × 1 draw × ￥200 = ￥800. The same price, ￥200 per line, unit and draw, fits
    // the other amounts in these tests.
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), QStringLiteral("￥800.-"));
    const PurchaseCard& shown = env->program().purchases().currentCard();
    QCOMPARE(shown.linesUsed(), 2);
    QCOMPARE(shown.units(), 2);
    QCOMPARE(shown.draws(), 1);
    QCOMPARE(shown.field(PurchaseCard::Draw), 98);
}

// A first card is saved with its line numbers sorted. The date is stored as list positions, and
// the matching results line is started.
void TstMyData::registeringAFirstCard() {
    PurchaseCardWindow* w = open();
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("98"));
    // Entered out of order on purpose; the stored line reads 3,11,15,22,37,41.
    enterLine(w, 1, {41, 3, 22, 15, 37, 11});
    enterLine(w, 2, {0, 10, 0, 5, 0, 0}); // an unfinished line B is stored as it is
    env->fakes.messageBox->expect(Question, MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();

    // Fields: card 1, year position 2 (2002), draw 98, then 7 and 21, which are the positions of
    // month 8 and day 22 in lists that start at 1. Then come line A sorted and line B sorted, with
    // its zeros first. All remaining fields are 0.
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")),
             "1,2,98,7,21,3,11,15,22,37,41,0,0,0,0,5,10" + QByteArray(",0").repeated(21) + "\r\n");
    // Registering writes a starting results line for the new card to MyData2.txt.
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), ZeroResult);
    QCOMPARE(ctl<QLabel>(w, "Card", 1)->text(), QStringLiteral("（登録件数：　1　）"));
    // After registering, the window keeps the new-card heading even though the card counter shows
    // 1.
    QCOMPARE(ctl<QLabel>(w, "Card", 0)->text(),
             QStringLiteral("No.　新規登録")); // until the user pages
    // The saved card is locked at once, the same as when a stored card is loaded.
    QCOMPARE(state(w), QStringLiteral("chg money locked"));
    // The card shows as stored: sorted, and line B no longer counts.
    QCOMPARE(ctl<LockableComboBox>(w, "Combo1", 0)->currentText(), QStringLiteral("03"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo1", 5)->currentText(), QStringLiteral("41"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo2", 4)->currentText(), QStringLiteral("05"));
    // Only complete lines count: 1 line × 1 unit × 1 draw × ￥200.
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), QStringLiteral("￥200.-"));
    QCOMPARE(ctl<QLabel>(w, "LuckyDay")->text(), QStringLiteral(", 2002/08/22 "));
    // Line B had zeros, so it is stored as an incomplete line and its lists are disabled.
    QVERIFY(!ctl<LockableComboBox>(w, "Combo2", 0)->isEnabled());
}

// Each row gives what is typed and the error the click should show. With no error, the card
// reaches the confirmation question, which the test answers No.
void TstMyData::registrationChecks_data() {
    QTest::addColumn<QString>("draw");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("message"); // empty: the card passes to the question
    // An empty draw number is caught before any line is checked.
    QTest::newRow("no draw number")
        << QString() << Lines{A} << QStringLiteral("抽選回数を入力してください。");
    // Line A with a 0 among its numbers counts as unfinished and is rejected.
    QTest::newRow("line A unfinished") << "98" << Lines{{3, 11, 15, 22, 37, 0}}
                                       << QStringLiteral("購入番号を正しく入力してください。");
    QTest::newRow("pair on line A") << "98" << Lines{{7, 7, 12, 20, 31, 40}}
                                    << QStringLiteral("同じ番号が入力されています。(code=6)");
    // The code in the message differs by line: 6 for line A and 12 for line B in these rows, and
    // 34 for the last pair on line E.
    QTest::newRow("pair on line B") << "98" << Lines{A, {7, 7, 12, 20, 31, 40}}
                                    << QStringLiteral("同じ番号が入力されています。(code=12)");
    // Lines A to D are complete and line E repeats 40 in its last two positions.
    QTest::newRow("last pair on line E") << "98" << Lines{A, A, A, A, {1, 2, 3, 4, 40, 40}}
                                         << QStringLiteral("同じ番号が入力されています。(code=34)");
    // An unfinished line ends the check: a pair after it is not looked at.
    QTest::newRow("pair after an unfinished line")
        << "98" << Lines{A, {7, 0, 12, 20, 31, 40}, {5, 5, 6, 7, 8, 9}} << QString();
}

// Whichever box is shown, only one box is shown, and MyData.txt is never written.
void TstMyData::registrationChecks() {
    QFETCH(QString, draw);
    QFETCH(Lines, lines);
    QFETCH(QString, message);
    PurchaseCardWindow* w = open();
    ctl<QLineEdit>(w, "Text1", 0)->setText(draw);
    for (int k = 0; k < lines.size(); ++k)
        enterLine(w, k + 1, lines[k]);
    // A box with an error is closed with OK. The question is answered No, so in both cases no card
    // is saved.
    env->fakes.messageBox->expect(message.isEmpty() ? Question : message,
                                  message.isEmpty() ? MsgAnswer::No : MsgAnswer::Ok);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // Checked here, and not only in cleanup, so that the details of shown[0] below are read only
    // when the expected box was in fact shown.
    KAZUNA_VERIFY_BOXES(*env);
    QCOMPARE(env->fakes.messageBox->shown.size(), 1);
    // An error leaves the card empty and editable, exactly as it was before the click.
    if (!message.isEmpty()) {
        QCOMPARE(env->fakes.messageBox->shown[0].text, message);
        QCOMPARE(env->fakes.messageBox->shown[0].title, QStringLiteral("Kazuna"));
        QCOMPARE(env->fakes.messageBox->shown[0].icon, MsgIcon::Critical);
        QCOMPARE(env->program().purchases().cardCount(), 0);
        QCOMPARE(state(w), QStringLiteral("add check editable"));
    }
    // Holds for both outcomes: an error and a No answer each leave the folder without a card file.
    QVERIFY(!env->exists(QStringLiteral("MyData.txt")));
}

// The timer below queues a click that only runs if events are processed during the first click's
// handling.
void TstMyData::secondClickDuringTheCheckIsIgnored() {
    PurchaseCardWindow* w = open();
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("98"));
    enterLine(w, 1, A);
    // The duplicate check lets pending events through; a click waiting there must not start
    // a second registration (a second question would be an unexpected box).
    int clicks = 0;
    // A zero-delay single shot runs only when the event loop runs. Here that happens only inside
    // the first click's duplicate check, so clicks being 1 proves the second click was tried while
    // the first was still busy.
    QTimer::singleShot(0, w, [&] {
        ++clicks;
        ctl<QPushButton>(w, "CmdAdd")->click();
    });
    env->fakes.messageBox->expect(Question, MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // Confirms that the queued click really fired during registration.
    QCOMPARE(clicks, 1);
    // Only one registration happened, and only one question box was expected.
    QCOMPARE(env->program().purchases().cardCount(), 1);
}

// Answering No to the question changes neither the file nor the book, even after the window is
// closed.
void TstMyData::answeringNoKeepsTheCardFile() {
    const QByteArray cards = cardLine(1, 97, {A});
    env->writeFile(QStringLiteral("MyData.txt"), cards);
    env->writeFile(QStringLiteral("MyData2.txt"), resultLine(1, 1, {6}));
    PurchaseCardWindow* w = open();
    // From the newest card, Next1 moves to the new-card slot. Its heading differs from the heading
    // of the empty-folder case.
    ctl<QPushButton>(w, "Next1")->click();
    QCOMPARE(ctl<QLabel>(w, "Card", 0)->text(), QStringLiteral("新　規"));
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("98"));
    enterLine(w, 1, B);
    // No here means the card is not registered.
    env->fakes.messageBox->expect(Question, MsgAnswer::No);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // The file is compared byte for byte with what was written.
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), cards);
    // Not registered: the card is not kept for a later save either.
    QCOMPARE(env->program().purchases().cardCount(), 1);

    // Close must not save the unregistered card on the way out, and must leave MyData2.txt as it
    // was.
    ctl<QPushButton>(w, "Close")->click();
    // QTRY_VERIFY waits, because the window is not unloaded at once when Close is clicked.
    QTRY_VERIFY(!env->windows().loaded<PurchaseCardWindow>());
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), cards);
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), resultLine(1, 1, {6}));
}

// Correcting a card rewrites that card and clears its stored result, while other cards keep
// theirs.
void TstMyData::correctingResetsTheResults() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 97, {A}) + cardLine(2, 98, {A}));
    env->writeFile(QStringLiteral("MyData2.txt"), resultLine(1, 1, {6}) + resultLine(2, 1, {5}));
    PurchaseCardWindow* w = open();
    // Opens the details window first, to show that starting a correction closes it.
    ctl<QPushButton>(w, "ComMoney")->click();
    QVERIFY(env->windows().loaded<AmountDetailsWindow>());
    // ComChg starts the correction of the shown card, card 2.
    ctl<QPushButton>(w, "ComChg")->click();
    QTRY_VERIFY(!env->windows().loaded<AmountDetailsWindow>());
    // During a correction the card can be saved again or deleted, and its lists become editable.
    QCOMPARE(state(w), QStringLiteral("add del check editable"));
    // Line D was empty in the stored card, yet it can be filled during a correction.
    QVERIFY(ctl<LockableComboBox>(w, "Combo5", 0)->isEnabled());
    // Entered in descending order; the file below shows it sorted.
    enterLine(w, 1, {43, 42, 41, 40, 39, 38});
    env->fakes.messageBox->expect(Question, MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")),
             cardLine(1, 97, {A}) + cardLine(2, 98, {{38, 39, 40, 41, 42, 43}}));
    // Card 1's result is kept, while card 2's result line is written afresh without its code 5.
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")),
             resultLine(1, 1, {6}) + "2,0,1,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
    QCOMPARE(env->program().purchases().cardCount(), 2);
}

// Each row gives a stored year position and what the year list shows for it. Its list, for the
// fake clock's 2002, ends at 2003.
void TstMyData::correctionKeepsTheStoredYear_data() {
    QTest::addColumn<int>("year"); // list position: 0 = 2000
    QTest::addColumn<QString>("shown");
    // A position past the list's end still shows the year it stands for, here 2000 + 40.
    QTest::newRow("past the list's end") << 40 << "2040";
    // For position 500 the list shows nothing at all.
    QTest::newRow("beyond any list") << 500 << "";
}

// A year the list cannot select must survive a correction that changes only the units.
void TstMyData::correctionKeepsTheStoredYear() {
    QFETCH(int, year);
    QFETCH(QString, shown);
    QByteArray card = cardLine(1, 97, {A});
    // "1,2,97," is the start of the card line: card 1, year position 2, draw 97. Only the year
    // position is replaced.
    card.replace("1,2,97,", QByteArray("1," + QByteArray::number(year) + ",97,"));
    env->writeFile(QStringLiteral("MyData.txt"), card);
    PurchaseCardWindow* w = open();
    // A plain QComboBox lookup is enough here, since only the shown text is read.
    QCOMPARE(ctl<QComboBox>(w, "Combo7", 0)->currentText(), shown);
    // Only the units change.
    ctl<QPushButton>(w, "ComChg")->click();
    ctl<QComboBox>(w, "Combo3", 0)->setCurrentIndex(2);
    env->fakes.messageBox->expect(Question, MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // Units position 2 is now in the card, and the stored year position is written back unchanged.
    QByteArray expected = cardLine(1, 97, {A}, 0, 2);
    expected.replace("1,2,97,", QByteArray("1," + QByteArray::number(year) + ",97,"));
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), expected);
}

// Each row gives what is inserted into the draw number field and what the field keeps.
void TstMyData::drawNumberTakesDigitsOnly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits") << "45"
                            << "45";
    QTest::newRow("12a") << "12a"
                         << "";
    QTest::newRow("sign") << "-3"
                          << "";
    // Full-width digits are accepted and kept as ASCII digits.
    QTest::newRow("full-width digits") << "１２"
                                       << "12";
}

// A rejected entry shows a Critical box and leaves the field empty.
void TstMyData::drawNumberTakesDigitsOnly() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    PurchaseCardWindow* w = open();
    // The box is queued before the insert, because the box appears while the text is being
    // inserted.
    if (kept.isEmpty())
        env->fakes.messageBox->expect(QStringLiteral("数字のみ入力してください"));
    ctl<QLineEdit>(w, "Text1", 0)->clear();       // the coming draw, prefilled
    ctl<QLineEdit>(w, "Text1", 0)->insert(typed); // as typed, or committed by an input method
    // insert is used instead of setText so that the text arrives as an edit by the user.
    QCOMPARE(ctl<QLineEdit>(w, "Text1", 0)->text(), kept);
    // The check reads the last box shown, the one the rejected insert produced.
    if (kept.isEmpty())
        QCOMPARE(env->fakes.messageBox->shown.last().icon, MsgIcon::Critical);
}

// Card with line A filled, line B empty and line C filled (equal to B).
void TstMyData::storedCardLocksItsLines() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 97, {A, Empty, B}));
    PurchaseCardWindow* w = open();
    // The empty line B is disabled outright, not just locked.
    QVERIFY(!ctl<LockableComboBox>(w, "Combo2", 0)->isEnabled());
    // The complete line C stays enabled but locked, so it still reads normally.
    QVERIFY(ctl<LockableComboBox>(w, "Combo4", 0)->isEnabled());
    // Locked applies to every list position of a stored line, not only the first.
    QVERIFY(ctl<LockableComboBox>(w, "Combo4", 3)->isLocked());
    QVERIFY(!ctl<LockableComboBox>(w, "Combo5", 0)->isEnabled());
    QVERIFY(!ctl<LockableComboBox>(w, "Combo6", 0)->isEnabled());
    QVERIFY(ctl<QLineEdit>(w, "Text1", 0)->isReadOnly());
    QVERIFY(ctl<LockableComboBox>(w, "Combo7", 0)->isLocked());
    QVERIFY(ctl<LockableComboBox>(w, "Combo3", 0)->isLocked());
    // A locked list does not open or change for the user.
    QTest::keyClick(ctl<LockableComboBox>(w, "Combo4", 0), Qt::Key_Down);
    // Key_Down would move to "02" on a normal list, but the locked list stays on B's first number.
    QCOMPARE(ctl<LockableComboBox>(w, "Combo4", 0)->currentText(), QStringLiteral("01"));
    // The details give the complete line C a row of its own, after the empty line B.
    ctl<QPushButton>(w, "ComMoney")->click();
    // Opened by ComMoney above; loaded<> returns the window that is open now.
    AmountDetailsWindow* d = env->windows().loaded<AmountDetailsWindow>();
    QVERIFY(ctl<QLabel>(d, "Label3", 5)->isVisibleTo(d));
    QVERIFY(!ctl<QLabel>(d, "Label3", 6)->isVisibleTo(d));
}

// Deleting the last card removes its lines from both files. The window stays on its slot, which
// becomes the new-card slot.
void TstMyData::deletingTheLastOfThreeCards() {
    env->writeFile(QStringLiteral("MyData.txt"),
                   cardLine(1, 97, {A}) + cardLine(2, 98, {A}) + cardLine(3, 99, {B}));
    env->writeFile(QStringLiteral("MyData2.txt"),
                   resultLine(1, 1, {6}) + resultLine(2, 1, {5}) + resultLine(3, 1, {4}));
    PurchaseCardWindow* w = open();
    ctl<QPushButton>(w, "ComChg")->click();
    // Cancel leaves all three cards in place.
    env->fakes.messageBox->expect(DeleteQuestion, MsgAnswer::Cancel);
    ctl<QPushButton>(w, "ComDel")->click();
    // Nothing was removed after Cancel.
    QCOMPARE(env->program().purchases().cardCount(), 3);

    // The second click, answered OK, deletes card 3.
    env->fakes.messageBox->expect(DeleteQuestion, MsgAnswer::Ok);
    ctl<QPushButton>(w, "ComDel")->click();
    // The last box is the delete question: a Warning with OK and Cancel.
    const ShownBox box = env->fakes.messageBox->shown.last();
    QCOMPARE(box.text,
             QStringLiteral("選択したカードを削除します｡一度削除すると元に戻すことはできませ"
                            "ん｡\n\n・選択したカードを削除する場合は[ＯＫ]をクリックし"
                            "てください。\n・削除しない場合は[キャンセル]をクリックして"
                            "ください。"));
    QCOMPARE(box.icon, MsgIcon::Warning);
    QCOMPARE(box.buttons, MsgButtons::OkCancel);
    // Card 3's line is gone and the other cards are unchanged.
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")),
             cardLine(1, 97, {A}) + cardLine(2, 98, {A}));
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")),
             resultLine(1, 1, {6}) + resultLine(2, 1, {5}));
    // Still on the deleted card's entries, ready to be entered again; it cannot be deleted twice.
    QCOMPARE(env->program().purchases().currentIndex(), 3);
    // The counter shows 2, while currentIndex stays at 3, which is now one past the last card.
    QCOMPARE(ctl<QLabel>(w, "Card", 1)->text(), QStringLiteral("（登録件数：　2　）"));
    QCOMPARE(ctl<LockableComboBox>(w, "Combo1", 0)->currentText(), QStringLiteral("01"));
    // The slot is now a new card, so only registering is offered.
    QCOMPARE(state(w), QStringLiteral("add check editable"));
    // With the delete button hidden, a click deletes nothing and shows no box.
    ctl<QPushButton>(w, "ComDel")->click();
    QCOMPARE(env->program().purchases().cardCount(), 2);
}

// Making a folder named MyData2.txt makes the results impossible to read.
void TstMyData::noDeletingWhileResultsAreUnreadable() {
    const QByteArray cards = cardLine(1, 97, {A}) + cardLine(2, 98, {A});
    env->writeFile(QStringLiteral("MyData.txt"), cards);
    // mkdir returns false if the name already exists, so this also confirms the folder started
    // empty.
    QVERIFY(QDir(env->dir()).mkdir(QStringLiteral("MyData2.txt")));
    // The read failure is reported once, while the window loads.
    env->fakes.messageBox->expect(QStringLiteral("「MyData2.txt」を読み込めませんでした。"));
    PurchaseCardWindow* w = open();
    // Removing a card would shift every later card away from its stored results: nothing that
    // saves is offered, and the window says why.
    QVERIFY(!ctl<QPushButton>(w, "ComChg")->isEnabled());
    QVERIFY(!ctl<QPushButton>(w, "ComDel")->isEnabled());
    QVERIFY(!ctl<QPushButton>(w, "CmdAdd")->isEnabled());
    // ProtectedNotice becomes visible to explain why saving is blocked.
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("ProtectedNotice"))->isVisibleTo(w));
    // A click on the disabled button does nothing.
    ctl<QPushButton>(w, "ComDel")->click();
    QCOMPARE(env->program().purchases().cardCount(), 2);
    // Closing writes neither file: the cards are unchanged and the folder is still a folder.
    w->close();
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), cards);
    // The folder placed by the test is not replaced by a file.
    QVERIFY(QFileInfo(env->dir() + QStringLiteral("/MyData2.txt")).isDir());
}

// Deleting the middle card renumbers nothing in the file. No results file exists beforehand, so
// one with a line per remaining card is written.
void TstMyData::deletingTheMiddleOfThreeCards() {
    env->writeFile(QStringLiteral("MyData.txt"),
                   cardLine(1, 97, {A}) + cardLine(2, 98, {A}) + cardLine(3, 99, {B}));
    PurchaseCardWindow* w = open();
    // From the newest card, Rew1 steps back to card 2.
    ctl<QPushButton>(w, "Rew1")->click();
    QCOMPARE(ctl<QLabel>(w, "Card", 0)->text(), QStringLiteral("No.　2"));
    ctl<QPushButton>(w, "ComChg")->click();
    env->fakes.messageBox->expect(DeleteQuestion, MsgAnswer::Ok);
    ctl<QPushButton>(w, "ComDel")->click();
    // The moved card keeps its number 3 in the file; the window goes on to a new card.
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")),
             cardLine(1, 97, {A}) + cardLine(3, 99, {B}));
    // The results go with the cards, one line each.
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), ZeroResult + ZeroResult);
    // After the delete, the window moves to the new-card slot and does not stay on a card.
    QCOMPARE(ctl<QLabel>(w, "Card", 0)->text(), QStringLiteral("新　規"));
    // Two cards remain, so the new-card slot is index 3.
    QCOMPARE(env->program().purchases().currentIndex(), 3);
    QCOMPARE(state(w), QStringLiteral("add check editable"));
}

// Deleting the only card removes both files.
void TstMyData::deletingTheOnlyCard() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 97, {A}));
    env->writeFile(QStringLiteral("MyData2.txt"), resultLine(1, 1, {6}));
    PurchaseCardWindow* w = open();
    ctl<QPushButton>(w, "ComChg")->click();
    env->fakes.messageBox->expect(DeleteQuestion, MsgAnswer::Ok);
    ctl<QPushButton>(w, "ComDel")->click();
    // With no cards left, the card file is deleted rather than written empty.
    QVERIFY(!env->exists(QStringLiteral("MyData.txt")));
    QVERIFY(!env->exists(QStringLiteral("MyData2.txt")));
    QCOMPARE(env->program().purchases().cardCount(), 0);
    // Closing writes the (empty) results again, which is harmless.
    w->close();
    // The results file comes back, zero bytes long.
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), QByteArray());
}

// Rew1 stops at card 1 and Next1 stops at the new-card slot, which keeps what was typed in it.
void TstMyData::pagingStopsAtBothEnds() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 97, {A}) + cardLine(2, 98, {B}));
    PurchaseCardWindow* w = open();
    // The window opens on card 2, so a single Rew1 reaches card 1.
    ctl<QPushButton>(w, "Rew1")->click();
    QCOMPARE(env->program().purchases().currentIndex(), 1);
    QCOMPARE(ctl<QLineEdit>(w, "Text1", 0)->text(), QStringLiteral("97"));
    // Paging refreshes the details, creating them hidden.
    AmountDetailsWindow* details = env->windows().loaded<AmountDetailsWindow>();
    QVERIFY(details);
    // The paging refresh creates the details window but does not show it.
    QVERIFY(!details->isVisible());
    QCOMPARE(ctl<QLabel>(details, "Label8")->text(), QStringLiteral("　【 No.　1 】"));
    // A second Rew1 at card 1 stays there.
    ctl<QPushButton>(w, "Rew1")->click();
    QCOMPARE(env->program().purchases().currentIndex(), 1);
    QCOMPARE(ctl<QLabel>(w, "Card", 0)->text(), QStringLiteral("No.　1"));

    // Next1 goes forward one card at a time.
    ctl<QPushButton>(w, "Next1")->click();
    QCOMPARE(ctl<QLabel>(w, "Card", 0)->text(), QStringLiteral("No.　2"));
    ctl<QPushButton>(w, "Next1")->click();
    // Past the last card comes the new-card slot.
    QCOMPARE(ctl<QLabel>(w, "Card", 0)->text(), QStringLiteral("新　規"));
    // The new-card slot's index is cardCount() + 1, here 3.
    QCOMPARE(env->program().purchases().currentIndex(), 3);
    // The details window is unloaded when paging reaches the new card, but not at once.
    QTRY_VERIFY(!env->windows().loaded<AmountDetailsWindow>());
    // The coming draw (the fake clock's day is the day of draw 98).
    QCOMPARE(ctl<QLineEdit>(w, "Text1", 0)->text(), QStringLiteral("98"));
    // A new card's amount is zero again.
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), QStringLiteral("0.-"));
    // Typed into the new-card slot to check that a Next1 at the end keeps it.
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("99"));
    // Already at the end, so nothing reloads and the typed 99 remains.
    ctl<QPushButton>(w, "Next1")->click();
    QCOMPARE(env->program().purchases().currentIndex(), 3);
    QCOMPARE(ctl<QLineEdit>(w, "Text1", 0)->text(), QStringLiteral("99"));
}

// Continuous purchase shows the draw-count list and its range, and hides lines B to E.
void TstMyData::continuousPurchaseHidesLinesBtoE() {
    PurchaseCardWindow* w = open();
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("45"));
    // Draw-count position 2 means 3 draws: 45 to 47.
    ctl<LockableComboBox>(w, "Combo3", 1)->setCurrentIndex(2);
    // The check box drives what is shown: setChecked emits toggled, and the window reacts to that
    // signal.
    ctl<QCheckBox>(w, "Check1")->setChecked(true);
    // The range ends at 45 + 3 - 1 = 47.
    QCOMPARE(ctl<QLabel>(w, "Label2")->text(), QStringLiteral("回から 47回まで"));
    QVERIFY(ctl<QLabel>(w, "Label3")->isVisibleTo(w));
    QCOMPARE(
        ctl<QLabel>(w, "Label3")->text(),
        QStringLiteral("　継続購入の場合、抽選回欄には\n　スタートの抽選回を入力してください"));
    QVERIFY(ctl<LockableComboBox>(w, "Combo3", 1)->isVisibleTo(w));
    QVERIFY(ctl<QLabel>(w, "Label1", 2)->isVisibleTo(w));
    // Label1 positions 10 to 14 are hidden while the continuation is on.
    for (int k = 0; k < 5; ++k)
        QVERIFY(!ctl<QLabel>(w, "Label1", 10 + k)->isVisibleTo(w));
    QVERIFY(ctl<LockableComboBox>(w, "Combo1", 5)->isVisibleTo(w));
    // Line A stays visible; lines B to E (k 2..5) are hidden.
    for (int k = 2; k <= 5; ++k)
        QVERIFY(!cardList<LockableComboBox>(w, k, 0)->isVisibleTo(w));

    // Unchecking restores all five lines and hides the continuation controls again.
    ctl<QCheckBox>(w, "Check1")->setChecked(false);
    QVERIFY(!ctl<QLabel>(w, "Label3")->isVisibleTo(w));
    QVERIFY(!ctl<LockableComboBox>(w, "Combo3", 1)->isVisibleTo(w));
    QVERIFY(ctl<QLabel>(w, "Label1", 10)->isVisibleTo(w));
    QVERIFY(ctl<LockableComboBox>(w, "Combo6", 5)->isVisibleTo(w));
}

// The amount stays with the stored card during a correction, while the range text follows the
// lists.
void TstMyData::amountFollowsTheStoredCard() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 97, {A, B, A}, 1, 1, 2));
    PurchaseCardWindow* w = open();
    // 3 lines × 2 units (position 1) × 3 draws (position 2) × ￥200 = ￥3,600.
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), QStringLiteral("￥3,600.-"));
    // The range covers 97 to 97 + 3 - 1 = 99.
    QCOMPARE(ctl<QLabel>(w, "Label2")->text(), QStringLiteral("回から 99回まで"));
    // Starts a correction so that the lists can be changed.
    ctl<QPushButton>(w, "ComChg")->click();
    // Sets the last units entry and the last draw-count entry: 10 units and 5 draws.
    ctl<LockableComboBox>(w, "Combo3", 0)->setCurrentIndex(9);
    ctl<LockableComboBox>(w, "Combo3", 1)->setCurrentIndex(4);
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), QStringLiteral("￥3,600.-"));
    QCOMPARE(ctl<QLabel>(w, "Label2")->text(), QStringLiteral("回から 99回まで"));
    // The continuation text follows the list when the check box is clicked; the amount stays
    // with the stored card until it is registered.
    ctl<QCheckBox>(w, "Check1")->setChecked(false);
    // The new range is 97 + 5 - 1 = 101. The amount still shows the stored card's ￥3,600.
    QCOMPARE(ctl<QLabel>(w, "Label2")->text(), QStringLiteral("回から 101回まで"));
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), QStringLiteral("￥3,600.-"));
}

// Saving refuses to write over a card file that changed since it was read, then reads the folder
// again.
void TstMyData::failedWriteKeepsTheFiles() {
    env->writeFile(QStringLiteral("MyData2.txt"), resultLine(1, 1, {6}));
    PurchaseCardWindow* w = open();
    // A folder now stands where the card file goes: something else changed the folder since the
    // files were read, so nothing is written and the files are read again.
    QVERIFY(QDir(env->dir()).mkdir(QStringLiteral("MyData.txt")));
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("98"));
    enterLine(w, 1, A);
    // Three boxes in order: the question answered Yes, the notice that the save was skipped, and
    // the read failure when the folder is read again.
    env->fakes.messageBox->expect(Question, MsgAnswer::Yes);
    // The notice that MyData.txt changed and nothing was saved, followed by the reload.
    env->fakes.messageBox->expect(
        QStringLiteral("「MyData.txt」がほかで書き換えられていたため、保存しませんでした。\n"
                       "ファイルを読み込み直します。"));
    // Reading a folder named MyData.txt fails, giving the third box.
    env->fakes.messageBox->expect(QStringLiteral("「MyData.txt」を読み込めませんでした。"));
    ctl<QPushButton>(w, "CmdAdd")->click();
    QCOMPARE(env->fakes.messageBox->shown.last().icon, MsgIcon::Critical);
    QCOMPARE(env->fakes.messageBox->shown.last().title, QStringLiteral("Kazuna"));
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), resultLine(1, 1, {6}));
    // After the failed reload the card counter shows 0.
    QCOMPARE(ctl<QLabel>(w, "Card", 1)->text(), QStringLiteral("（登録件数：　0　）"));
}

// A card file that cannot be parsed is reported once and never overwritten.
void TstMyData::unreadableFileIsReportedAndKept() {
    // Three bytes that match no card-line format.
    const QByteArray binary("\x01\x02\x03", 3);
    env->writeFile(QStringLiteral("MyData.txt"), binary);
    env->fakes.messageBox->expect(QStringLiteral("「MyData.txt」を読み込めませんでした。\n"
                                                 "データファイルの形式ではありません。\n"
                                                 "このファイルは書き換えません。"));
    // The format error is shown while the window loads.
    PurchaseCardWindow* w = open();
    KAZUNA_VERIFY_BOXES(*env);
    QCOMPARE(env->program().purchases().cardCount(), 0);
    // Registering is disabled, so nothing can be written over the file.
    QVERIFY(!ctl<QPushButton>(w, "CmdAdd")->isEnabled());
    w->close();
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), binary);
    // Closing does not create a results file when the card file could not be read.
    QVERIFY(!env->exists(QStringLiteral("MyData2.txt")));
}

// Checks PurchaseBook directly, without going through the window.
void TstMyData::checkResultsAreStored() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 98, {A}));
    open();
    // open() is needed first, because loading the window fills the book from the files.
    PurchaseBook& book = env->program().purchases();
    // One code per line slot, five in all; the 6 falls in line A's slot.
    book.setCurrentResult({6, 0, 0, 0, 0});
    // saveResults returns whether the write succeeded.
    QVERIFY(book.saveResults());
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), resultLine(1, 1, {6}));
}

// The details window for a two-line card that was never checked.
void TstMyData::detailsForTwoLines() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 98, {A, B}, 0, 1, 0));
    PurchaseCardWindow* w = open();
    // Shown so that d->isVisible() below and the double click behave as for the user.
    w->show();
    ctl<QPushButton>(w, "ComMoney")->click();
    AmountDetailsWindow* d = env->windows().loaded<AmountDetailsWindow>();
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->windowTitle(), QStringLiteral("購入金額詳細"));
    QCOMPARE(ctl<QLabel>(d, "Label8")->text(), QStringLiteral("　【 No.　1 】"));
    // Label3 positions 0 to 2 hold the card's counts: " 2", " 2" and draws " 1".
    QCOMPARE(ctl<QLabel>(d, "Label3", 0)->text(), QStringLiteral(" 2"));
    QCOMPARE(ctl<QLabel>(d, "Label3", 1)->text(), QStringLiteral(" 2"));
    QCOMPARE(ctl<QLabel>(d, "Label3", 2)->text(), QStringLiteral(" 1"));
    // Position 8 holds the amount, the same ￥800 as the purchase window.
    QCOMPARE(ctl<QLabel>(d, "Label3", 8)->text(), QStringLiteral("￥800.-"));
    // Rows 3 to 7 are per line here, headed Ａ to Ｅ.
    QCOMPARE(ctl<QLabel>(d, "Label1", 3)->text(), QStringLiteral(" Ａ 枠："));
    QCOMPARE(ctl<QLabel>(d, "Label1", 4)->text(), QStringLiteral(" Ｂ 枠："));
    QVERIFY(ctl<QLabel>(d, "Label1", 4)->isVisibleTo(d));
    QVERIFY(ctl<QLabel>(d, "Label3", 4)->isVisibleTo(d));
    // Only the rows of used lines are visible: lines C to E are hidden.
    for (int i = 5; i <= 7; ++i)
        QVERIFY(!ctl<QLabel>(d, "Label1", i)->isVisibleTo(d) &&
                !ctl<QLabel>(d, "Label3", i)->isVisibleTo(d));
    // Never checked: grey "未照会".
    for (int i = 3; i <= 4; ++i) {
        QCOMPARE(ctl<QLabel>(d, "Label3", i)->text(), QStringLiteral("未照会"));
        // An unchecked line is shown in grey.
        QCOMPARE(ctl<QLabel>(d, "Label3", i)->palette().color(QPalette::WindowText),
                 QColor(0x80, 0x80, 0x80));
    }
    // Positions 9 to 13 are the tally of codes, all 0 with no results.
    for (int i = 9; i <= 13; ++i)
        QCOMPARE(ctl<QLabel>(d, "Label3", i)->text(), QStringLiteral("0"));
    // A double click anywhere closes it.
    QTest::mouseDClick(ctl<QLabel>(d, "Label3", 3), Qt::LeftButton);
    QVERIFY(!d->isVisible());
}

// A continuous card gets one row per draw instead of one per line.
void TstMyData::detailsForAContinuousPurchase() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 45, {A, B, A, B, A}, 1, 0, 2));
    PurchaseCardWindow* w = open();
    ctl<QPushButton>(w, "ComMoney")->click();
    AmountDetailsWindow* d = env->windows().loaded<AmountDetailsWindow>();
    // Row headings count up from the stored draw: 45, 46, 47.
    QCOMPARE(ctl<QLabel>(d, "Label1", 3)->text(), QStringLiteral("第 45回："));
    QCOMPARE(ctl<QLabel>(d, "Label1", 4)->text(), QStringLiteral("第 46回："));
    QCOMPARE(ctl<QLabel>(d, "Label1", 5)->text(), QStringLiteral("第 47回："));
    QVERIFY(ctl<QLabel>(d, "Label1", 5)->isVisibleTo(d));
    QVERIFY(!ctl<QLabel>(d, "Label1", 6)->isVisibleTo(d));
    QVERIFY(!ctl<QLabel>(d, "Label1", 7)->isVisibleTo(d));
    QCOMPARE(ctl<QLabel>(d, "Label3", 2)->text(), QStringLiteral(" 3"));
    // 5 lines × 1 unit × 3 draws × ￥200 = ￥3,000.
    QCOMPARE(ctl<QLabel>(d, "Label3", 8)->text(), QStringLiteral("￥3,000.-"));
}

// The tally skips cards whose result is unchecked, but the stored code is still shown.
void TstMyData::detailsTallyAndPaging() {
    env->writeFile(QStringLiteral("MyData.txt"),
                   cardLine(1, 97, {A, B}) + cardLine(2, 98, {A}) + cardLine(3, 99, {A}));
    // resultLine's second argument marks a card checked (1) or unchecked (0). Card 3 is unchecked
    // with code 1.
    env->writeFile(QStringLiteral("MyData2.txt"),
                   resultLine(1, 1, {5, 6}) + resultLine(2, 1, {4}) + resultLine(3, 0, {1}));
    PurchaseCardWindow* w = open();
    ctl<QPushButton>(w, "ComMoney")->click();
    AmountDetailsWindow* d = env->windows().loaded<AmountDetailsWindow>();
    // Card 3 shows its stored code, but an unchecked card does not count in the tally.
    QCOMPARE(ctl<QLabel>(d, "Label3", 3)->text(), QStringLiteral("１　等"));
    // Card 3's code 1 is not counted, so position 9 stays at 0.
    QCOMPARE(ctl<QLabel>(d, "Label3", 9)->text(), QStringLiteral("0"));
    QCOMPARE(ctl<QLabel>(d, "Label3", 12)->text(), QStringLiteral("1"));
    QCOMPARE(ctl<QLabel>(d, "Label3", 13)->text(), QStringLiteral("1"));
    // The single no-prize result is card 1's line B, with code 6.
    QCOMPARE(env->program().purchases().tally().noPrize, 1);

    // Two Rew1 clicks go from card 3 to card 1. The open details window follows each page.
    ctl<QPushButton>(w, "Rew1")->click();
    ctl<QPushButton>(w, "Rew1")->click();
    // The heading shows the card number of the page now shown.
    QCOMPARE(ctl<QLabel>(d, "Label8")->text(), QStringLiteral("　【 No.　1 】"));
    QCOMPARE(ctl<QLabel>(d, "Label3", 3)->text(), QStringLiteral("５　等"));
    // A winning line is shown in red.
    QCOMPARE(ctl<QLabel>(d, "Label3", 3)->palette().color(QPalette::WindowText),
             QColor(0xFF, 0, 0));
    QCOMPARE(ctl<QLabel>(d, "Label3", 4)->text(), QStringLiteral("ハズレ"));
    QVERIFY(ctl<QLabel>(d, "Label3", 4)->isVisibleTo(d));
    QVERIFY(!ctl<QLabel>(d, "Label3", 5)->isVisibleTo(d));

    // Closing the purchase window also unloads the details window.
    w->close();
    QTRY_VERIFY(!env->windows().loaded<AmountDetailsWindow>());
}

// Each row gives a card line, its results line, the expected "Won" row texts and the total.
void TstMyData::detailsShowTheMoneyWon_data() {
    QTest::addColumn<QByteArray>("card");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");
    // Two units on each line: every winning line wins its prize twice.
    QTest::newRow("lines of one draw")
        << cardLine(1, 1, {A, B, A}, 0, 1, 0) << resultLine(1, 1, {3, 6, 5})
        << QStringList{"1,100,800円", "0円", "2,000円"} << "1,102,800円";
    // Draw 2 is not in the prize file yet; draw 3 is still to be checked.
    QTest::newRow("draws of a continuous card")
        << cardLine(1, 1, {A}, 1, 0, 2) << resultLine(1, 1, {5, 4, 0})
        << QStringList{"1,000円", "未発表", ""} << "1,000円＋未発表";
    // Against draw 1 (3 11 15 22 30 31 + 40) line A wins the 4th prize, the hidden line B the
    // 5th: the stored slot holds the better rank only.
    QTest::newRow("every line of a continuous card")
        << cardLine(1, 1, {A, {1, 2, 3, 11, 15, 43}}, 1) << resultLine(1, 1, {4})
        << QStringList{"10,800円"} << "10,800円";
    // With no results file, the only row is empty and the total is 0円.
    QTest::newRow("never checked")
        << cardLine(1, 1, {A}) << QByteArray() << QStringList{""} << "0円";
}

// The same prize file and draw 1 are used for every row; only the card and its results differ.
void TstMyData::detailsShowTheMoneyWon() {
    QFETCH(QByteArray, card);
    QFETCH(QByteArray, result);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    // Prize data for draw 1. Each row's amounts are read from this line.
    env->writeFile(QStringLiteral("HitData2.dat"),
                   "1,0,0,0,2,10000000,100,550400,5000,9800,90000,1000,400000000,0\r\n");
    // Draw 1's numbers, the last one being the bonus number.
    env->writeFile(QStringLiteral("OldData.dat"), drawLine(1, {3, 11, 15, 22, 30, 31, 40}));
    env->writeFile(QStringLiteral("MyData.txt"), card);
    // An empty result means no MyData2.txt, the never-checked case.
    if (!result.isEmpty())
        env->writeFile(QStringLiteral("MyData2.txt"), result);
    PurchaseCardWindow* w = open();
    ctl<QPushButton>(w, "ComMoney")->click();
    AmountDetailsWindow* d = env->windows().loaded<AmountDetailsWindow>();
    QCOMPARE(ctl<QLabel>(d, "WonHeading")->text(), QStringLiteral(" 当選金額"));
    // Five "Won" rows exist. Those past the expected list must be hidden and empty.
    for (int k = 0; k < 5; ++k) {
        QLabel* row = ctl<QLabel>(d, "Won", k);
        // Row k is visible exactly when the expected list has a k-th entry.
        QCOMPARE(row->isVisibleTo(d), k < rows.size());
        QCOMPARE(row->text(), k < rows.size() ? rows[k] : QString());
    }
    // The total is the sum of the rows, for example 1,100,800 + 0 + 2,000 = 1,102,800. When a draw
    // has no prize data yet, the total gets "＋未発表" added.
    QCOMPARE(ctl<QLabel>(d, "WonTotal")->text(), total);
}

// Opening the details by name, without the purchase window, shows the newest card.
void TstMyData::detailsOpenedFirstShowTheNewestCard() {
    env->writeFile(QStringLiteral("HitData2.dat"),
                   "1,0,0,0,2,10000000,100,550400,5000,9800,90000,1000,400000000,0\r\n");
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 1, {B}) + cardLine(2, 1, {A}));
    env->writeFile(QStringLiteral("MyData2.txt"), resultLine(1, 1, {6}) + resultLine(2, 1, {5}));
    // From the main menu, with no purchase window open.
    env->windows().show(QStringLiteral("MyData2"));
    // The window registry creates the details window for the name "MyData2".
    AmountDetailsWindow* d = env->windows().loaded<AmountDetailsWindow>();
    QVERIFY(d);
    // The purchase window stays unloaded; the details read the cards by themselves.
    QVERIFY(!env->windows().isLoaded(QStringLiteral("MyData")));
    // Card 2 is the last card in the file, so it is the one shown.
    QCOMPARE(ctl<QLabel>(d, "Label8")->text(), QStringLiteral("　【 No.　2 】"));
    QCOMPARE(ctl<QLabel>(d, "Label3", 3)->text(), QStringLiteral("５　等"));
    // amountText formats the expected amount the same way as the window does.
    QCOMPARE(ctl<QLabel>(d, "Label3", 8)->text(), amountText(200));
    QCOMPARE(ctl<QLabel>(d, "Label3", 13)->text(), QStringLiteral("1"));
    QCOMPARE(ctl<QLabel>(d, "Won", 0)->text(), QStringLiteral("1,000円"));
}

QTEST_MAIN(TstMyData)
#include "tst_mydata.moc"
