/*
 * Exercises the winning check window in both of its modes. In manual mode a draw number and six
 * numbers typed into Text1 and Text2 are judged against the draws in OldData.dat; in history mode,
 * chosen by the stored HitCheck1 setting or an open purchase window, the check judges the card
 * that window shows and hands the ranks to the purchase book, which writes them to MyData2.txt.
 * Each test starts from the five-draw Draws fixture and registers every expected message box
 * before the click that raises it, since the boxes carry the results. Helpers build the exact box
 * texts so rows can list, in order, the boxes one check must produce.
 */
#include "filelines.h"
#include "findcontrol.h"
#include "gui/check/prizeamountswindow.h"
#include "gui/check/winningcheckwindow.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/platform/twips.h"
#include "gui/purchases/amountdetailswindow.h"
#include "gui/purchases/lockablecombobox.h"
#include "gui/purchases/purchasecardwindow.h"
#include "gui/shell/mainwindow.h"
#include "testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {

// Five draws; the fake clock's default day (2002-08-22) makes draw 97 the latest held.
//   1: 1 2 3 4 5 6 + 7       3: 1 2 3 4 20 21 + 22     5: 30 31 32 33 34 35 + 36
//   2: 1 2 3 4 5 9 + 6       4: 1 2 3 10 11 12 + 13
const QByteArray Draws = "1,0,1,2,3,4,5,6,7\r\n"
                         "2,0,1,2,3,4,5,9,6\r\n"
                         "3,0,1,2,3,4,20,21,22\r\n"
                         "4,0,1,2,3,10,11,12,13\r\n"
                         "5,0,30,31,32,33,34,35,36\r\n";

using Line = QList<int>;
using Lines = QList<Line>;

// Against draw 1 these lines win the 1st..5th prize, and None wins nothing.
const Line First{1, 2, 3, 4, 5, 6};
const Line Second{1, 2, 3, 4, 5, 7};
const Line Third{1, 2, 3, 4, 5, 8};
const Line Fourth{1, 2, 3, 4, 8, 9};
const Line Fifth{1, 2, 3, 8, 9, 10};
const Line None{1, 2, 40, 41, 42, 43};
const Line Empty{0, 0, 0, 0, 0, 0};

// History-mode result boxes carry HistoryTitle and manual ones ManualTitle; refusals use "Kazuna".
const QString HistoryTitle = QStringLiteral(" 当選番号照合  ");
const QString ManualTitle = QStringLiteral("  照合結果  ");
// Indexed by rank: 0 is no message, 1..5 the prizes, 6 a miss; Label6 is compared with Rank[rank].
const QString Rank[7] = {
    QString(),
    QStringLiteral("  ◆１等当選！おめでとうございます。"),
    QStringLiteral("  ◆２等当選！おめでとうございます。"),
    QStringLiteral("  ◆３等当選！おめでとうございます。"),
    QStringLiteral("    ◆４等当選です！"),
    QStringLiteral("    ◆５等当選です！"),
    QStringLiteral("    残 念 で し た ！"),
};
const QString NoDataAfter5 = QStringLiteral("第5回以降のデータはありません。");
const QString NotDrawnAfter97 = QStringLiteral("第97回以降は、まだ抽選されていません。");
const QString ManualEmpty = QStringLiteral("照会したい回数と番号を再入力してください。");
const QString NoCard = QStringLiteral("照会したい購入カードを選択してください。");
const QString AllSix = QStringLiteral("６つ全ての購入番号を入力してください。");
const QString NumbersOnly = QStringLiteral("数字のみ入力してください");

// A winning line's box names the prize below the message; the fixtures have no prize file, so
// every prize is not out yet.
QString boxMessage(int rank, const QString& prize = QStringLiteral("未発表")) {
    // rank must be 0..6; 0 and 6 carry no amount, so their text is returned alone.
    if (rank < 1 || rank > 5)
        return Rank[rank];
    // Ranks 1..3 indent the amount by two blanks and 4..5 by four, so boxMessage(4) is Rank[4], a
    // newline, four blanks, the amount caption and 未発表.
    const QString indent(rank <= 3 ? 2 : 4, QLatin1Char(' '));
    return Rank[rank] + QLatin1Char('\n') + indent + QStringLiteral("当選金額：") + prize;
}
// One box per line of a single-draw card, naming the draw and the line's full-width letter.
QString lineBox(int draw, const QString& letter, int rank) {
    return QStringLiteral(" 【第 %1 回 %2 枠目の結果】\n\n").arg(draw).arg(letter) +
           boxMessage(rank);
}
// A continuous card's boxes name only the draw, one per line and draw.
QString drawBox(int draw, int rank) {
    return QStringLiteral(" 【第 %1 回の結果】\n\n").arg(draw) + boxMessage(rank);
}

} // namespace

