/*
 * Drives the prize amounts window through its widgets against a fixture prize file written into a
 * fresh test environment for each test. The window reads HitData2.dat when it is first fetched,
 * shows a draw when a number is in box 0 and CmdShow is clicked, and then grows to show eleven
 * value boxes; back and next step from the number in box 0. Refusals and file faults come up as
 * message boxes, which each test announces with expect before the action that raises them, and
 * cleanup checks them unless the test has already failed. The fixture draws follow simple rules so
 * fixtureValues can predict each draw's boxes.
 */
#include "filelines.h"
#include "gui/check/prizeamountswindow.h"
#include "gui/platform/twips.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {
// The range message names the last draw the table holds, 66 with the default fixture.
const QString Range66 = QStringLiteral("選択できる抽選回数は「 1 から 66 まで」の数字です");
const QString NumbersOnly = QStringLiteral("数字のみ入力してください");

// Draw i of the fixture: winners i and prize i * 1000 for every rank, carry-over i * 10000;
// draw 7 had no 1st-prize winner, draw 12 paid 123,456,789 yen and carried nothing over.
QByteArray prizeFile(int draws) {
    // Draw 3, for example, has 3 winners per rank, amounts 3,000, 6,000 up to 15,000 and a
    // carry-over of 30,000; prizeLine turns each draw into one line of the file.
    QByteArray out;
    for (int i = 1; i <= draws; ++i) {
        std::array<qint64, 5> winners{};
        std::array<qint64, 5> yen{};
        for (int r = 0; r < 5; ++r) {
            winners[r] = i;
            yen[r] = qint64(i) * 1000 * (r + 1);
        }
        qint64 carryOver = qint64(i) * 10000;
        // Both the 1st-prize winners and its amount are zero, which the window shows as 該当なし in
        // both boxes.
        if (i == 7)
            winners[0] = yen[0] = 0;
        if (i == 12) {
            yen[0] = 123456789;
            carryOver = 0;
        }
        out += prizeLine(i, winners, yen, carryOver);
    }
    return out;
}
} // namespace

class TstFrmHaitou : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Amounts must not follow the machine's locale; a German default would group with dots.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Each test gets its own environment, so written files and loaded windows do not carry over.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        // Checking the boxes after a failure would only report a second fault on top of the first.
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void opensSmallWithTheInstruction();
    void showEnlargesAndFillsTheBoxes_data();
    void showEnlargesAndFillsTheBoxes();
    void backAndNextStopAtTheEdges();
    void steppingFromANumberOutsideTheTableGoesNowhere();
    void refusesDrawsOutsideTheTable_data();
    void refusesDrawsOutsideTheTable();
    void emptyNumberAsksForOne();
    void missingFileRefusesEveryDraw();
    void damagedFileIsReportedAndItsCompleteDrawsShown();
    void acceptsNumbersOnly_data();
    void acceptsNumbersOnly();
    void openedForADrawShowsItEnlarged();
    void closeAndDoubleClickUnload();
    void realPrizeFile();

private:
    // The file is written before the window is fetched, since the window reads it at load.
    PrizeAmountsWindow* open(int draws = 66) {
        env->writeFile(QStringLiteral("HitData2.dat"), prizeFile(draws));
        PrizeAmountsWindow* w = env->windows().get<PrizeAmountsWindow>();
        w->show();
        return w;
    }
    // Box 0 holds the draw number to show; boxes 1..11 hold the values.
    static QLineEdit* box(PrizeAmountsWindow* w, int k) {
        return w->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(k));
    }
    static void showDraw(PrizeAmountsWindow* w, const QString& draw) {
        box(w, 0)->setText(draw);
        w->findChild<QPushButton*>(QStringLiteral("CmdShow"))->click();
    }
    // The order is winners then amount for ranks 1..5, then the carry-over, so index 1 is the
    // 1st-prize amount and index 10 the carry-over.
    static QStringList values(PrizeAmountsWindow* w) {
        QStringList list;
        for (int k = 1; k <= 11; ++k)
            list << box(w, k)->text();
        return list;
    }
    // Enlarged means all three at once: the 4200-twip height, box 11 visible and the instruction
    // label hidden.
    static bool enlarged(PrizeAmountsWindow* w) {
        return w->height() == twipsToPixelsY(4200) && box(w, 11)->isVisible() &&
               !w->findChild<QLabel*>(QStringLiteral("Label2(0)"))->isVisible();
    }
    // Built with US English grouping, which the window must show even under the German default;
    // draw 66 gives "66", "66,000" and so on to "66", "330,000", then "660,000".
    static QStringList fixtureValues(int draw) {
        const QLocale grouped(QLocale::English, QLocale::UnitedStates);
        QStringList list;
        for (int r = 1; r <= 5; ++r)
            list << QString::number(draw) << grouped.toString(qint64(draw) * 1000 * r);
        list << grouped.toString(qint64(draw) * 10000);
        return list;
    }

    std::unique_ptr<TestEnv> env;
};

