/*
 * Tests the quick-pick lottery draw, first through QuickPick and the sheet builders directly, then
 * through the main window's buttons and actions. Scripted uniform values stand in for the random
 * generator, so each test knows in advance which numbers come out. Each test slot gets a fresh
 * TestEnv from init, and cleanup checks that every expected message box was shown. The window
 * tests drive the "slot", "PrintX" and "ToCard" buttons and the lukyPrint and lukyTxt actions,
 * then read labels, fake print jobs, saved files and the purchase card window.
 */
#include "core/print/luckysheet.h"
#include "core/purchases/quickpick.h"
#include "findcontrol.h"
#include "gui/purchases/purchasecardwindow.h"
#include "gui/shell/mainwindow.h"
#include "testenv.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kazuna;
using namespace kazuna::test;

namespace {

// The uniform value that draws `n`.
double drawing(int n) {
    // Returns the middle of the n-th of 43 equal slices of [0, 1), so a pick that scales by 43
    // lands on n without rounding trouble; for n = 5 this gives 4.5 / 43.
    return (n - 0.5) / 43;
}

// Turns the numbers a test wants drawn into the uniform values that produce them, in the same
// order.
std::deque<double> script(const QList<int>& numbers) {
    std::deque<double> values;
    for (int n : numbers)
        values.push_back(drawing(n));
    return values;
}

// The generator holds `values` by reference, so the deque must outlive every call. It pops each
// value except the last, which then repeats forever; this is how the stuck-generator case is
// built.
QuickPick::Uniform from(std::deque<double>& values) {
    return [&values] {
        const double u = values.front();
        if (values.size() > 1)
            values.pop_front();
        return u;
    };
}

// The separator line on the printed sheet: three full-width spaces followed by 61 hyphens.
const QString Rule = QStringLiteral("　　　") + QString(61, '-');

} // namespace

class TstQuickPick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new environment for every test, so fakes, files and windows never carry over between
    // tests.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        // Checked only on a passing test, so a real failure is not hidden by a follow-on box
        // complaint.
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void drawingSkipsNumbersAlreadyDrawn();
    void collectionSortsAndWraps();
    void sheetListsTheCollectedPatterns();

    void pressDrawsOneNumberAtATime();
    void sixthPressOverwritesTheFirstPattern();
    void nothingDrawnYet_data();
    void nothingDrawnYet();
    void printingAfterOnePress();
    void textOutputSavesThePatterns();
    void endingTheProgramStopsADraw();
    void patternsGoOntoANewCard_data();
    void patternsGoOntoANewCard();
    void patternsAskBeforeReplacingInput();

private:
    MainWindow* mainWindow() {
        MainWindow* main = env->windows().main();
        // A 1 ms interval keeps the number-by-number animation quick while it still runs through
        // the timer.
        ctl<QTimer>(main, "Timer1")->setInterval(1);
        return main;
    }
    QStringList labels(MainWindow* main) {
        QStringList out;
        for (int i = 0; i < 6; ++i)
            out << ctl<QLabel>(main, "Lucky1", i)->text();
        return out;
    }

    std::unique_ptr<TestEnv> env;
};

// The script repeats 5, 43 and 1; each repeat is skipped, so ten values give six distinct numbers,
// and a seventh draw returns 0.
void TstQuickPick::drawingSkipsNumbersAlreadyDrawn() {
    QuickPick pick;
    std::deque<double> values = script({5, 5, 43, 5, 43, 1, 20, 1, 7, 12});
    QList<int> drawn;
    for (int i = 0; i < 6; ++i)
        drawn << pick.drawNext(from(values));
    QCOMPARE(drawn, (QList<int>{5, 43, 1, 20, 7, 12}));
    QCOMPARE(pick.drawn(), drawn);
    QCOMPARE(pick.drawNext(from(values)), 0); // complete

    // The ends of [0, 1) are 1 and 43.
    pick.startPattern();
    // 0.0 maps to 1 and 0.999999 maps to 43, the two ends of the range.
    values = {0.0, 0.999999};
    QCOMPARE(pick.drawNext(from(values)), 1);
    QCOMPARE(pick.drawNext(from(values)), 43);

    // A generator stuck on one value still gives six different numbers.
    pick.startPattern();
    // Only drawing(9) is left, so every call returns 9; after 9 the test expects the remaining
    // picks to be filled from the lowest unused numbers, 1 to 5.
    values = {drawing(9)};
    for (int i = 0; i < 6; ++i)
        pick.drawNext(from(values));
    QCOMPARE(pick.drawn(), (QList<int>{9, 1, 2, 3, 4, 5}));
}

