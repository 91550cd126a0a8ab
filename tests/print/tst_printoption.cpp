/*
 * Qt Test cases that drive the print options dialog through the two windows that open it: the draw
 * results window and the purchase card window. Each test gets a fresh TestEnv. A test writes the
 * data files, opens the owning window, and clicks its print button to load the dialog. It then
 * sets radio buttons, range boxes, the margin scroll bar or the font, and clicks preview, OK or
 * cancel. The checks read the preview text, the jobs and dialog counts of the fake printer, the
 * message boxes the fake recorded, and which windows are still loaded.
 */
#include "filelines.h"
#include "findcontrol.h"
#include "gui/check/prizeamountswindow.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/platform/twips.h"
#include "gui/print/printoptionsdialog.h"
#include "gui/purchases/purchasecardwindow.h"
#include "testenv.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {

// Draw d stores its main numbers without leading zeros: 3, 12, 19, 25, 37, 43; bonus d % 43 + 1.
QByteArray drawLines(int count) {
    // Draws are numbered from 1, so the list built here holds exactly `count` lines in draw order.
    QByteArray out;
    for (int d = 1; d <= count; ++d)
        out += drawLine(d, {3, 12, 19, 25, 37, 43, d % 43 + 1});
    return out;
}

// Prize amounts of draws 1..count: draw 8 had no first prize winner.
QByteArray prizeLines(int count) {
    // The first list holds the winners of ranks 1 to 5 and the second the prize per winner, as the
    // printed lines in twoCopiesOfAChosenRangeWithPrizes show ("1口 ￥200,000,000").
    QByteArray out;
    for (int d = 1; d <= count; ++d)
        out += prizeLine(d, {d == 8 ? 0 : 1, 5, 200, 9000, 200000},
                         {d == 8 ? 0 : 200000000, 10000000, 500000, 9000, 1000});
    return out;
}

// A card of 2002-08-22 for `draw` with line A only.
QByteArray cardLine(int number, int draw) {
    // Card `number` gets one line with fixed numbers; openCards passes draw 96 + number, so card 2
    // plays draw 98.
    return kazuna::test::cardLine(number, draw, {{7, 11, 15, 22, 37, 41}});
}

// Builds a run of n blanks, used to write the expected indents: b(5) is the default margin.
QString b(int n) {
    return QString(n, QLatin1Char(' '));
}

// Five blanks of default margin, then three blanks before 7, which is one blank plus two for the
// digit that 7 lacks next to two-digit draw numbers such as 12 or 66.
const QString DrawLine7 = b(5) + "第   7 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 08";

} // namespace

// Each slot runs against its own TestEnv, created in init and destroyed in cleanup, so files,
// windows and fakes never carry over between tests.
class TstPrintOption : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnv>(); }
    // The box check runs only when the test passed, so a test that already failed reports its own
    // failure and not a second one from the boxes.
    void cleanup() {
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        // Destroying the environment here, before the next init, drops every window and file the
        // test left behind.
        env.reset();
    }

    void drawResultsOpenTheOptionsWithThePrizes();
    void purchaseCardOpensTheOptions();
    void rangeIsChecked_data();
    void rangeIsChecked();
    void purchaseRangeEndsAtTheLastCard();
    void reopeningKeepsChoicesButNotBoxesOrMargin();
    void previewGrowsTheWindowAndFollowsTheMargin();
    void twoCopiesOfAChosenRangeWithPrizes();
    void cancelledPrinterDialogKeepsTheWindow();
    void failedJobIsReported();
    void shownRowsPrintAsTheListShowsThem();
    void chosenFontReachesFieldsPreviewAndPrinter();
    void cancelClosesOptionsAndPrizeWindows();
    void purchasePrintoutOfTheShownCard();