void TstFrmHaitou::opensSmallWithTheInstruction() {
    env->writeFile(QStringLiteral("HitData2.dat"), prizeFile(66));
    PrizeAmountsWindow* w = env->windows().get<PrizeAmountsWindow>();
    // Fetching the window loads it and reads the file, so the count is known before it is shown.
    QVERIFY(!w->isVisible()); // touching loads without showing
    QCOMPARE(w->count(), 66);
    w->show();
    QCOMPARE(w->windowTitle(), QStringLiteral("当選金額"));
    QCOMPARE(w->size(), QSize(twipsToPixelsX(4425), twipsToPixelsY(2400)));
    auto* hint = w->findChild<QLabel*>(QStringLiteral("Label2(0)"));
    QCOMPARE(hint->text(),
             QStringLiteral("テキストボックスにご覧になりたい抽選回数を入力してください！！"));
    QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(0xFF, 0x80, 0x00));
    QVERIFY(hint->isVisible());
    QVERIFY(w->findChild<QFrame*>(QStringLiteral("Shape1(1)"))->isVisible());
    for (int k = 1; k <= 11; ++k)
        QVERIFY(!box(w, k)->isVisible());
    // While small, both buttons sit at 360 twips; showing a draw moves them to 3360.
    for (const char* name : {"CmdShow", "CmdClose"})
        QCOMPARE(w->findChild<QPushButton*>(QLatin1String(name))->y(), twipsToPixelsY(360));

    const QStringList captions{"第",       "１　等：",           "２　等：", "３　等：", "４　等：",
                               "５　等：", "キャリーオーバー：", "回",       "     ￥"};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(i))->text(), captions[i]);
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(r))->text(),
                 QStringLiteral("口　 ￥"));
    const QStringList buttons{"CmdShow", "ComRew", "ComNext", "CmdClose", "ComHaitouTable"};
    const QStringList buttonCaptions{"表　示", "<<戻る", "次へ>>", "閉じる", "金額一覧"};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(w->findChild<QPushButton*>(buttons[i])->text(), buttonCaptions[i]);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label8"))->text(), QStringLiteral("　当選金額"));

    // 金額一覧 does nothing.
    w->findChild<QPushButton*>(QStringLiteral("ComHaitouTable"))->click();
    QVERIFY(!enlarged(w));
}

void TstFrmHaitou::showEnlargesAndFillsTheBoxes_data() {
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("first") << "1" << fixtureValues(1);
    QTest::newRow("last") << "66" << fixtureValues(66);
    // Draw 7 has no 1st-prize winner, so the winners and amount boxes of rank 1 both read 該当なし.
    QStringList noWinner = fixtureValues(7);
    noWinner[0] = noWinner[1] = QStringLiteral("該当なし");
    QTest::newRow("no 1st-prize winner") << "7" << noWinner;
    // Draw 12 replaces the 1st-prize amount and shows the carry-over as "0".
    QStringList big = fixtureValues(12);
    big[1] = QStringLiteral("123,456,789");
    big[10] = QStringLiteral("0");
    QTest::newRow("123456789, no carry-over") << "12" << big;
}