class TstFrmHit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        env = std::make_unique<TestEnv>();
        // The draw file is in place before any window loads, so every check reads the five draws.
        env->writeFile(QStringLiteral("OldData.dat"), Draws);
    }
    void cleanup() {
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void loadsInManualMode();
    void startMode_data();
    void startMode();
    void modeSwitchFollowsThePurchaseWindow();
    void manualCheck_data();
    void manualCheck();
    void numbersOnly_data();
    void numbersOnly();
    void singleDrawCard_data();
    void singleDrawCard();
    void continuousCardOverThreeDraws();
    void resultsFileIsWrittenOnceAfterTheLastDraw();
    void continuousCardStopsAtAMissingDraw_data();
    void continuousCardStopsAtAMissingDraw();
    void drawRegisteredSinceLoadIsJudged();
    void checkJudgesTheCardAsShown();
    void purchaseWindowClosedDuringTheCheck();
    void cardWithoutAUsableDrawNumber_data();
    void cardWithoutAUsableDrawNumber();
    void checkClosesTheAmountDetails();
    void prizeAmountsForTheDraw();
    void damagedDrawFileIsReported();
    void closingUnloads();
    void prizeMoneyInTheBox_data();
    void prizeMoneyInTheBox();

private:
    // Fetching loads the window without showing it.
    WinningCheckWindow* open() { return env->windows().get<WinningCheckWindow>(); }
    // The winning check in history mode beside the purchase window on the given cards.
    WinningCheckWindow* openHistory(const QByteArray& cards, const QByteArray& results = {}) {
        env->writeFile(QStringLiteral("MyData.txt"), cards);
        if (!results.isEmpty())
            env->writeFile(QStringLiteral("MyData2.txt"), results);
        // Storing HitCheck1 as 1 before the window loads makes it start in history mode, which
        // brings up the purchase window on the written cards.
        env->settings().save(QStringLiteral("CheckList"), QStringLiteral("HitCheck1"),
                             QStringLiteral("1"));
        WinningCheckWindow* hit = open();
        hit->show();
        return hit;
    }
    // Null once the purchase window has been unloaded.
    PurchaseCardWindow* card() { return env->windows().loaded<PurchaseCardWindow>(); }
    PurchaseBook& book() { return env->program().purchases(); }
    // A closed window goes once the event loop gets to it.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QStringList boxTexts() const {
        QStringList texts;
        for (const ShownBox& b : env->fakes.messageBox->shown)
            texts << b.text;
        return texts;
    }
    // Boxes are expected in the order given, so the list is also the order the check must show
    // them in.
    void expectBoxes(const QStringList& texts) {
        for (const QString& t : texts)
            env->fakes.messageBox->expect(t);
    }
    QString setting() const {
        return env->settings().read(QStringLiteral("CheckList"), QStringLiteral("HitCheck1"));
    }
    // History mode needs every sign at once: ticked box, hidden draw entry, visible Label7,
    // disabled number boxes and red caption; inManualMode asks the reverse, with blue.
    bool inHistoryMode(WinningCheckWindow* hit) {
        return ctl<QCheckBox>(hit, "Check1")->isChecked() &&
               !ctl<QLineEdit>(hit, "Text1")->isVisibleTo(hit) &&
               ctl<QLabel>(hit, "Label7")->isVisibleTo(hit) &&
               !ctl<QLineEdit>(hit, "Text2", 0)->isEnabled() &&
               !ctl<QLineEdit>(hit, "Text2", 5)->isEnabled() &&
               ctl<QCheckBox>(hit, "Check1")->palette().color(QPalette::WindowText) ==
                   QColor(0xFF, 0, 0);
    }
    bool inManualMode(WinningCheckWindow* hit) {
        return !ctl<QCheckBox>(hit, "Check1")->isChecked() &&
               ctl<QLineEdit>(hit, "Text1")->isVisibleTo(hit) &&
               !ctl<QLabel>(hit, "Label7")->isVisibleTo(hit) &&
               ctl<QLineEdit>(hit, "Text2", 0)->isEnabled() &&
               ctl<QLineEdit>(hit, "Text2", 5)->isEnabled() &&
               ctl<QCheckBox>(hit, "Check1")->palette().color(QPalette::WindowText) ==
                   QColor(0, 0, 0xFF);
    }

    std::unique_ptr<TestEnv> env;
};

void TstFrmHit::loadsInManualMode() {
    WinningCheckWindow* hit = open();
    QVERIFY(!hit->isVisible());
    QCOMPARE(hit->windowTitle(), QStringLiteral("当選番号照合"));
    QCOMPARE(hit->size(), QSize(twipsToPixelsX(4770), twipsToPixelsY(5400)));
    // Draw 97 comes from the fake clock's day, while count is the five draws in the file.
    QCOMPARE(hit->latestHeldDraw, 97);
    QCOMPARE(hit->count(), 5);
    QVERIFY(inManualMode(hit));
    QVERIFY(!env->windows().loaded<PurchaseCardWindow>());
    QCOMPARE(ctl<QLabel>(hit, "Label1")->text(), QStringLiteral("　当選番号照合"));
    QCOMPARE(ctl<QLabel>(hit, "Label5")->text(), QStringLiteral("回　の照合"));
    QCOMPARE(ctl<QLabel>(hit, "Label9")->text(), QStringLiteral("購入番号："));
    QCOMPARE(ctl<QCheckBox>(hit, "Check1")->text(), QStringLiteral("購入履歴を照合する"));
    QCOMPARE(ctl<QPushButton>(hit, "Hit")->text(), QStringLiteral("照  合"));
    QCOMPARE(ctl<QPushButton>(hit, "Haitou")->text(), QStringLiteral("当選金額"));
    QCOMPARE(ctl<QPushButton>(hit, "Comd1")->text(), QStringLiteral("閉じる"));
    QCOMPARE(ctl<QGroupBox>(hit, "Frame1")->title(), QStringLiteral("【注意事項】"));
    const QStringList notice = ctl<QLabel>(hit, "Label8")->text().split(QLatin1Char('\n'));
    QCOMPARE(notice.size(), 5);
    QCOMPARE(notice[0], QStringLiteral("　当選番号及び当選金額の最終的なご確認は、"));
    QCOMPARE(notice[1], QStringLiteral("発売元発表のものと照合してください。"));
    QVERIFY(notice[2].startsWith(QStringLiteral(" PC : https://")));
    QVERIFY(notice[3].startsWith(QStringLiteral(" 携帯 : https://")));
    QCOMPARE(notice[4], QStringLiteral("あらかじめご了承ください。"));
    QCOMPARE(ctl<QLabel>(hit, "Label2", 0)->text(), QStringLiteral("本数字："));
    QCOMPARE(ctl<QLabel>(hit, "Label3", 0)->text(), QStringLiteral("ボーナス数字："));
    // Each caption of the drawn-numbers rows sits 80 twips below its value label.
    QCOMPARE(ctl<QLabel>(hit, "Label2", 0)->y(),
             ctl<QLabel>(hit, "Label2", 1)->y() + twipsToPixelsY(80));
    QCOMPARE(ctl<QLabel>(hit, "Label3", 0)->y(),
             ctl<QLabel>(hit, "Label3", 1)->y() + twipsToPixelsY(80));
    QVERIFY(ctl<QLabel>(hit, "Label2", 1)->text().isEmpty());
    QVERIFY(ctl<QLabel>(hit, "Label6")->text().isEmpty());
    // The window is registered under the form name frmHit.
    QCOMPARE(env->windows().window(QStringLiteral("frmHit")), hit);
}