// Each pass draws the same four high numbers plus p and 43, then collects them.
void TstQuickPick::collectionSortsAndWraps() {
    QuickPick pick;
    for (int p = 1; p <= 6; ++p) {
        std::deque<double> values = script({40, 30, 20, 10, p, 43});
        for (int i = 0; i < 6; ++i)
            pick.drawNext(from(values));
        // The counter is the slot the next pattern goes into, wrapping after five: p = 1..5 gives
        // 0..4, and p = 6 gives 0 again.
        QCOMPARE(pick.counter(), (p - 1) % 5);
        pick.collect();
        QVERIFY(pick.drawn().isEmpty());
    }
    // The sixth collect wrote slot 0 and moved the counter to 1, so slot 0 holds pattern six and
    // slot 1 still holds pattern two.
    QCOMPARE(pick.counter(), 1);
    const QuickPick::Pattern sixth{"6", "10", "20", "30", "40", "43"};
    // Stored patterns are sorted by value and kept as unpadded strings; luckyLine pads each number
    // to two digits and joins them with " , ".
    QCOMPARE(pick.collection()[0], sixth);
    QCOMPARE(pick.collection()[1], (QuickPick::Pattern{"2", "10", "20", "30", "40", "43"}));
    QCOMPARE(pick.collected().size(), 5);
    QCOMPARE(luckyLine(sixth), QStringLiteral("06 , 10 , 20 , 30 , 40 , 43"));
}

void TstQuickPick::sheetListsTheCollectedPatterns() {
    QuickPick pick;
    QCOMPARE(pick.collected().size(), 0);
    std::deque<double> values = script({12, 3, 43, 7, 25, 31});
    for (int i = 0; i < 6; ++i)
        pick.drawNext(from(values));
    pick.collect();
    const MakerContact contact{"https://www.example.com/kazuna/", "kazuna@example.com", {}};
    const PrintDocument doc = luckySheet(pick, QStringLiteral("2002/08/22"), contact);
    PrintFont font;
    font.family = QStringLiteral("MS P ゴシック");
    font.pointSize = 11;
    // The sheet opens with an 11-point font item; item 6 switches to 9 points.
    QCOMPARE(doc.items().first(), (PrintItem{PrintItem::SetFont, {}, font}));
    font.pointSize = 9;
    QCOMPARE(doc.items()[6], (PrintItem{PrintItem::SetFont, {}, font}));
    QCOMPARE(doc.lines(), (QStringList{
                              "",
                              "　　　【Kazuna】ラッキーナンバー（ 2002/08/22 ）",
                              "",
                              "　　　　　〔パターン 1 〕",
                              "　　　　　　　03 , 07 , 12 , 25 , 31 , 43",
                              "",
                              Rule,
                              "　　　 最後に・・・",
                              "　　　 このラッキーナンバーは、あくまでも投資の参考です。",
                              "　　　 ロト６購入の最終判断は御自身の責任でおこなってください｡",
                              "　　　 当方では､いかなる損害に対しましても一切の責任を負いかねます｡",
                              "　　　 URL    : https://www.example.com/kazuna/",
                              "　　　 E-Mail : kazuna@example.com",
                              Rule,
                          }));
    // The text form is only the number lines, each ending in CRLF.
    QCOMPARE(luckyText(pick), QStringLiteral("03 , 07 , 12 , 25 , 31 , 43\r\n"));

    // Without an address the sheet names the program and its version instead of a made-up one.
    const QStringList plain = luckySheet(pick, QStringLiteral("2002/08/22"), {}).lines();
    // With an empty contact the last two lines are the program name with its version, then the
    // separator.
    QCOMPARE(plain.mid(plain.size() - 2), (QStringList{"　　　 " + programNameAndVersion(), Rule}));
}