void TstFrmHaitou::showEnlargesAndFillsTheBoxes() {
    QFETCH(QString, draw);
    QFETCH(QStringList, shown);
    PrizeAmountsWindow* w = open();
    showDraw(w, draw);
    QVERIFY(enlarged(w));
    QCOMPARE(values(w), shown);
    for (const char* name : {"CmdShow", "CmdClose"})
        QCOMPARE(w->findChild<QPushButton*>(QLatin1String(name))->y(), twipsToPixelsY(3360));
    for (const char* name : {"ComRew", "ComNext"})
        QVERIFY(w->findChild<QPushButton*>(QLatin1String(name))->isEnabled());
    // Each caption sits 10 twips below the top of its row's box.
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1(3)"))->y(),
             box(w, 5)->y() + twipsToPixelsY(10));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1(8)"))->y(),
             box(w, 11)->y() + twipsToPixelsY(10));
}

void TstFrmHaitou::backAndNextStopAtTheEdges() {
    PrizeAmountsWindow* w = open();
    auto* back = w->findChild<QPushButton*>(QStringLiteral("ComRew"));
    auto* next = w->findChild<QPushButton*>(QStringLiteral("ComNext"));
    showDraw(w, QStringLiteral("66"));
    // Next at the last draw leaves the number and values as they were.
    next->click();
    QCOMPARE(box(w, 0)->text(), QStringLiteral("66"));
    QCOMPARE(values(w), fixtureValues(66));
    // The caption gives the draw's date; the week of 2002-01-03 had no draw.
    QCOMPARE(w->windowTitle(), QStringLiteral("当選金額　第66回　2002/01/10(木)"));
    back->click();
    QCOMPARE(box(w, 0)->text(), QStringLiteral("65"));
    QCOMPARE(values(w), fixtureValues(65));

    showDraw(w, QStringLiteral("2"));
    back->click();
    QCOMPARE(box(w, 0)->text(), QStringLiteral("1"));
    back->click();
    QCOMPARE(box(w, 0)->text(), QStringLiteral("1"));
    QCOMPARE(values(w), fixtureValues(1));
    QCOMPARE(w->windowTitle(), QStringLiteral("当選金額　第1回　2000/10/05(木)"));
    next->click();
    QCOMPARE(box(w, 0)->text(), QStringLiteral("2"));
    QCOMPARE(values(w), fixtureValues(2));
}

void TstFrmHaitou::steppingFromANumberOutsideTheTableGoesNowhere() {
    // A number typed after a show but not shown yet is where back and next start from.
    PrizeAmountsWindow* w = open();
    showDraw(w, QStringLiteral("66"));
    // After showing 66, a number outside 1..66 in the box makes back and next do nothing: the text
    // stays as typed and the values remain draw 66's.
    for (const QString& typed : {QStringLiteral("100"), QStringLiteral("-5")}) {
        box(w, 0)->setText(typed);
        w->findChild<QPushButton*>(QStringLiteral("ComRew"))->click();
        w->findChild<QPushButton*>(QStringLiteral("ComNext"))->click();
        QCOMPARE(box(w, 0)->text(), typed);
        QCOMPARE(values(w), fixtureValues(66));
    }
    // 40 was typed but never shown; next still steps from it, to 41, not from the 66 on screen.
    box(w, 0)->setText(QStringLiteral("40"));
    w->findChild<QPushButton*>(QStringLiteral("ComNext"))->click();
    QCOMPARE(box(w, 0)->text(), QStringLiteral("41"));
    QCOMPARE(values(w), fixtureValues(41));
}

void TstFrmHaitou::refusesDrawsOutsideTheTable_data() {
    QTest::addColumn<QString>("draw");
    QTest::newRow("past the last") << "67";
    // Full-width digits are read as 67 and refused like the half-width form.
    QTest::newRow("full-width past the last") << "６７";
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-3";
}