private:
    // The default of 66 draws sets the valid range 1 to 66 that rangeIsChecked expects; the prize
    // file stops at draw 10, so later draws have no prize lines.
    DrawResultsWindow* openDraws(int draws = 66) {
        env->writeFile(QStringLiteral("OldData.dat"), drawLines(draws));
        env->writeFile(QStringLiteral("HitData2.dat"), prizeLines(10));
        DrawResultsWindow* w = env->windows().get<DrawResultsWindow>();
        w->show();
        return w;
    }
    // loaded returns the dialog only if the click loaded it, which is why the first test checks
    // the pointer before using it.
    PrintOptionsDialog* printOptionsForDraws() {
        ctl<QPushButton>(openDraws(), "PrintOld")->click();
        return env->windows().loaded<PrintOptionsDialog>();
    }
    // Cards are numbered 1..cards, and card i is for draw 96 + i.
    PurchaseCardWindow* openCards(int cards) {
        QByteArray file;
        for (int i = 1; i <= cards; ++i)
            file += cardLine(i, 96 + i);
        env->writeFile(QStringLiteral("MyData.txt"), file);
        PurchaseCardWindow* w = env->windows().get<PurchaseCardWindow>();
        w->show();
        return w;
    }
    // Checking the third Option1 button is what enables the two Text1 boxes; the texts are set
    // afterwards, and no check runs until preview or OK.
    void chooseRange(PrintOptionsDialog* w, const QString& from, const QString& to) {
        ctl<QRadioButton>(w, "Option1", 2)->setChecked(true);
        ctl<QLineEdit>(w, "Text1", 0)->setText(from);
        ctl<QLineEdit>(w, "Text1", 1)->setText(to);
    }

    std::unique_ptr<TestEnv> env;
};

// Layout of the dialog when it is opened from the draw results window.
void TstPrintOption::drawResultsOpenTheOptionsWithThePrizes() {
    PrintOptionsDialog* w = printOptionsForDraws();
    QVERIFY(w && w->isVisible());
    // Opening the options for draws also loads and shows the prize amounts window.
    QVERIFY(env->windows().loaded<PrizeAmountsWindow>()->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("印刷"));
    // Heights are written in twips and converted, so the expectation holds at any screen
    // resolution.
    QCOMPARE(w->height(), twipsToPixelsY(2565));
    QCOMPARE(ctl<QLabel>(w, "Label8")->text(), QStringLiteral("　過去当選データ印刷"));
    QCOMPARE(ctl<QRadioButton>(w, "Option1", 0)->text(),
             QStringLiteral("表示中の回（過去５回）のみ"));
    QCOMPARE(ctl<QRadioButton>(w, "Option1", 1)->text(), QStringLiteral("すべて"));
    QCOMPARE(ctl<QRadioButton>(w, "Option1", 2)->text(), QStringLiteral("回数選択"));
    const QStringList captions = {"第", "回から", "第", "回まで"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ctl<QLabel>(w, "Label1", i)->text(), captions[i]);
    // For draws only the first two targets of Option2 can be chosen; the purchase dialog enables
    // the other two instead.
    QVERIFY(ctl<QRadioButton>(w, "Option2", 0)->isEnabled() &&
            ctl<QRadioButton>(w, "Option2", 1)->isEnabled());
    QVERIFY(!ctl<QRadioButton>(w, "Option2", 2)->isEnabled() &&
            !ctl<QRadioButton>(w, "Option2", 3)->isEnabled());
    QVERIFY(ctl<QRadioButton>(w, "Option2", 0)->isChecked());
    QVERIFY(!ctl<QCheckBox>(w, "PrintCheck1")->isChecked());
    // For draws the flag box is hidden and unchecked; purchaseCardOpensTheOptions expects it
    // checked.
    QVERIFY(!ctl<QCheckBox>(w, "PrintCheck1")->isVisible());
    QCOMPARE(ctl<QCheckBox>(w, "PrintCheck1")->text(),
             QStringLiteral("MyData Or OldDataフラグ(消さないで)"));
    // The first opening shows the window's own range and the boxes greyed out.
    QVERIFY(ctl<QRadioButton>(w, "Option1", 0)->isChecked());
    QVERIFY(!ctl<QLineEdit>(w, "Text1", 0)->isEnabled() &&
            !ctl<QLineEdit>(w, "Text1", 1)->isEnabled());
    // The left margin scroll bar runs from 0 to 30, starts at 5, and its value is echoed in
    // Label2.
    QCOMPARE(ctl<QScrollBar>(w, "HScroll1")->minimum(), 0);
    QCOMPARE(ctl<QScrollBar>(w, "HScroll1")->maximum(), 30);
    QCOMPARE(ctl<QScrollBar>(w, "HScroll1")->value(), 5);
    QCOMPARE(ctl<QLabel>(w, "Label2")->text(), QStringLiteral("左の余白： 5"));
    const QStringList buttons = {"ﾌｫﾝﾄ", "OK", "ﾌﾟﾚﾋﾞｭｰ", "ｷｬﾝｾﾙ"};
    QCOMPARE((QStringList{ctl<QPushButton>(w, "Setup")->text(), ctl<QPushButton>(w, "OK")->text(),
                          ctl<QPushButton>(w, "preview")->text(),
                          ctl<QPushButton>(w, "cancel")->text()}),
             buttons);
    // Switching to a chosen range enables the range boxes that were greyed out above.
    ctl<QRadioButton>(w, "Option1", 2)->setChecked(true);
    QVERIFY(ctl<QLineEdit>(w, "Text1", 0)->isEnabled() &&
            ctl<QLineEdit>(w, "Text1", 1)->isEnabled());
}