void TstQuickPick::pressDrawsOneNumberAtATime() {
    MainWindow* main = mainWindow();
    main->show();
    QVERIFY(ctl<QPushButton>(main, "slot")->isEnabled());
    QVERIFY(!ctl<QPushButton>(main, "PrintX")->isEnabled());
    // The first press uses 1 to 6; it only serves to enable PrintX before the press that is
    // watched.
    env->fakes.random->values = script({1, 2, 3, 4, 5, 6});
    ctl<QPushButton>(main, "slot")->click();
    QVERIFY(ctl<QPushButton>(main, "PrintX")->isEnabled());
    env->fakes.random->values = script({5, 5, 43, 5, 43, 1, 20, 1, 7, 12});

    // What the window shows while the numbers come one by one.
    QStringList seen;
    bool controlsLocked = true;
    // A zero-interval timer can only fire while the click handler processes events. It samples the
    // six labels and the button states on every tick while Timer1 runs, and records each new label
    // text once.
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!ctl<QTimer>(main, "Timer1")->isActive())
            return;
        controlsLocked = controlsLocked && !ctl<QPushButton>(main, "slot")->isEnabled() &&
                         !ctl<QPushButton>(main, "PrintX")->isEnabled();
        const QString shown = labels(main).join(' ').trimmed();
        if (seen.isEmpty() || seen.last() != shown)
            seen << shown;
    });
    watch.start();
    ctl<QPushButton>(main, "slot")->click();
    watch.stop();

    // One new number appears per step, in draw order and padded, starting from empty labels.
    QCOMPARE(seen, (QStringList{"", "05", "05 43", "05 43 01", "05 43 01 20", "05 43 01 20 07",
                                "05 43 01 20 07 12"}));
    QVERIFY(controlsLocked);
    QCOMPARE(labels(main), (QStringList{"05", "43", "01", "20", "07", "12"}));
    // The second press filled the second pattern, and its stored copy is sorted.
    QCOMPARE(ctl<QLabel>(main, "Label1")->text(), QStringLiteral("【パターン 2 】"));
    QCOMPARE(main->quickPick().collection()[1],
             (QuickPick::Pattern{"1", "5", "7", "12", "20", "43"}));
    QVERIFY(ctl<QPushButton>(main, "slot")->isEnabled());
    QVERIFY(ctl<QPushButton>(main, "PrintX")->isEnabled());
    QVERIFY(!ctl<QTimer>(main, "Timer1")->isActive());
    // One seed per press, two presses in this test.
    QCOMPARE(env->fakes.random->seeds.size(), 2);
}

void TstQuickPick::sixthPressOverwritesTheFirstPattern() {
    MainWindow* main = mainWindow();
    for (int p = 1; p <= 6; ++p) {
        env->fakes.random->values = script({p, 11, 22, 33, 40, 41});
        ctl<QPushButton>(main, "slot")->click();
        QCOMPARE(ctl<QLabel>(main, "Label1")->text(),
                 QStringLiteral("【パターン %1 】").arg((p - 1) % 5 + 1));
        const QString first = main->quickPick().collection()[0][0];
        QCOMPARE(first, p == 6 ? QStringLiteral("6") : QStringLiteral("1"));
    }
    env->fakes.printing->copiesAnswer = 1;
    ctl<QPushButton>(main, "PrintX")->click();
    const QStringList lines = env->fakes.printing->jobs.value(0).lines();
    QCOMPARE(lines[3], QStringLiteral("　　　　　〔パターン 1 〕"));
    QCOMPARE(lines[4], QStringLiteral("　　　　　　　06 , 11 , 22 , 33 , 40 , 41"));
    QCOMPARE(lines[12], QStringLiteral("　　　　　　　05 , 11 , 22 , 33 , 40 , 41"));
    QCOMPARE(lines[13], QString());
}

void TstQuickPick::nothingDrawnYet_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("lukyPrint") << "lukyPrint";
    QTest::newRow("lukyTxt") << "lukyTxt";
}

void TstQuickPick::nothingDrawnYet() {
    QFETCH(QString, command);
    MainWindow* main = mainWindow();
    // Both actions stay enabled with nothing drawn; triggering one only shows a warning.
    QVERIFY(main->action(command)->isEnabled());
    env->fakes.messageBox->expect(QStringLiteral("クイックピックデータがありません！"),
                                  MsgAnswer::TryAgain);
    main->action(command)->trigger();
    QCOMPARE(env->fakes.messageBox->shown.size(), 1);
    const ShownBox& box = env->fakes.messageBox->shown[0];
    QCOMPARE(box.title, QStringLiteral("Kazuna"));
    QCOMPARE(box.buttons, MsgButtons::CancelTryContinue);
    QCOMPARE(env->fakes.printing->dialogsShown, 0);
    QVERIFY(env->fakes.dialogs->saveCalls.isEmpty());
}