void TstFrmHit::startMode_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("purchaseWindowOpen");
    QTest::addColumn<bool>("history");
    QTest::newRow("nothing stored") << QString() << false << false;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("1") << "1" << false << true;
    // An open purchase window puts the check into history mode even when 0 is stored.
    QTest::newRow("0, purchase window open") << "0" << true << true;
    QTest::newRow("1, purchase window open") << "1" << true << true;
    // A setting that does not read as a number counts as manual.
    QTest::newRow("unreadable") << "x" << false << false;
}

void TstFrmHit::startMode() {
    QFETCH(QString, stored);
    QFETCH(bool, purchaseWindowOpen);
    QFETCH(bool, history);
    if (!stored.isEmpty())
        env->settings().save(QStringLiteral("CheckList"), QStringLiteral("HitCheck1"), stored);
    if (purchaseWindowOpen)
        env->windows().get<PurchaseCardWindow>()->show();
    WinningCheckWindow* hit = open();
    QCOMPARE(inHistoryMode(hit), history);
    QCOMPARE(inManualMode(hit), !history);
    // History mode brings up the purchase window; manual mode leaves it closed.
    QCOMPARE(card() != nullptr, history);
    if (history)
        QVERIFY(card()->isVisible());
    // Only history mode rewrites the setting, to "1"; manual mode leaves the stored text, even
    // "x", as it was.
    QCOMPARE(setting(), history ? QStringLiteral("1") : stored);
}

void TstFrmHit::modeSwitchFollowsThePurchaseWindow() {
    WinningCheckWindow* hit = open();
    // Filled in so the switch can be seen to clear them.
    ctl<QLineEdit>(hit, "Text1")->setText(QStringLiteral("3"));
    ctl<QLineEdit>(hit, "Text2", 0)->setText(QStringLiteral("12"));
    ctl<QLabel>(hit, "Label2", 1)->setText(QStringLiteral("old"));

    ctl<QCheckBox>(hit, "Check1")->setChecked(true);
    QVERIFY(inHistoryMode(hit));
    QCOMPARE(setting(), QStringLiteral("1"));
    QVERIFY(card() && card()->isVisible());
    QVERIFY(ctl<QLineEdit>(hit, "Text1")->text().isEmpty());
    QVERIFY(ctl<QLineEdit>(hit, "Text2", 0)->text().isEmpty());
    QVERIFY(ctl<QLabel>(hit, "Label2", 1)->text().isEmpty());

    // Closing the purchase window returns the check to manual mode and stores that.
    ctl<QPushButton>(card(), "Close")->click();
    // Closed windows are deleted later, so the deferred deletions are flushed before card() is
    // asked again.
    settle();
    QVERIFY(!card());
    QVERIFY(inManualMode(hit));
    QCOMPARE(setting(), QStringLiteral("0"));

    // Unticking closes the purchase window.
    ctl<QCheckBox>(hit, "Check1")->setChecked(true);
    QVERIFY(card());
    // Unticking closes the purchase window, which is gone after the next settle.
    ctl<QCheckBox>(hit, "Check1")->setChecked(false);
    settle();
    QVERIFY(!card());
    QVERIFY(inManualMode(hit));
    QCOMPARE(setting(), QStringLiteral("0"));
}