// The same dialog opened from the purchase card window, with card wording and the purchase
// targets.
void TstPrintOption::purchaseCardOpensTheOptions() {
    PurchaseCardWindow* cards = openCards(2);
    QVERIFY(ctl<QPushButton>(cards, "PrintMyData")->isEnabled());
    ctl<QPushButton>(cards, "PrintMyData")->click();
    PrintOptionsDialog* w = env->windows().loaded<PrintOptionsDialog>();
    QVERIFY(w && w->isVisible());
    // Unlike the draw case, no prize amounts window is loaded.
    QVERIFY(!env->windows().isLoaded(QStringLiteral("frmHaitou")));
    QCOMPARE(ctl<QLabel>(w, "Label8")->text(), QStringLiteral("　購入履歴カード印刷"));
    QCOMPARE(ctl<QRadioButton>(w, "Option1", 0)->text(), QStringLiteral("表示中のカードのみ"));
    QCOMPARE(ctl<QRadioButton>(w, "Option1", 2)->text(), QStringLiteral("カード選択"));
    const QStringList captions = {"No.", "から", "No.", "まで"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ctl<QLabel>(w, "Label1", i)->text(), captions[i]);
    // The enabled targets are mirrored: 0 and 1 are off and 2 and 3 are on, with 2 chosen by
    // default.
    QVERIFY(!ctl<QRadioButton>(w, "Option2", 0)->isEnabled() &&
            !ctl<QRadioButton>(w, "Option2", 1)->isEnabled());
    QVERIFY(ctl<QRadioButton>(w, "Option2", 2)->isEnabled() &&
            ctl<QRadioButton>(w, "Option2", 3)->isEnabled());
    QVERIFY(ctl<QRadioButton>(w, "Option2", 2)->isChecked());
    QVERIFY(ctl<QCheckBox>(w, "PrintCheck1")->isChecked());
}

// first and last are the values rangeFirst and rangeLast hold after the check, even when the input
// is rejected: "6 to 5" still stores 6 and 5, letters read as 0, and an empty box leaves both at
// 0.
void TstPrintOption::rangeIsChecked_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // The upper bound 66 is the draw count that openDraws writes.
    const QString range = QStringLiteral("選択できるのは「 1 から 66 まで」の数字です");
    QTest::newRow("5 to 5") << "5"
                            << "5" << QString() << 5 << 5;
    QTest::newRow("9 to 10") << "9"
                             << "10" << QString() << 9 << 10;
    // Full-width digits are accepted and read as 5 and 12.
    QTest::newRow("full-width digits") << "５"
                                       << "１２" << QString() << 5 << 12;
    QTest::newRow("6 to 5") << "6"
                            << "5"
                            << "数字は小さい順に入力してください" << 6 << 5;
    QTest::newRow("1 to 67") << "1"
                             << "67" << range << 1 << 67;
    QTest::newRow("0 to 3") << "0"
                            << "3" << range << 0 << 3;
    QTest::newRow("letters") << "ab"
                             << "3" << range << 0 << 3;
    QTest::newRow("empty box") << ""
                               << "3"
                               << "数字を再入力してください" << 0 << 0;
}