void TstFrmHaitou::refusesDrawsOutsideTheTable() {
    QFETCH(QString, draw);
    PrizeAmountsWindow* w = open();

    // Before any show the window stays small.
    env->fakes.messageBox->expect(Range66);
    showDraw(w, draw);
    QVERIFY(!enlarged(w));
    // A refused number is wiped from box 0.
    QCOMPARE(box(w, 0)->text(), QString());

    // After a show it stays enlarged and the boxes go back to "--".
    showDraw(w, QStringLiteral("30"));
    // The expectation goes in before the show because the box comes up during the click.
    env->fakes.messageBox->expect(Range66);
    showDraw(w, draw);
    // The first refusal counts too, so two boxes in all.
    QCOMPARE(env->fakes.messageBox->shown.size(), 2);
    const ShownBox b = env->fakes.messageBox->shown.last();
    QCOMPARE(b.text, Range66);
    QCOMPARE(b.title, QStringLiteral("Kazuna"));
    QCOMPARE(b.icon, MsgIcon::Information);
    QVERIFY(enlarged(w));
    QCOMPARE(box(w, 0)->text(), QString());
    // A refusal after a show blanks every value box to "--" and disables stepping.
    QCOMPARE(values(w), QStringList(11, QStringLiteral("--")));
    for (const char* name : {"ComRew", "ComNext"})
        QVERIFY(!w->findChild<QPushButton*>(QLatin1String(name))->isEnabled());
}

void TstFrmHaitou::emptyNumberAsksForOne() {
    PrizeAmountsWindow* w = open();
    showDraw(w, QStringLiteral("30"));
    env->fakes.messageBox->expect(QStringLiteral("抽選回数を入力してください。"));
    // An empty box gets its own message and leaves the shown draw untouched.
    showDraw(w, QString());
    QCOMPARE(env->fakes.messageBox->shown.last().text,
             QStringLiteral("抽選回数を入力してください。"));
    QCOMPARE(env->fakes.messageBox->shown.last().icon, MsgIcon::Information);
    QCOMPARE(values(w), fixtureValues(30)); // nothing else changes
}

void TstFrmHaitou::missingFileRefusesEveryDraw() {
    // Without the file the window holds no draws, so the range ends at 0 and draw 1 is refused;
    // the load itself raises no box.
    PrizeAmountsWindow* w = env->windows().get<PrizeAmountsWindow>(); // no box at load
    QCOMPARE(env->fakes.messageBox->shown.size(), 0);
    env->fakes.messageBox->expect(
        QStringLiteral("選択できる抽選回数は「 1 から 0 まで」の数字です"));
    showDraw(w, QStringLiteral("1"));
    QVERIFY(!enlarged(w));
}

void TstFrmHaitou::damagedFileIsReportedAndItsCompleteDrawsShown() {
    // Three whole draws followed by a fourth line cut short.
    env->writeFile(QStringLiteral("HitData2.dat"), prizeFile(3) + "4,0,1,2,3\r\n");
    // The damage is reported while the window loads, so the expectation must be in place before
    // get.
    env->fakes.messageBox->expect(QStringLiteral("HitData2.dat"));
    PrizeAmountsWindow* w = env->windows().get<PrizeAmountsWindow>();
    QCOMPARE(env->fakes.messageBox->shown.value(0).text,
             QStringLiteral("「HitData2.dat」を正しく読み込めませんでした。\n"
                            "最後のデータが途中で切れています。\n"
                            "第3回までの当選金額を表示します。"));
    QCOMPARE(env->fakes.messageBox->shown.value(0).icon, MsgIcon::Critical);
    showDraw(w, QStringLiteral("3"));
    QCOMPARE(values(w), fixtureValues(3));
}

void TstFrmHaitou::acceptsNumbersOnly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digits") << "12" << true;
    QTest::newRow("full-width digits") << "１２" << true;
    QTest::newRow("letter") << "x" << false;
    QTest::newRow("digit and letter") << "1a" << false;
    QTest::newRow("beyond 16 bits") << "40000" << false;
}

void TstFrmHaitou::acceptsNumbersOnly() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    PrizeAmountsWindow* w = open();
    if (!accepted)
        env->fakes.messageBox->expect(NumbersOnly);
    // Inserting character by character runs the check on every keystroke, as typing does.
    for (QChar c : typed) // typed one character at a time
        box(w, 0)->insert(c);
    if (accepted) {
        QCOMPARE(box(w, 0)->text(), typed);
        w->findChild<QPushButton*>(QStringLiteral("CmdShow"))->click();
        // The full-width "１２" stays as typed but is shown as draw 12, whose 1st-prize amount is
        // 123,456,789.
        QCOMPARE(values(w).value(1), QStringLiteral("123,456,789"));
    } else {
        // A refused character empties the whole box, so "1a" leaves nothing rather than "1"; 40000
        // is refused because it does not fit 16 bits.
        QCOMPARE(box(w, 0)->text(), QString());
        QCOMPARE(env->fakes.messageBox->shown.last().icon, MsgIcon::Critical);
        QCOMPARE(env->fakes.messageBox->shown.last().text, NumbersOnly);
    }
}