void TstFrmHit::manualCheck_data() {
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("numbers"); // "_" for an empty box
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<QString>("drawn"); // Label2(1) afterwards
    QTest::addColumn<int>("rank");      // the message in Label6, 0 = none
    const QString Kazuna = QStringLiteral("Kazuna");
    // The drawn numbers appear in Label2(1) as blank-padded values joined by commas.
    const QString draw1 = QStringLiteral(" 1 , 2 , 3 , 4 , 5 , 6");

    QTest::newRow("1st") << "1"
                         << "1 2 3 4 5 6" << ManualTitle << boxMessage(1) << MsgIcon::None << draw1
                         << 1;
    // The order of the typed numbers does not matter: 7 meets the bonus of draw 1 wherever it
    // stands.
    QTest::newRow("2nd, bonus in the first box")
        << "1"
        << "7 1 2 3 4 5" << ManualTitle << boxMessage(2) << MsgIcon::None << draw1 << 2;
    QTest::newRow("3rd") << "1"
                         << "1 2 3 4 5 9" << ManualTitle << boxMessage(3) << MsgIcon::None << draw1
                         << 3;
    QTest::newRow("4th") << "1"
                         << "1 2 3 4 10 11" << ManualTitle << boxMessage(4) << MsgIcon::None
                         << draw1 << 4;
    QTest::newRow("5th") << "1"
                         << "1 2 3 10 11 12" << ManualTitle << boxMessage(5) << MsgIcon::None
                         << draw1 << 5;
    QTest::newRow("two matches") << "1"
                                 << "1 2 10 11 12 13" << ManualTitle << boxMessage(6)
                                 << MsgIcon::None << draw1 << 6;
    // Leading zeros are read away: 01..06 meet 1..6.
    QTest::newRow("05 matches 5") << "1"
                                  << "01 02 03 04 05 06" << ManualTitle << boxMessage(1)
                                  << MsgIcon::None << draw1 << 1;
    // 005 does not meet 5, leaving 1, 2, 3, 4 and 6: five numbers without the bonus, so 3rd.
    QTest::newRow("005 does not") << "1"
                                  << "005 1 2 3 4 6" << ManualTitle << boxMessage(3)
                                  << MsgIcon::None << draw1 << 3;
    // Draw ２ is read as 2; 1..6 meets 1..5 and the bonus 6 of 1 2 3 4 5 9 + 6, so 2nd prize.
    QTest::newRow("full-width") << "２"
                                << "１ ２ ３ ４ ５ ６" << ManualTitle << boxMessage(2)
                                << MsgIcon::None << " 1 , 2 , 3 , 4 , 5 , 9" << 2;
    // With one box empty the check refuses before touching the draws, so Label2(1) keeps "old".
    QTest::newRow("a box empty") << "1"
                                 << "1 2 3 _ 5 6" << Kazuna << AllSix << MsgIcon::Critical << draw1
                                 << 0;
    // Refused before the history is addressed: the shown draw stays.
    QTest::newRow("no draw number")
        << ""
        << "1 2 3 4 5 6" << Kazuna << ManualEmpty << MsgIcon::Critical << "old" << 0;
    // 0 and negative draws get the same refusal as an empty draw box.
    QTest::newRow("draw 0") << "0"
                            << "1 2 3 4 5 6" << Kazuna << ManualEmpty << MsgIcon::Critical << "old"
                            << 0;
    QTest::newRow("negative draw")
        << "-3"
        << "1 2 3 4 5 6" << Kazuna << ManualEmpty << MsgIcon::Critical << "old" << 0;
    // Draws 6 through 97 are held by the date but absent from the file: Label2(1) is cleared and
    // the draw results window opens.
    QTest::newRow("draw not stored")
        << "6"
        << "1 2 3 4 5 6" << Kazuna << NoDataAfter5 << MsgIcon::Critical << QString() << 0;
    QTest::newRow("draw 97 not stored")
        << "97"
        << "1 2 3 4 5 6" << Kazuna << NoDataAfter5 << MsgIcon::Critical << QString() << 0;
    // Draws after the latest held, 98 up to the 16-bit limit 32767, have not been drawn and get an
    // Information box.
    QTest::newRow("draw not held yet")
        << "98"
        << "1 2 3 4 5 6" << Kazuna << NotDrawnAfter97 << MsgIcon::Information << QString() << 0;
    QTest::newRow("largest draw number")
        << "32767"
        << "1 2 3 4 5 6" << Kazuna << NotDrawnAfter97 << MsgIcon::Information << QString() << 0;
}

void TstFrmHit::manualCheck() {
    QFETCH(QString, draw);
    QFETCH(QString, numbers);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(MsgIcon, icon);
    QFETCH(QString, drawn);
    QFETCH(int, rank);
    WinningCheckWindow* hit = open();
    hit->show();
    ctl<QLabel>(hit, "Label2", 1)->setText(QStringLiteral("old"));
    ctl<QLineEdit>(hit, "Text1")->setText(draw);
    // "_" stands for a box left empty, so every row fills all six boxes.
    const QStringList typed = numbers.split(QLatin1Char(' '));
    for (int i = 0; i < 6; ++i)
        ctl<QLineEdit>(hit, "Text2", i)
            ->setText(typed[i] == QLatin1String("_") ? QString() : typed[i]);
    expectBoxes({text});

    ctl<QPushButton>(hit, "Hit")->click();

    const QList<ShownBox>& shown = env->fakes.messageBox->shown;
    // Each row raises exactly one box, with only an OK button.
    QCOMPARE(shown.size(), 1);
    const ShownBox& box = shown.last();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(ctl<QLabel>(hit, "Label2", 1)->text(), drawn);
    QCOMPARE(ctl<QLabel>(hit, "Label6")->text(), Rank[rank]);
    if (rank != 0) {
        // A miss is shown in the button text colour, any prize in red.
        const QColor expected =
            rank == 6 ? hit->palette().color(QPalette::ButtonText) : QColor(0xFF, 0, 0);
        QCOMPARE(ctl<QLabel>(hit, "Label6")->palette().color(QPalette::WindowText), expected);
    }
    // The draw results window comes up, widened, only for a held draw the history lacks.
    DrawResultsWindow* old = env->windows().loaded<DrawResultsWindow>();
    QCOMPARE(old != nullptr, text == NoDataAfter5);
    if (old) {
        QVERIFY(old->isVisible());
        // The draw results window is widened to 11000 twips.
        QCOMPARE(old->width(), twipsToPixelsX(11000));
    }
}