// Valid ranges fill the preview, which holds the draw 7 line exactly when 7 lies between the
// bounds. Invalid ranges show one plain OK box and leave the preview empty. Clicking OK then
// repeats the check and never reaches the printer dialog.
void TstPrintOption::rangeIsChecked() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(int, first);
    QFETCH(int, last);
    PrintOptionsDialog* w = printOptionsForDraws();
    chooseRange(w, from, to);
    // The expectation must be registered before the click, because the box is shown during the
    // click.
    if (!message.isEmpty())
        env->fakes.messageBox->expect(message);
    ctl<QPushButton>(w, "preview")->click();
    if (message.isEmpty()) {
        QVERIFY(ctl<QPlainTextEdit>(w, "Text2")->toPlainText().contains(DrawLine7) ==
                (first <= 7 && 7 <= last));
    } else {
        QCOMPARE(env->fakes.messageBox->shown.size(), 1);
        const ShownBox& box = env->fakes.messageBox->shown.first();
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, QStringLiteral("Kazuna"));
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QVERIFY(ctl<QPlainTextEdit>(w, "Text2")->toPlainText().isEmpty());
        // Printing checks the same way and prints nothing.
        env->fakes.messageBox->expect(message);
        ctl<QPushButton>(w, "OK")->click();
        QCOMPARE(env->fakes.printing->dialogsShown, 0);
    }
    QCOMPARE(w->rangeFirst, first);
    QCOMPARE(w->rangeLast, last);
}

// For purchases the upper bound is the number of cards: with 2 cards, 3 is out of range.
void TstPrintOption::purchaseRangeEndsAtTheLastCard() {
    ctl<QPushButton>(openCards(2), "PrintMyData")->click();
    PrintOptionsDialog* w = env->windows().loaded<PrintOptionsDialog>();
    chooseRange(w, "1", "3");
    env->fakes.messageBox->expect(QStringLiteral("選択できるのは「 1 から 2 まで」の数字です"));
    ctl<QPushButton>(w, "preview")->click();
    QVERIFY(ctl<QPlainTextEdit>(w, "Text2")->toPlainText().isEmpty());
}

// After a close and reopen, the range choice, its stored bounds, the target and the font name
// survive. The range boxes come back empty and the margin returns to 5. The preview starts empty.
void TstPrintOption::reopeningKeepsChoicesButNotBoxesOrMargin() {
    PrintOptionsDialog* w = printOptionsForDraws();
    chooseRange(w, "7", "12");
    ctl<QRadioButton>(w, "Option2", 1)->setChecked(true);
    ctl<QScrollBar>(w, "HScroll1")->setValue(12);
    // The fake font dialog returns this answer when Setup is clicked; without an answer it behaves
    // as cancelled.
    env->fakes.dialogs->fontAnswer = PrintFont{"IPAPGothic", 14, true, false, false, false, 0};
    ctl<QPushButton>(w, "Setup")->click();
    ctl<QPushButton>(w, "preview")->click();
    // Draws 7 to 12 with prizes show 該当なし exactly once, for draw 8, which had no first prize
    // winner.
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text2")->toPlainText().count(QStringLiteral("該当なし")), 1);
    w->close();
    // The check is polled with QTRY_VERIFY because the window may unload only after close returns.
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmPrintOption")));

    // Opened straight away, as any touch of the window does.
    w = env->windows().get<PrintOptionsDialog>();
    QVERIFY(ctl<QRadioButton>(w, "Option1", 2)->isChecked());
    QVERIFY(ctl<QLineEdit>(w, "Text1", 0)->isEnabled());
    QVERIFY(ctl<QLineEdit>(w, "Text1", 0)->text().isEmpty() &&
            ctl<QLineEdit>(w, "Text1", 1)->text().isEmpty());
    QVERIFY(ctl<QRadioButton>(w, "Option2", 1)->isChecked());
    QCOMPARE(w->rangeFirst, 7);
    QCOMPARE(w->rangeLast, 12);
    QCOMPARE(w->fontName, QStringLiteral("IPAPGothic"));
    QCOMPARE(ctl<QScrollBar>(w, "HScroll1")->value(), 5);
    QCOMPARE(w->marginText, QStringLiteral("5"));
    QCOMPARE(ctl<QLabel>(w, "Label2")->text(), QStringLiteral("左の余白： 5"));
    QVERIFY(ctl<QPlainTextEdit>(w, "Text2")->toPlainText().isEmpty());
    w->close();
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmPrintOption")));

    // The draw results window selects its own target again.
    ctl<QPushButton>(env->windows().get<DrawResultsWindow>(), "PrintOld")->click();
    w = env->windows().loaded<PrintOptionsDialog>();
    QVERIFY(ctl<QRadioButton>(w, "Option1", 2)->isChecked());
    QVERIFY(ctl<QRadioButton>(w, "Option2", 0)->isChecked());
}