void TstFrmHaitou::openedForADrawShowsItEnlarged() {
    env->writeFile(QStringLiteral("HitData2.dat"), prizeFile(66));
    // As the winning check and the list windows ask for a draw.
    auto showFor = [this](const QString& draw) {
        // The window is reached by form name through the PrizeAmountsView interface and cast back
        // so its widgets can be checked.
        auto* view = env->windows().showAs<PrizeAmountsView>(QStringLiteral("frmHaitou"));
        view->showDraw(draw);
        return dynamic_cast<PrizeAmountsWindow*>(view);
    };
    PrizeAmountsWindow* w = showFor(QStringLiteral("12"));
    QCOMPARE(w, env->windows().loaded<PrizeAmountsWindow>());
    QVERIFY(w->isVisible());
    QVERIFY(enlarged(w));
    QCOMPARE(box(w, 0)->text(), QStringLiteral("12"));
    QCOMPARE(values(w).value(1), QStringLiteral("123,456,789"));

    // Opened again for another draw while it is open: the same window moves to that draw.
    QCOMPARE(showFor(QStringLiteral("7")), w);
    QCOMPARE(values(w).value(0), QStringLiteral("該当なし"));
}

void TstFrmHaitou::closeAndDoubleClickUnload() {
    PrizeAmountsWindow* w = open();
    QPointer<PrizeAmountsWindow> p = w;
    // A double click on a caption is not one on the window.
    auto* caption = w->findChild<QLabel*>(QStringLiteral("Label8"));
    QTest::mouseDClick(caption, Qt::LeftButton, {}, caption->rect().center());
    // Lets posted events run, so a close requested by the label's double click would have taken
    // effect.
    QTest::qWait(0);
    QVERIFY(p);
    // 3 pixels in from the bottom-right corner, on the window itself rather than on a child.
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(w->width() - 3, w->height() - 3));
    // Deletion is deferred, so the pointer is polled until it clears.
    QTRY_VERIFY(!p);
    QVERIFY(!env->windows().loaded<PrizeAmountsWindow>());

    p = open();
    p->findChild<QPushButton*>(QStringLiteral("CmdClose"))->click();
    QTRY_VERIFY(!p);
}

void TstFrmHaitou::realPrizeFile() {
    const QString source =
        QDir(qEnvironmentVariable("KAZUNA_SHARED_DATA")).filePath(QStringLiteral("HitData2.dat"));
    if (qEnvironmentVariableIsEmpty("KAZUNA_SHARED_DATA") || !QFile::exists(source))
        QSKIP("The real prize amounts (shared/data/HitData2.dat) are not beside the project.");
    QVERIFY(QFile::copy(source, env->path(QStringLiteral("HitData2.dat"))));
    PrizeAmountsWindow* w = env->windows().get<PrizeAmountsWindow>();
    QCOMPARE(w->count(), 2130);

    showDraw(w, QStringLiteral("1588"));
    QCOMPARE(w->windowTitle(), QStringLiteral("当選金額　第1588回　2021/05/24(月)"));
    QCOMPARE(values(w), QStringList({"該当なし", "該当なし", "5", "21,922,100", "319", "371,000",
                                     "16,401", "7,600", "269,544", "1,000", "1,884,619,690"}));
    showDraw(w, QStringLiteral("798"));
    // Items 2 and 3 are the 2nd-prize winners and amount, both 該当なし for draw 798.
    QCOMPARE(values(w).mid(2, 2), QStringList({"該当なし", "該当なし"}));
    w->findChild<QPushButton*>(QStringLiteral("ComNext"))->click();
    QCOMPARE(box(w, 0)->text(), QStringLiteral("799"));

    env->fakes.messageBox->expect(
        QStringLiteral("選択できる抽選回数は「 1 から 2130 まで」の数字です"));
    // 2131 is one past the file's 2130 draws and is refused.
    showDraw(w, QStringLiteral("2131"));
}

QTEST_MAIN(TstFrmHaitou)
#include "tst_frmhaitou.moc"