void TstFrmHit::numbersOnly_data() {
    QTest::addColumn<int>("box"); // -1 = Text1, else Text2(box)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("draw: letters") << -1 << "abc" << QString();
    QTest::newRow("draw: digits then a letter") << -1 << "12a" << QString();
    // The draw box keeps up to 32767; 32768 no longer fits 16 bits and is refused.
    QTest::newRow("draw: beyond 16 bits") << -1 << "32768" << QString();
    QTest::newRow("draw: 16-bit") << -1 << "32767"
                                  << "32767";
    // Full-width digits stay as typed in the draw box, but a number box turns ０５ into 05 and trims
    // the blanks around 7.
    QTest::newRow("draw: full-width") << -1 << "１２"
                                      << "１２";
    QTest::newRow("number: letter") << 3 << "x" << QString();
    QTest::newRow("number: decimal point") << 3 << "1.5" << QString();
    QTest::newRow("number: beyond 16 bits") << 5 << "40000" << QString();
    QTest::newRow("number: 05") << 0 << "05"
                                << "05";
    QTest::newRow("number: full-width") << 2 << "０５"
                                        << "05";
    QTest::newRow("number: blanks") << 4 << " 7 "
                                    << "7";
}

void TstFrmHit::numbersOnly() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    WinningCheckWindow* hit = open();
    QLineEdit* edit = box < 0 ? ctl<QLineEdit>(hit, "Text1") : ctl<QLineEdit>(hit, "Text2", box);
    // A refused entry leaves the box empty and raises one Critical box.
    if (kept.isEmpty())
        expectBoxes({NumbersOnly});
    edit->setText(typed);
    QCOMPARE(edit->text(), kept);
    if (kept.isEmpty()) {
        QCOMPARE(env->fakes.messageBox->shown.size(), 1);
        QCOMPARE(env->fakes.messageBox->shown[0].text, NumbersOnly);
        QCOMPARE(env->fakes.messageBox->shown[0].icon, MsgIcon::Critical);
    }
}

void TstFrmHit::singleDrawCard_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<int>>("codes");
    // Slots follow the lines: A, B and C rank 1, 2 and 6, and slots 4 and 5 stay 0.
    QTest::newRow("A..C") << Lines{First, Second, None}
                          << QStringList{lineBox(1, "Ａ", 1), lineBox(1, "Ｂ", 2),
                                         lineBox(1, "Ｃ", 6)}
                          << QList<int>{1, 2, 6, 0, 0};
    QTest::newRow("A..E") << Lines{Fifth, Fourth, Third, Second, First}
                          << QStringList{lineBox(1, "Ａ", 5), lineBox(1, "Ｂ", 4),
                                         lineBox(1, "Ｃ", 3), lineBox(1, "Ｄ", 2),
                                         lineBox(1, "Ｅ", 1)}
                          << QList<int>{5, 4, 3, 2, 1};
    // The empty line B ends the card, so line C's 1st prize is never judged.
    QTest::newRow("an empty line ends the card")
        << Lines{Second, Empty, First} << QStringList{lineBox(1, "Ａ", 2)}
        << QList<int>{2, 0, 0, 0, 0};
}

void TstFrmHit::singleDrawCard() {
    QFETCH(Lines, lines);
    QFETCH(QStringList, boxes);
    QFETCH(QList<int>, codes);
    // Card 1 for draw 1 with the row's lines.
    WinningCheckWindow* hit = openHistory(cardLine(1, 1, lines));
    QVERIFY(inHistoryMode(hit));
    expectBoxes(boxes);
    ctl<QPushButton>(hit, "Hit")->click();

    QCOMPARE(boxTexts(), boxes);
    for (const ShownBox& b : env->fakes.messageBox->shown) {
        QCOMPARE(b.title, HistoryTitle);
        QCOMPARE(b.icon, MsgIcon::None);
        QCOMPARE(b.buttons, MsgButtons::Ok);
    }
    // Label7 shows the draw judged, Label2(1) its six numbers and Label3(1) its bonus.
    QCOMPARE(ctl<QLabel>(hit, "Label7")->text(), QStringLiteral("1"));
    QCOMPARE(ctl<QLabel>(hit, "Label2", 1)->text(), QStringLiteral(" 1 , 2 , 3 , 4 , 5 , 6"));
    QCOMPARE(ctl<QLabel>(hit, "Label3", 1)->text(), QStringLiteral(" 7"));
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), resultLine(1, 1, codes, 1));
    PurchaseCardWindow* w = card();
    const CardResult& r = book().currentResult();
    // The book's current result is marked with CheckType 1.
    QCOMPARE(r.field(CardResult::CheckType), 1);
    QCOMPARE(r.code(1), codes[0]);
    QCOMPARE(r.code(5), codes[4]);
    // The highlight was on the last line judged and is hidden again.
    QVERIFY(!ctl<QFrame>(w, "Shape1")->isVisible());
    // The hidden highlight stays at the row of the last judged line, whose index is the number of
    // boxes.
    QCOMPARE(ctl<QFrame>(w, "Shape1")->y(),
             cardList<LockableComboBox>(w, int(boxes.size()), 0)->y());
}