// The margin alone only updates the label and marginText. The first preview grows the dialog to
// 7500 twips and lays out Text2 from the window size. From then on, moving the margin redraws the
// preview at once.
void TstPrintOption::previewGrowsTheWindowAndFollowsTheMargin() {
    PrintOptionsDialog* w = printOptionsForDraws();
    // Before the first preview the margin only changes the label.
    ctl<QScrollBar>(w, "HScroll1")->setValue(8);
    QCOMPARE(ctl<QLabel>(w, "Label2")->text(), QStringLiteral("左の余白： 8"));
    QCOMPARE(w->marginText, QStringLiteral("8"));
    QVERIFY(ctl<QPlainTextEdit>(w, "Text2")->toPlainText().isEmpty());

    ctl<QPushButton>(w, "preview")->click();
    // Text2 sits 120 twips from the left and 2160 from the top, and is 360 twips narrower and 2620
    // twips shorter than the window.
    QCOMPARE(w->height(), twipsToPixelsY(7500));
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text2")->geometry(),
             QRect(twipsToPixelsX(120), twipsToPixelsY(2160), w->width() - twipsToPixelsX(360),
                   w->height() - twipsToPixelsY(2620)));
    QStringList lines = ctl<QPlainTextEdit>(w, "Text2")->toPlainText().split('\n');
    // The heading stays at five blanks with margin 8: the margin moves only the draw lines, and
    // the previewed heading uses the "・ " separator.
    QCOMPARE(lines[0], b(5) + "【Kazuna】過去データ一覧・ 第 62 回 ～ 第 66 回");
    QCOMPARE(lines[2], b(8) + "第 62 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 20");

    ctl<QScrollBar>(w, "HScroll1")->setValue(0);
    lines = ctl<QPlainTextEdit>(w, "Text2")->toPlainText().split('\n');
    QCOMPARE(lines[2], "第 62 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 20");
    QVERIFY(ctl<QScrollBar>(w, "HScroll1")->isEnabled());

    // A taller window keeps its height; the preview box follows every resize.
    w->resize(w->width() + 40, twipsToPixelsY(9000));
    ctl<QPushButton>(w, "preview")->click();
    QCOMPARE(w->height(), twipsToPixelsY(9000));
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text2")->height(), w->height() - twipsToPixelsY(2620));
    // Label8 is kept 100 twips wider than the window.
    QCOMPARE(ctl<QLabel>(w, "Label8")->width(), w->width() + twipsToPixelsX(100));
}