void TstQuickPick::printingAfterOnePress() {
    MainWindow* main = mainWindow();
    env->fakes.random->values = script({12, 3, 43, 7, 25, 31});
    ctl<QPushButton>(main, "slot")->click();
    // Three copies give three identical print jobs.
    env->fakes.printing->copiesAnswer = 3;
    main->action(QStringLiteral("lukyPrint"))->trigger();
    const QList<PrintDocument>& jobs = env->fakes.printing->jobs;
    QCOMPARE(jobs.size(), 3);
    QVERIFY(jobs[0] == jobs[1] && jobs[1] == jobs[2]);
    const QStringList lines = jobs[0].lines();
    // The date in the heading uses the locale's short date format.
    QCOMPARE(lines[1], QStringLiteral("　　　【Kazuna】ラッキーナンバー（ ") +
                           QLocale().toString(QDate(2002, 8, 22), QLocale::ShortFormat) +
                           QStringLiteral(" ）"));
    QCOMPARE(lines.mid(3, 4), (QStringList{"　　　　　〔パターン 1 〕",
                                           "　　　　　　　03 , 07 , 12 , 25 , 31 , 43", "", Rule}));

    // Cancelling the printer dialog prints nothing.
    env->fakes.printing->copiesAnswer.reset();
    ctl<QPushButton>(main, "PrintX")->click();
    QCOMPARE(env->fakes.printing->dialogsShown, 2);
    QCOMPARE(jobs.size(), 3);
}

void TstQuickPick::textOutputSavesThePatterns() {
    MainWindow* main = mainWindow();
    env->fakes.random->values = script({12, 3, 43, 7, 25, 31});
    ctl<QPushButton>(main, "slot")->click();
    env->fakes.random->values = script({2, 4, 6, 8, 10, 42});
    ctl<QPushButton>(main, "slot")->click();

    // No save answer is set, so the dialog is cancelled; it still proposes LuckyNumber.txt, and no
    // text file is written.
    main->action(QStringLiteral("lukyTxt"))->trigger(); // cancelled
    QCOMPARE(env->fakes.dialogs->saveCalls.size(), 1);
    QVERIFY(env->fakes.dialogs->saveCalls[0].startPath.endsWith("LuckyNumber.txt"));
    QVERIFY(QDir(env->dir()).entryList(QDir::Files).filter(".txt").isEmpty());

    env->fakes.dialogs->saveAnswer = env->path(QStringLiteral("ラッキー.txt"));
    main->action(QStringLiteral("lukyTxt"))->trigger();
    // Both patterns are saved in the order they were drawn, each as a padded line ending in CRLF.
    QCOMPARE(env->readFile(QStringLiteral("ラッキー.txt")),
             QByteArray("03 , 07 , 12 , 25 , 31 , 43\r\n02 , 04 , 06 , 08 , 10 , 42\r\n"));

    // A folder that does not exist cannot be written and gives a critical box.
    env->fakes.dialogs->saveAnswer = env->path(QStringLiteral("missing/ラッキー.txt"));
    env->fakes.messageBox->expect(QStringLiteral("に書き込めませんでした"));
    main->action(QStringLiteral("lukyTxt"))->trigger();
    QCOMPARE(env->fakes.messageBox->shown.value(0).icon, MsgIcon::Critical);

    // The draw history is never the place for the patterns, whatever the dialog was given.
    env->writeFile(QStringLiteral("OldData.dat"), QByteArray("1,0,1,2,3,4,5,6,7\r\n"));
    env->fakes.dialogs->saveAnswer = env->path(QStringLiteral("OldData.dat"));
    // Choosing the draw-history file is refused with a box, and its contents stay as they were.
    env->fakes.messageBox->expect(QStringLiteral("はデータフォルダのファイルです。"));
    main->action(QStringLiteral("lukyTxt"))->trigger();
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), QByteArray("1,0,1,2,3,4,5,6,7\r\n"));
}

void TstQuickPick::endingTheProgramStopsADraw() {
    MainWindow* main = mainWindow();
    env->fakes.random->values = script({12, 3, 43, 7, 25, 31});
    // The queued call runs once the click handler processes events, that is, during the draw.
    // Ending the program then leaves the labels empty and nothing collected.
    QTimer::singleShot(0, this, [this] { env->windows().endProgram(); });
    ctl<QPushButton>(main, "slot")->click();
    QCOMPARE(labels(main), QStringList(6, QString()));
    QVERIFY(main->quickPick().collected().isEmpty());
}

void TstQuickPick::patternsGoOntoANewCard_data() {
    QTest::addColumn<QByteArray>("cards"); // the card file before, empty for none
    QTest::addColumn<QString>("problem");  // the box the purchase window shows on opening
    QTest::newRow("no cards yet") << QByteArray() << QString();
    // Bytes that the card file cannot be read from, which makes the purchase window show its read
    // error.
    QTest::newRow("unreadable card file")
        << QByteArray("\x01\x02\x03", 3)
        << QStringLiteral("「MyData.txt」を読み込めませんでした。");
}