void TstFrmHit::continuousCardOverThreeDraws() {
    // Card 1: one draw, five lines; card 2: line A over draws 2..4, holding results for its
    // slots 4 and 5 from before.
    WinningCheckWindow* hit = openHistory(
        cardLine(1, 1, {First, Second, Third, Fourth, Fifth}) + cardLine(2, 2, {First}, 1, 0, 2),
        resultLine(1, 0, {}, 0) + resultLine(2, 1, {0, 0, 0, 6, 3}, 1));
    PurchaseCardWindow* w = card();
    // The book opens on the last card, card 2.
    QCOMPARE(book().currentIndex(), 2);

    // Rew1 moves to card 1, a single-draw card for draw 1 whose lines rank 1..5.
    ctl<QPushButton>(w, "Rew1")->click();
    expectBoxes({lineBox(1, "Ａ", 1), lineBox(1, "Ｂ", 2), lineBox(1, "Ｃ", 3), lineBox(1, "Ｄ", 4),
                 lineBox(1, "Ｅ", 5)});
    ctl<QPushButton>(hit, "Hit")->click();
    QCOMPARE(env->fakes.messageBox->shown.size(), 5);

    ctl<QPushButton>(w, "Next1")->click();
    env->fakes.messageBox->clear();
    // Line A = First ranks 2 against draw 2 (five numbers and bonus 6), 4 against draw 3 and 5
    // against draw 4.
    const QStringList boxes{drawBox(2, 2), drawBox(3, 4), drawBox(4, 5)};
    expectBoxes(boxes);
    ctl<QPushButton>(hit, "Hit")->click();
    QCOMPARE(boxTexts(), boxes);
    // Label7 ends on the last draw judged.
    QCOMPARE(ctl<QLabel>(hit, "Label7")->text(), QStringLiteral("4"));
    QCOMPARE(ctl<QLabel>(hit, "Label2", 1)->text(), QStringLiteral(" 1 , 2 , 3 , 10 , 11 , 12"));
    // Slots 1..3 are the three draws; 4 and 5 keep what this card held, not card 1's ranks.
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")),
             resultLine(1, 1, {1, 2, 3, 4, 5}, 1) + resultLine(2, 1, {2, 4, 5, 6, 3}, 1));
}

void TstFrmHit::resultsFileIsWrittenOnceAfterTheLastDraw() {
    // Every save of the results fails here and says so: the boxes count the saves.
    QVERIFY(QDir(env->dir()).mkdir(QStringLiteral("MyData2.txt")));
    const QString unreadable = QStringLiteral("「MyData2.txt」を読み込めませんでした。");
    const QString unwritable = QStringLiteral(
        "購入データのファイルを正しく読み込めなかったため、照合結果を保存しませんでした。");
    expectBoxes({unreadable});
    // Line B is hidden on a continuous card, but it was bought and is judged all the same.
    WinningCheckWindow* hit = openHistory(cardLine(1, 1, {First, Second}, 1, 0, 1));
    // First ranks 1 and 2 and Second 2 and 3 against draws 1 and 2; the boxes go draw by draw,
    // each line in turn.
    const QStringList boxes{drawBox(1, 1), drawBox(1, 2), drawBox(2, 2), drawBox(2, 3)};
    // One failed save after the last draw, not one per draw.
    expectBoxes(boxes + QStringList{unwritable});
    ctl<QPushButton>(hit, "Hit")->click();
    const QStringList texts = boxTexts();
    QCOMPARE(texts.size(), 6);
    QVERIFY(texts[0].startsWith(unreadable));
    QCOMPARE(texts.mid(1, 4), boxes);
    QVERIFY(texts[5].startsWith(unwritable));
    // Both lines speak for the same draw; the draw keeps its best rank, not the last one.
    const CardResult& r = book().currentResult();
    QCOMPARE(r.code(1), 1);
    // Slot 2 holds draw 2's better rank, 2 from line A, not line B's later 3.
    QCOMPARE(r.code(2), 2);
}

void TstFrmHit::continuousCardStopsAtAMissingDraw_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("message");
    QTest::addColumn<MsgIcon>("icon");
    QTest::newRow("held but not stored") << QDate(2002, 8, 22) << NoDataAfter5 << MsgIcon::Critical;
    // Draw 6 is on 2000-11-09: that day, draw 5 is the latest held.
    QTest::newRow("not drawn yet")
        << QDate(2000, 11, 9) << QStringLiteral("第5回以降は、まだ抽選されていません。")
        << MsgIcon::Information;
}

void TstFrmHit::continuousCardStopsAtAMissingDraw() {
    QFETCH(QDate, today);
    QFETCH(QString, message);
    QFETCH(MsgIcon, icon);
    // The fake clock decides which draws count as held.
    env->fakes.clock->date = today;
    // Line A over draws 3..7; 6 and 7 are missing.
    WinningCheckWindow* hit = openHistory(cardLine(1, 3, {First}, 1, 0, 4));
    // The Critical row is the one where draw 6 is held but absent from the file.
    const bool stored = icon == MsgIcon::Critical;
    // First ranks 4, 5 and 6 against draws 3, 4 and 5, then the missing draw 6 is reported.
    const QStringList boxes{drawBox(3, 4), drawBox(4, 5), drawBox(5, 6), message};
    expectBoxes(boxes);
    ctl<QPushButton>(hit, "Hit")->click();
    QCOMPARE(boxTexts(), boxes);
    QCOMPARE(env->fakes.messageBox->shown.last().icon, icon);
    // Label7 is left on the missing draw, with the draw's numbers cleared.
    QCOMPARE(ctl<QLabel>(hit, "Label7")->text(), QStringLiteral("6"));
    QVERIFY(ctl<QLabel>(hit, "Label2", 1)->text().isEmpty());
    QVERIFY(ctl<QLabel>(hit, "Label3", 1)->text().isEmpty());
    QCOMPARE(env->windows().loaded<DrawResultsWindow>() != nullptr, stored);
    // The draws judged are handed over, but nothing is saved yet.
    const CardResult& r = book().currentResult();
    QCOMPARE(r.code(1), 4);
    QCOMPARE(r.code(2), 5);
    QCOMPARE(r.code(3), 6);
    QCOMPARE(r.code(4), 0);
    // The ranks reach the book, but the results file is not written.
    QVERIFY(!env->exists(QStringLiteral("MyData2.txt")));
}