// Worked line numbers: each of draws 7 to 10 takes one draw line and three prize lines after three
// heading lines. That puts draw 7 at index 3 and draw 8's first prize line at 8. Draws 11 and 12
// fall at 19 and 20 because the prize file has 10 records.
void TstPrintOption::twoCopiesOfAChosenRangeWithPrizes() {
    PrintOptionsDialog* w = printOptionsForDraws();
    chooseRange(w, "7", "12");
    ctl<QRadioButton>(w, "Option2", 1)->setChecked(true);
    // The fake printer dialog answers two copies, which yields two identical jobs.
    env->fakes.printing->copiesAnswer = 2;
    ctl<QPushButton>(w, "OK")->click();
    const QList<PrintDocument>& jobs = env->fakes.printing->jobs;
    QCOMPARE(env->fakes.printing->dialogsShown, 1);
    QCOMPARE(jobs.size(), 2);
    QVERIFY(jobs[0] == jobs[1]);
    const QStringList lines = jobs[0].lines();
    // The printed heading separates the range with two blanks, where the preview uses "・ ".
    QCOMPARE(lines[1], b(5) + "【Kazuna】過去データ一覧  第 7 回 ～ 第 12 回");
    QCOMPARE(lines[3], DrawLine7);
    // Prize lines are indented by the margin 5 plus 16 blanks, 21 in all.
    const QString in = b(21);
    QCOMPARE(lines[4], in + "１等：1口 ￥200,000,000.-　" + b(6) + "２等：5口 ￥10,000,000.-　" +
                           b(6) + "３等：200口 ￥500,000.-　");
    QCOMPARE(lines[5], in + "４等：9000口 ￥9,000.-　" + b(7) + "５等：200000口 ￥1,000.-　");
    // The printed carry-over line keeps two blanks after the colon.
    QCOMPARE(lines[6], in + "キャリーオーバー：  ￥0.-　");
    QCOMPARE(lines[8], in + "１等：" + b(6) + "該当なし" + b(16) + "２等：5口 ￥10,000,000.-　" +
                           b(6) + "３等：200口 ￥500,000.-　");
    // The prize file ends at draw 10: draws 11 and 12 print without prize lines.
    QCOMPARE(lines[19].trimmed(),
             QStringLiteral("第 11 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 12"));
    QCOMPARE(lines[20].trimmed(),
             QStringLiteral("第 12 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 13"));
    QCOMPARE(lines[21], QString());
    // A finished printout closes the options and the prize amounts.
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmPrintOption")));
    QVERIFY(!env->windows().isLoaded(QStringLiteral("frmHaitou")));
}

// Resetting copiesAnswer makes the fake printer dialog act as cancelled: no job is printed and
// both windows stay loaded.
void TstPrintOption::cancelledPrinterDialogKeepsTheWindow() {
    PrintOptionsDialog* w = printOptionsForDraws();
    env->fakes.printing->copiesAnswer.reset();
    ctl<QPushButton>(w, "OK")->click();
    QCOMPARE(env->fakes.printing->dialogsShown, 1);
    QVERIFY(env->fakes.printing->jobs.isEmpty());
    // qWait(0) lets queued events run, so a deferred close would have taken effect before the
    // checks.
    QTest::qWait(0);
    QVERIFY(env->windows().isLoaded(QStringLiteral("frmPrintOption")));
    QVERIFY(env->windows().isLoaded(QStringLiteral("frmHaitou")));
    // Until a preview exists, the margin scroll bar and its label stay disabled; the preview
    // enables them.
    QVERIFY(!ctl<QScrollBar>(w, "HScroll1")->isEnabled() && !ctl<QLabel>(w, "Label2")->isEnabled());
    ctl<QPushButton>(w, "preview")->click();
    QVERIFY(ctl<QScrollBar>(w, "HScroll1")->isEnabled() && ctl<QLabel>(w, "Label2")->isEnabled());
}

// A failed job shows one critical box, and the options window stays open.
void TstPrintOption::failedJobIsReported() {
    PrintOptionsDialog* w = printOptionsForDraws();
    env->fakes.printing->copiesAnswer = 3;
    env->fakes.printing->failPrint = true;
    env->fakes.messageBox->expect(QStringLiteral("印刷できませんでした。"));
    ctl<QPushButton>(w, "OK")->click();
    QCOMPARE(env->fakes.messageBox->shown.size(), 1);
    QCOMPARE(env->fakes.messageBox->shown[0].icon, MsgIcon::Critical);
    QTest::qWait(0);
    QVERIFY(env->windows().isLoaded(QStringLiteral("frmPrintOption")));
}

// The default range prints the rows the list shows, draws 62 to 66. They are printed between a
// blank line plus heading plus blank line and a trailing blank. Worked bonus: 62 % 43 + 1 = 20.
void TstPrintOption::shownRowsPrintAsTheListShowsThem() {
    PrintOptionsDialog* w = printOptionsForDraws();
    ctl<QPushButton>(w, "OK")->click();
    const QStringList lines = env->fakes.printing->jobs.value(0).lines();
    QCOMPARE(
        lines.mid(0, 9),
        (QStringList{"", b(5) + "【Kazuna】過去データ一覧  第 62 回 ～ 第 66 回", "",
                     b(5) + "第 62 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 20",
                     b(5) + "第 63 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 21",
                     b(5) + "第 64 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 22",
                     b(5) + "第 65 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 23",
                     b(5) + "第 66 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 24", ""}));
}