void TstQuickPick::patternsAskBeforeReplacingInput() {
    MainWindow* main = mainWindow();
    env->windows().show(QStringLiteral("MyData"));
    auto* w = env->windows().loaded<PurchaseCardWindow>();
    QVERIFY(w);
    // Types an amount and picks index 5, which reads "05", so the card has user input.
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("120"));
    ctl<QComboBox>(w, "Combo1", 0)->setCurrentIndex(5);
    env->fakes.random->values = script({12, 3, 43, 7, 25, 31});
    ctl<QPushButton>(main, "slot")->click();

    const QString question = QStringLiteral("入力中の内容を消して、新しいカードに記入しますか？");
    // Answering No keeps what was typed and chosen.
    env->fakes.messageBox->expect(question, MsgAnswer::No);
    ctl<QPushButton>(main, "ToCard")->click();
    KAZUNA_VERIFY_BOXES(*env);
    QCOMPARE(ctl<QLineEdit>(w, "Text1", 0)->text(), QStringLiteral("120"));
    QCOMPARE(ctl<QComboBox>(w, "Combo1", 0)->currentText(), QStringLiteral("05"));

    env->fakes.messageBox->expect(question, MsgAnswer::Yes);
    ctl<QPushButton>(main, "ToCard")->click();
    KAZUNA_VERIFY_BOXES(*env);
    QCOMPARE(ctl<QComboBox>(w, "Combo1", 0)->currentText(), QStringLiteral("03"));
    // After Yes the first pattern replaces the card, and the test expects the amount field to read
    // 98.
    QCOMPARE(ctl<QLineEdit>(w, "Text1", 0)->text(), QStringLiteral("98"));

    // Nothing typed since: the next patterns go on without a question.
    ctl<QPushButton>(main, "ToCard")->click();
    KAZUNA_VERIFY_BOXES(*env);
}

void TstQuickPick::patternsGoOntoANewCard() {
    QFETCH(QByteArray, cards);
    QFETCH(QString, problem);
    if (!cards.isEmpty())
        env->writeFile(QStringLiteral("MyData.txt"), cards);
    MainWindow* main = mainWindow();
    // ToCard stays disabled until a pattern has been drawn.
    QVERIFY(!ctl<QPushButton>(main, "ToCard")->isEnabled());
    env->fakes.random->values = script({12, 3, 43, 7, 25, 31});
    ctl<QPushButton>(main, "slot")->click();
    env->fakes.random->values = script({42, 4, 6, 8, 10, 2});
    ctl<QPushButton>(main, "slot")->click();
    QVERIFY(ctl<QPushButton>(main, "ToCard")->isEnabled());

    if (!problem.isEmpty())
        env->fakes.messageBox->expect(problem);
    ctl<QPushButton>(main, "ToCard")->click();
    KAZUNA_VERIFY_BOXES(*env);
    auto* w = env->windows().loaded<PurchaseCardWindow>();
    QVERIFY(w && w->isVisible());
    const auto line = [w](const char* list) {
        QStringList numbers;
        for (int i = 0; i < 6; ++i)
            numbers << ctl<QComboBox>(w, list, i)->currentText();
        return numbers.join(' ');
    };
    // Each list of six combos holds one pattern, sorted and padded; Combo4 to Combo6 stay at "00".
    QCOMPARE(line("Combo1"), QStringLiteral("03 07 12 25 31 43"));
    QCOMPARE(line("Combo2"), QStringLiteral("02 04 06 08 10 42"));
    for (const char* open : {"Combo4", "Combo5", "Combo6"})
        QCOMPARE(line(open), QStringLiteral("00 00 00 00 00 00")); // no numbers
    QVERIFY(ctl<QPushButton>(w, "CmdAdd")->isVisible());
    // Nothing is stored until the player registers the card.
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), cards);
    QVERIFY(!env->exists(QStringLiteral("MyData2.txt")));
    // An unreadable card file is not registered onto.
    if (!problem.isEmpty())
        return;

    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("98"));
    env->fakes.messageBox->expect(QStringLiteral("データを登録しますか？"), MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    QVERIFY(
        env->readFile(QStringLiteral("MyData.txt")).contains(",3,7,12,25,31,43,2,4,6,8,10,42,"));
}

QTEST_MAIN(TstQuickPick)
#include "tst_quickpick.moc"