void TstFrmHit::drawRegisteredSinceLoadIsJudged() {
    // The purchase window loads the check unseen; a draw written to the file afterwards is
    // still judged.
    WinningCheckWindow* hit = openHistory(cardLine(1, 6, {First}));
    // Five draws at load, before the file gains draw 6.
    QCOMPARE(hit->count(), 5);
    env->writeFile(QStringLiteral("OldData.dat"), Draws + "6,0,1,2,3,4,5,6,7\r\n");
    const QStringList boxes{lineBox(6, "Ａ", 1)};
    expectBoxes(boxes);
    ctl<QPushButton>(hit, "Hit")->click();
    QCOMPARE(boxTexts(), boxes);
    // The check rereads the draw file on Hit and now finds six draws, without loading the OldData
    // window.
    QCOMPARE(hit->count(), 6);
    QVERIFY(!env->windows().isLoaded(QStringLiteral("OldData")));
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), resultLine(1, 1, {1}, 1));
}

void TstFrmHit::checkJudgesTheCardAsShown() {
    // Card 1 holds line A = First for draw 1; the user corrects draw and line on screen and
    // checks before registering.
    WinningCheckWindow* hit = openHistory(cardLine(1, 1, {First}));
    PurchaseCardWindow* w = card();
    // After ComChg the draw number and the six combos are changed on screen only.
    w->findChild<QPushButton*>(QStringLiteral("ComChg"))->click();
    w->findChild<QLineEdit*>(QStringLiteral("Text1(0)"))->setText(QStringLiteral("2"));
    // setCurrentIndex(Fourth[i]) picks the entry at the index equal to each number, 1 2 3 4 8 9.
    for (int i = 0; i < 6; ++i)
        w->findChild<QComboBox*>(QStringLiteral("Combo1(%1)").arg(i))->setCurrentIndex(Fourth[i]);
    // Against draw 2 (1 2 3 4 5 9 + 6) the corrected line holds five numbers: 3rd prize.
    expectBoxes({lineBox(2, "Ａ", 3)});
    ctl<QPushButton>(hit, "Hit")->click();
    QCOMPARE(boxTexts(), QStringList{lineBox(2, "Ａ", 3)});
    // The saved result holds the corrected line's rank, while MyData.txt keeps the card as first
    // written.
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), resultLine(1, 1, {3}, 1));
    // The card itself is not registered by the check.
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), cardLine(1, 1, {First}));
}

void TstFrmHit::purchaseWindowClosedDuringTheCheck() {
    WinningCheckWindow* hit = openHistory(cardLine(1, 1, {First, Second, Third}));
    expectBoxes({lineBox(1, "Ａ", 1)});
    // Closing the purchase window from inside B's box ends the check at that box.
    env->fakes.messageBox->expect(lineBox(1, "Ｂ", 2), MsgAnswer::Ok, [this] { card()->close(); });
    ctl<QPushButton>(hit, "Hit")->click();
    // The check ends with the window: line C is not judged. Line A's result was handed over
    // before and saved as the window closed; line B's went nowhere.
    QCOMPARE(boxTexts(), (QStringList{lineBox(1, "Ａ", 1), lineBox(1, "Ｂ", 2)}));
    // Only A's rank reaches the saved results.
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), resultLine(1, 1, {1}, 1));
    QVERIFY(!card());
    QVERIFY(inManualMode(hit));
    settle();
}

void TstFrmHit::cardWithoutAUsableDrawNumber_data() {
    QTest::addColumn<QByteArray>("cards");
    QTest::addColumn<bool>("newCard");
    // An empty card file leaves a new card.
    QTest::newRow("new card") << QByteArray() << true;
    QTest::newRow("draw 0") << cardLine(1, 0, {First}) << false;
    QTest::newRow("beyond 16 bits") << cardLine(1, 40000, {First}) << false;
}

void TstFrmHit::cardWithoutAUsableDrawNumber() {
    QFETCH(QByteArray, cards);
    QFETCH(bool, newCard);
    WinningCheckWindow* hit = openHistory(cards);
    // A new card comes with the coming draw: the player has taken it out.
    if (newCard)
        ctl<QLineEdit>(card(), "Text1", 0)->clear();
    // Every case is refused with NoCard and nothing is saved.
    expectBoxes({NoCard});
    ctl<QPushButton>(hit, "Hit")->click();
    QCOMPARE(boxTexts(), QStringList{NoCard});
    QCOMPARE(env->fakes.messageBox->shown.last().icon, MsgIcon::Critical);
    QVERIFY(!env->exists(QStringLiteral("MyData2.txt")));
}