// A cancelled font dialog changes nothing. An accepted one is stored as texts, "True"/"False" for
// the flags and 255 for the colour 0x0000FF. The same font reaches the preview box and the first
// SetFont of the printed job.
void TstPrintOption::chosenFontReachesFieldsPreviewAndPrinter() {
    PrintOptionsDialog* w = printOptionsForDraws();
    // Cancelled: nothing changes.
    ctl<QPushButton>(w, "Setup")->click();
    QCOMPARE(env->fakes.dialogs->fontDialogs, 1);
    QVERIFY(w->fontName.isEmpty());
    // The dialog is seeded with the default family while no font has been chosen yet.
    QCOMPARE(env->fakes.dialogs->lastInitialFont.family, QStringLiteral("MS Pゴシック"));

    const PrintFont chosen{"IPAPGothic", 14, true, false, true, false, 0x0000FF};
    env->fakes.dialogs->fontAnswer = chosen;
    ctl<QPushButton>(w, "Setup")->click();
    QCOMPARE((QStringList{w->fontName, w->fontSize, w->fontBold, w->fontItalic, w->fontUnderline,
                          w->fontStrikeout, w->fontColour}),
             (QStringList{"IPAPGothic", "14", "True", "False", "True", "False", "255"}));
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text2")->font().family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text2")->font().pointSizeF(), 14.0);
    QVERIFY(ctl<QPlainTextEdit>(w, "Text2")->font().bold() &&
            ctl<QPlainTextEdit>(w, "Text2")->font().underline());
    // Colour 255 is shown as QColor(0, 0, 255).
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text2")->palette().color(QPalette::Text), QColor(0, 0, 0xFF));

    ctl<QPushButton>(w, "OK")->click();
    const QList<PrintItem> items = env->fakes.printing->jobs.value(0).items();
    QVERIFY(!items.isEmpty());
    QVERIFY(items.first() == (PrintItem{PrintItem::SetFont, {}, chosen}));
    // The closing block is printed in the chosen font at 9 points, exactly once.
    PrintFont closing = chosen;
    closing.pointSize = 9;
    QCOMPARE(std::count(items.begin(), items.end(), PrintItem{PrintItem::SetFont, {}, closing}), 1);
}

// Cancel unloads the options and the prize amounts windows, and the draw results window stays
// loaded.
void TstPrintOption::cancelClosesOptionsAndPrizeWindows() {
    PrintOptionsDialog* w = printOptionsForDraws();
    ctl<QPushButton>(w, "cancel")->click();
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmPrintOption")));
    QVERIFY(!env->windows().isLoaded(QStringLiteral("frmHaitou")));
    QVERIFY(env->windows().isLoaded(QStringLiteral("OldData")));
}

// Three cards; after Rew1 the shown card is card 2, which plays draw 98.
void TstPrintOption::purchasePrintoutOfTheShownCard() {
    PurchaseCardWindow* cards = openCards(3);
    ctl<QPushButton>(cards, "Rew1")->click();
    ctl<QPushButton>(cards, "PrintMyData")->click();
    PrintOptionsDialog* w = env->windows().loaded<PrintOptionsDialog>();
    // Only the shown card, with the fourth target, prints each line followed by its result: 未照会
    // here, since the card was never checked.
    ctl<QRadioButton>(w, "Option1", 0)->setChecked(true);
    ctl<QRadioButton>(w, "Option2", 3)->setChecked(true);
    ctl<QPushButton>(w, "OK")->click();
    const QStringList lines = env->fakes.printing->jobs.value(0).lines();
    QCOMPARE(lines.mid(0, 9),
             (QStringList{"", b(5) + "【Kazuna】購入履歴データ一覧  No. 2 ", "",
                          b(5) + "No. 2  購入日： 2002年8月22日",
                          b(14) + "第 98回" + b(4) + "各口数： 1口" + b(4) + "購入金額： ￥200.-",
                          b(25) + "07  11  15  22  37  41  -->  未照会", "", "", ""}));
    // The closing block opens at index 10 with 61 dashes at the default margin.
    QCOMPARE(lines[10], b(5) + QString(61, '-'));
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmPrintOption")));
}

QTEST_MAIN(TstPrintOption)
#include "tst_printoption.moc"