void TstFrmHit::checkClosesTheAmountDetails() {
    WinningCheckWindow* hit = openHistory(cardLine(1, 1, {First}));
    // ComMoney opens the amount details window beside the purchase window.
    ctl<QPushButton>(card(), "ComMoney")->click();
    QVERIFY(env->windows().loaded<AmountDetailsWindow>());
    expectBoxes({lineBox(1, "Ａ", 1)});
    ctl<QPushButton>(hit, "Hit")->click();
    // Running the check closes it; settle lets its deletion happen.
    settle();
    QVERIFY(!env->windows().loaded<AmountDetailsWindow>());
}

void TstFrmHit::prizeAmountsForTheDraw() {
    QByteArray prizes;
    // Each draw records 1, 2, 3, 4 and 5 winners for ranks 1..5, so box 1 of a shown draw reads 1.
    for (int i = 1; i <= 5; ++i)
        prizes += QByteArray::number(i) + ",0,1,100,2,200,3,300,4,400,5,500,0,0\r\n";
    env->writeFile(QStringLiteral("HitData2.dat"), prizes);

    WinningCheckWindow* hit = open();
    ctl<QLineEdit>(hit, "Text1")->setText(QStringLiteral("3"));
    // In manual mode Haitou opens the prize window on the draw typed in Text1.
    ctl<QPushButton>(hit, "Haitou")->click();
    PrizeAmountsWindow* yen = env->windows().loaded<PrizeAmountsWindow>();
    QVERIFY(yen && yen->isVisible());
    QCOMPARE(ctl<QLineEdit>(yen, "Text1(0)")->text(), QStringLiteral("3"));
    QCOMPARE(ctl<QLineEdit>(yen, "Text1(1)")->text(), QStringLiteral("1"));

    // In history mode the card's draw is shown.
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 4, {First}));
    ctl<QCheckBox>(hit, "Check1")->setChecked(true);
    ctl<QPushButton>(hit, "Haitou")->click();
    // The same prize window moves to draw 4, the card's draw in history mode.
    QCOMPARE(env->windows().loaded<PrizeAmountsWindow>(), yen);
    QCOMPARE(ctl<QLineEdit>(yen, "Text1(0)")->text(), QStringLiteral("4"));
}

void TstFrmHit::damagedDrawFileIsReported() {
    // Draw 6 is cut off after two numbers.
    env->writeFile(QStringLiteral("OldData.dat"), Draws + "6,0,1,2");
    expectBoxes({QStringLiteral("「OldData.dat」を正しく読み込めませんでした。")});
    WinningCheckWindow* hit = open();
    // Only the five complete draws count, and the box says the check uses them.
    QCOMPARE(hit->count(), 5);
    QVERIFY(env->fakes.messageBox->shown.value(0).text.endsWith(
        QStringLiteral("\n第5回までの当選番号で照合します。")));
}

void TstFrmHit::closingUnloads() {
    WinningCheckWindow* hit = openHistory(cardLine(1, 1, {First}));
    QPointer<WinningCheckWindow> alive(hit);
    // Closing the check unloads it.
    ctl<QPushButton>(hit, "Comd1")->click();
    settle();
    QVERIFY(!alive);
    QVERIFY(!env->windows().loaded<WinningCheckWindow>());
    // The purchase window stays, and closing it later leaves the setting alone.
    QVERIFY(card());
    card()->close();
    settle();
    QVERIFY(!card());
    // With the check gone, closing the purchase window leaves HitCheck1 at 1.
    QCOMPARE(setting(), QStringLiteral("1"));
    QVERIFY(!env->windows().loaded<WinningCheckWindow>());
}

void TstFrmHit::prizeMoneyInTheBox_data() {
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("text");
    QTest::newRow("3rd prize of draw 1") << "1"
                                         << "1 2 3 4 5 9" << boxMessage(3, "550,400円");
    QTest::newRow("5th prize of draw 1") << "1"
                                         << "1 2 3 10 11 12" << boxMessage(5, "1,000円");
    // The prize file records no 1st prize winner for draw 1: there is no amount to wait for.
    QTest::newRow("rank nobody won") << "1"
                                     << "1 2 3 4 5 6" << boxMessage(1, "該当なし");
    // Draw 2 is not in the prize file, so the amount stays 未発表.
    QTest::newRow("draw beyond the prize file") << "2"
                                                << "1 2 3 4 5 6" << boxMessage(2);
    // A miss carries no amount line.
    QTest::newRow("no prize, no amount") << "1"
                                         << "1 2 10 11 12 13" << Rank[6];
}

void TstFrmHit::prizeMoneyInTheBox() {
    QFETCH(QString, draw);
    QFETCH(QString, numbers);
    QFETCH(QString, text);
    // Draw 1 records, rank by rank, winners then amount: 0 and 0 for 1st, 2 and 10,000,000 for
    // 2nd, 100 and 550,400 for 3rd, 5,000 and 9,800 for 4th, 90,000 and 1,000 for 5th.
    env->writeFile(QStringLiteral("HitData2.dat"),
                   "1,0,0,0,2,10000000,100,550400,5000,9800,90000,1000,400000000,0\r\n");
    WinningCheckWindow* hit = open();
    ctl<QLineEdit>(hit, "Text1")->setText(draw);
    const QStringList typed = numbers.split(QLatin1Char(' '));
    for (int i = 0; i < 6; ++i)
        ctl<QLineEdit>(hit, "Text2", i)->setText(typed[i]);
    expectBoxes({text});
    ctl<QPushButton>(hit, "Hit")->click();
    QCOMPARE(boxTexts(), QStringList{text});
}

QTEST_MAIN(TstFrmHit)
#include "tst_frmhit.moc"
