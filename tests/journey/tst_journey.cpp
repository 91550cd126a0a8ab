// One player's way through the program, the way it is used: a fresh installation folder, six draws
// typed in, two purchase cards, the winning check of both, the amount details, the statistics, both
// print previews, and a restart that must find everything as it was left. The test goes through
// the windows only: buttons and menu items found by name, text typed into boxes, entries chosen
// from lists, message boxes answered through the fake. Nothing reaches into a store or a file
// except to compare what the windows wrote.
//
// The stages run in order on one installation folder; once a stage fails the later ones are
// skipped, since they build on what it should have left.

#include "core/settings/webdefaults.h"
#include "findcontrol.h"
#include "gui/check/prizeamountswindow.h"
#include "gui/check/winningcheckwindow.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/print/printoptionsdialog.h"
#include "gui/purchases/amountdetailswindow.h"
#include "gui/purchases/lockablecombobox.h"
#include "gui/purchases/purchasecardwindow.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/splashwindow.h"
#include "gui/stats/appearancecountssecondpage.h"
#include "gui/stats/appearancecountswindow.h"
#include "gui/stats/intervalswindow.h"
#include "gui/stats/pastdatawindow.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace kazuna;
using namespace kazuna::test;

// A helper that failed has said why; the stage that called it goes no further.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

namespace {

// Friday 2000-11-10: draws 1..6 have been held (draw 6 on 2000-11-09), draw 7 is next.
const QDate Today(2000, 11, 10);

// The six draws as the player types them: six main numbers, then the bonus. Draw 5 is typed out
// of order and stays so; the bonus of draw 6 arrives full-width from a Japanese input method.
// 19 is drawn in draws 1, 2, 3 and 6 and is the bonus of draw 4; 25 is a main number of draw 1 and
// the bonus of draws 2, 5 and 6.
const QList<QStringList> Draws = {
    {"1", "7", "19", "25", "33", "40", "12"},  {"3", "8", "19", "27", "35", "42", "25"},
    {"2", "11", "19", "26", "31", "43", "7"},  {"5", "14", "21", "29", "36", "38", "19"},
    {"23", "4", "39", "10", "30", "16", "25"}, {"6", "12", "19", "24", "34", "41", "２５"},
};
const QByteArray DrawFile = "1,0,1,7,19,25,33,40,12\r\n"
                            "2,0,3,8,19,27,35,42,25\r\n"
                            "3,0,2,11,19,26,31,43,7\r\n"
                            "4,0,5,14,21,29,36,38,19\r\n"
                            "5,0,23,4,39,10,30,16,25\r\n"
                            "6,0,6,12,19,24,34,41,25\r\n";

struct Card {
    QString year, month, day, draw;
    QList<QStringList> lines; // as chosen, line A first
    QString units;
    QString draws; // number of draws of a continuous purchase; empty for a single draw
};

// For draw 6 (6 12 19 24 34 41, bonus 25): line A wins the 1st prize, line B the 3rd (five
// numbers, and 13 is not the bonus), line C nothing. Line A is chosen out of order.
const Card SingleDraw{.year = "2000",
                      .month = "11",
                      .day = "08",
                      .draw = "6",
                      .lines = {{"41", "06", "34", "12", "24", "19"},
                                {"06", "12", "13", "19", "24", "34"},
                                {"01", "02", "03", "08", "09", "10"}},
                      .units = "2",
                      .draws = {}};
// Over draws 5 and 6: five numbers of draw 5 and its bonus 25 make the 2nd prize; nothing in
// draw 6.
const Card Continuous{.year = "2000",
                      .month = "11",
                      .day = "01",
                      .draw = "5",
                      .lines = {{"04", "10", "16", "23", "25", "30"}},
                      .units = "1",
                      .draws = "2"};

QByteArray zeros(int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += ",0";
    return out;
}
// The cards as stored: dates, units and draws as list positions, every line in ascending order.
const QByteArray CardFile = "1,0,6,10,7,6,12,19,24,34,41,6,12,13,19,24,34,1,2,3,8,9,10" +
                            zeros(12) + ",0,1,0\r\n" + "2,0,5,10,0,4,10,16,23,25,30" + zeros(24) +
                            ",1,0,1\r\n";
// Both checked: the ranks of the three lines of card 1, and of the two draws of card 2.
const QByteArray ResultFile =
    "1,1,1,1,3,6,0,0" + zeros(7) + "\r\n" + "2,1,1,2,6,0,0,0" + zeros(7) + "\r\n";

const QString Register = QStringLiteral("データを登録しますか？");
const QString HitTitle = QStringLiteral(" 当選番号照合  ");
// The journey's folder has no prize file, so a win's prize is not out yet.
const QString First = QStringLiteral("  ◆１等当選！おめでとうございます。\n  当選金額：未発表");
const QString Second = QStringLiteral("  ◆２等当選！おめでとうございます。\n  当選金額：未発表");
const QString Third = QStringLiteral("  ◆３等当選！おめでとうございます。\n  当選金額：未発表");
const QString Unlucky = QStringLiteral("    残 念 で し た ！");

QString lineResult(int line, const QString& message) {
    const QString letters = QStringLiteral("ＡＢＣＤＥ");
    return QStringLiteral(" 【第 6 回 %1 枠目の結果】\n\n").arg(letters[line]) + message;
}

QString drawResult(int draw, const QString& message) {
    return QStringLiteral(" 【第 %1 回の結果】\n\n").arg(draw) + message;
}

const QString Rule(61, QLatin1Char('-'));

QString drawPreview() {
    const QString h(5, QLatin1Char(' '));
    QString text = h + QStringLiteral("【Kazuna】過去データ一覧・ 第 1 回 ～ 第 6 回\n\n");
    const char* lines[] = {
        "第 1 回    本数字： 01, 07, 19, 25, 33, 40    ボーナス： 12",
        "第 2 回    本数字： 03, 08, 19, 27, 35, 42    ボーナス： 25",
        "第 3 回    本数字： 02, 11, 19, 26, 31, 43    ボーナス： 07",
        "第 4 回    本数字： 05, 14, 21, 29, 36, 38    ボーナス： 19",
        "第 5 回    本数字： 23, 04, 39, 10, 30, 16    ボーナス： 25",
        "第 6 回    本数字： 06, 12, 19, 24, 34, 41    ボーナス： 25",
    };
    for (const char* line : lines)
        text += h + QString::fromUtf8(line) + QLatin1Char('\n');
    text += QStringLiteral("\n\n\n");
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(KAZUNA_VERSION_MAJOR)
                                .arg(KAZUNA_VERSION_MINOR)
                                .arg(KAZUNA_VERSION_PATCH);
    const QString notice[] = {
        Rule,
        QStringLiteral("  最後に・・・"),
        QStringLiteral("  当選番号の案内は､万全を尽くしますが､最終的なご確認は"),
        QStringLiteral("  発売元発表のものと照合してください｡"),
        QStringLiteral("  当方では､いかなる損害に対しましても一切の責任を負いかねます｡"),
        QStringLiteral("  あらかじめご了承ください｡"),
        // No address of its own: the program's name and version instead.
        QStringLiteral("    Kazuna ") + version,
        Rule,
    };
    for (const QString& line : notice)
        text += h + line + QLatin1Char('\n');
    return text;
}

QString cardPreview() {
    const QString h(5, QLatin1Char(' '));
    const QString l(5, QLatin1Char(' '));
    const QString numbers = l + QString(20, QLatin1Char(' '));
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(KAZUNA_VERSION_MAJOR)
                                .arg(KAZUNA_VERSION_MINOR)
                                .arg(KAZUNA_VERSION_PATCH);
    const QStringList lines = {
        h + QStringLiteral("【Kazuna】購入履歴データ一覧  No. 1  ～ No. 2 "),
        l + QStringLiteral("No. 1  購入日： 2000年11月8日"),
        l + QStringLiteral("         第 6回    各口数： 2口    購入金額： ￥1,200.-"),
        numbers + QStringLiteral("06  12  19  24  34  41  -->  １等"),
        QString(),
        numbers + QStringLiteral("06  12  13  19  24  34  -->  ３等"),
        QString(),
        numbers + QStringLiteral("01  02  03  08  09  10  -->  はずれ"),
        QString(),
        // The folder has no prize file: what the wins are worth is not out yet.
        numbers + QStringLiteral("当選金額： 未発表"),
        QString(),
        l + QStringLiteral("No. 2  購入日： 2000年11月1日"),
        l + QStringLiteral("         第 5回 ～ 第 6回    各口数： 1口    購入金額： ￥400.-"),
        numbers + QStringLiteral("04  10  16  23  25  30  -->  ２等,  はずれ"),
        QString(),
        numbers + QStringLiteral("当選金額： 未発表"),
        QString(),
        QString(),
        QString(),
        h + Rule,
        h + QStringLiteral(" 【 Kazuna 】   ～ﾊﾞｰｼﾞｮﾝ ") + version + QStringLiteral(" ～ "),
        h + QStringLiteral("           作成者：　Kazuna 開発チーム"),
        h + Rule,
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// --- Reaching the controls the way a user does --------------------------------------------------

template <class T = QWidget> T* control(QWidget* window, const QString& name) {
    T* w = window->findChild<T*>(name);
    if (!w)
        qFatal("%s has no control %s of the expected kind", qPrintable(window->objectName()),
               qPrintable(name));
    return w;
}

// What the user reads in a control.
QString text(QWidget* window, const QString& name) {
    QWidget* w = control(window, name);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box->text();
    if (auto* list = qobject_cast<QComboBox*>(w))
        return list->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* area = qobject_cast<QPlainTextEdit*>(w))
        return area->toPlainText();
    qFatal("%s cannot be read", qPrintable(name));
}

bool checked(QWidget* window, const QString& name) {
    return control<QAbstractButton>(window, name)->isChecked();
}

bool shows(QWidget* window, const QString& name) {
    return control(window, name)->isVisible();
}

bool usable(const QWidget* w) {
    return w->isVisible() && w->isEnabled();
}

void click(QWidget* window, const QString& name) {
    auto* button = control<QAbstractButton>(window, name);
    QVERIFY2(usable(button), qPrintable(window->objectName() + ": " + name + " is not usable"));
    button->click();
}

void trigger(MainWindow* main, const QString& item) {
    auto* action = control<QAction>(main, item);
    QVERIFY2(action->isEnabled(), qPrintable(item + " is disabled"));
    action->trigger();
}

// Types into an empty or selected box, then moves on (the box loses the focus). Text beyond
// ASCII comes the way a Japanese input method delivers it.
void type(QWidget* window, const QString& name, const QString& typed) {
    auto* box = control<QLineEdit>(window, name);
    QVERIFY2(usable(box) && !box->isReadOnly(),
             qPrintable(window->objectName() + ": " + name + " does not take typing"));
    box->selectAll();
    if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QTest::keyClicks(box, typed);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(box, &commit);
    }
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &leave);
}

// Chooses an entry of a drop-down list, by its text.
void pick(QWidget* window, const QString& name, const QString& entry) {
    auto* list = control<QComboBox>(window, name);
    const auto* lockable = qobject_cast<LockableComboBox*>(list);
    QVERIFY2(usable(list) && !(lockable && lockable->isLocked()),
             qPrintable(window->objectName() + ": " + name + " cannot be chosen from"));
    const int index = list->findText(entry);
    QVERIFY2(index >= 0, qPrintable(name + " has no entry " + entry));
    list->setCurrentIndex(index);
}

// The numbers 1..43 whose matrix cell in `row` holds `mark`.
QList<int> marked(const QAbstractItemModel* grid, int row, const QString& mark) {
    QList<int> numbers;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->index(row, c).data().toString() == mark)
            numbers.append(c + 1);
    return numbers;
}

QStringList rowTexts(const QAbstractItemModel* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells.append(grid->index(row, c).data().toString());
    return cells;
}

} // namespace

class TstJourney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { env.reset(); }

    void launchOnAFreshFolder();
    void registerSixDraws();
    void enterTwoCards();
    void checkBothCards();
    void amountDetailsShowRanksAndTally();
    void statisticsShowTheNewDraws();
    void previewBothPrintouts();
    void restartFindsEverythingAsItWas();

private:
    template <class W> W* shown() {
        W* w = env->windows().loaded<W>();
        return w && w->isVisible() ? w : nullptr;
    }
    MainWindow* main() { return env->windows().main(); }
    void answer(const QString& textContains, MsgAnswer a) {
        env->fakes.messageBox->expect(textContains, a);
    }
    // Splash, then the main window, as the program starts.
    void launch();
    void registerDraw(DrawResultsWindow* old, int draw, const QStringList& typed);
    void enterCard(PurchaseCardWindow* card, const Card& c);
    // Runs the winning check on the card shown and answers each result box.
    void checkShownCard(WinningCheckWindow* hit, const QStringList& results);
    void compareTally(AmountDetailsWindow* details);
    QMap<QString, QString> storedSettings() const;

    std::unique_ptr<TestEnv> env;
    bool m_broken = false;
};

void TstJourney::initTestCase() {
    env = std::make_unique<TestEnv>();
    env->fakes.clock->date = Today;
}

void TstJourney::init() {
    if (m_broken)
        QSKIP("an earlier stage of the journey failed");
}

void TstJourney::cleanup() {
    const QString problems = env->boxProblems();
    env->fakes.messageBox->clear();
    if (QTest::currentTestFailed() || !problems.isEmpty())
        m_broken = true;
    if (!QTest::currentTestFailed())
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TstJourney::launch() {
    SplashWindow* splash = env->windows().splash();
    splash->show();
    QSignalSpy written(&env->start(), &ProgramStart::startWritten);
    QTest::keyClick(splash, Qt::Key_Space);
    QVERIFY(main()->isVisible());
    QVERIFY(written.count() > 0 || written.wait());
    QVERIFY(!env->windows().isLoaded(QStringLiteral("frmSplash")));
}

void TstJourney::registerDraw(DrawResultsWindow* old, int draw, const QStringList& typed) {
    QCOMPARE(text(old, "Label_Times"), QString::number(draw));
    QCOMPARE(text(old, "Label_Rec"), QStringLiteral(" 第 %1回を登録").arg(draw));
    const QString boxes[] = {"LuckyNumber1", "LuckyNumber2", "LuckyNumber3", "LuckyNumber4",
                             "LuckyNumber5", "LuckyNumber6", "BonusNumber"};
    for (int i = 0; i < 7; ++i) {
        STEP(type(old, boxes[i], typed[i]));
        // Leaving a box turns full-width digits into plain ones.
        QString plain = typed[i];
        for (QChar& c : plain)
            if (c >= QChar(u'０') && c <= QChar(u'９'))
                c = QChar(u'0' + (c.unicode() - u'０'));
        QCOMPARE(text(old, boxes[i]), plain);
    }
    answer(Register, MsgAnswer::Yes);
    STEP(click(old, "CmdAdd"));
    QCOMPARE(text(old, "Label_Rec"), QStringLiteral("（登録：　%1回まで）").arg(draw));
    // On to a blank entry for the next draw.
    STEP(click(old, "Next1"));
}

void TstJourney::enterCard(PurchaseCardWindow* card, const Card& c) {
    STEP(pick(card, "Combo7(0)", c.year));
    STEP(pick(card, "Combo7(1)", c.month));
    STEP(pick(card, "Combo7(2)", c.day));
    STEP(type(card, "Text1(0)", c.draw));
    if (!c.draws.isEmpty()) {
        STEP(click(card, "Check1"));
        // Only line A is bought over several draws; the other lines make way for a hint.
        QVERIFY(shows(card, "Label3"));
        QVERIFY(!shows(card, "Combo2(0)"));
        STEP(pick(card, "Combo3(1)", c.draws));
    }
    const QString lineNames[] = {"Combo1", "Combo2", "Combo4", "Combo5", "Combo6"};
    for (int k = 0; k < c.lines.size(); ++k)
        for (int i = 0; i < 6; ++i)
            STEP(pick(card, QStringLiteral("%1(%2)").arg(lineNames[k]).arg(i), c.lines[k][i]));
    STEP(pick(card, "Combo3(0)", c.units));
    answer(Register, MsgAnswer::Yes);
    STEP(click(card, "CmdAdd"));
    // The card is now shown as stored, read-only until corrected.
    QVERIFY(!shows(card, "CmdAdd"));
    QVERIFY(shows(card, "ComChg"));
    QVERIFY(control<LockableComboBox>(card, "Combo1(0)")->isLocked());
}

void TstJourney::checkShownCard(WinningCheckWindow* hit, const QStringList& results) {
    const qsizetype before = env->fakes.messageBox->shown.size();
    for (const QString& r : results)
        answer(r, MsgAnswer::Ok);
    STEP(click(hit, "Hit"));
    QStringList texts;
    for (qsizetype i = before; i < env->fakes.messageBox->shown.size(); ++i) {
        const ShownBox& box = env->fakes.messageBox->shown[i];
        QCOMPARE(box.title, HitTitle);
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        texts.append(box.text);
    }
    QCOMPARE(texts, results);
}

void TstJourney::compareTally(AmountDetailsWindow* details) {
    const QStringList tally = {"1", "1", "1", "0", "0"}; // 1st, 2nd, 3rd; no 4th or 5th
    for (int n = 0; n < 5; ++n)
        QCOMPARE(text(details, QStringLiteral("Label3(%1)").arg(9 + n)), tally[n]);
}

QMap<QString, QString> TstJourney::storedSettings() const {
    // Read from the file, as the next run of the program would.
    QSettings ini(env->settings().fileName(), QSettings::IniFormat);
    QMap<QString, QString> values;
    for (const QString& key : ini.allKeys())
        values.insert(key, ini.value(key).toString());
    return values;
}

void TstJourney::launchOnAFreshFolder() {
    QVERIFY(QDir(env->dir()).isEmpty());
    STEP(launch());
    QCOMPARE(text(main(), "Label2"), QStringLiteral(" 次回（第7回）抽選日は、11月16日(木)です"));
    QCOMPARE(env->program().openCount(), 1);
    // The main window reads no data; a fresh folder stays empty until something is registered.
    QVERIFY(QDir(env->dir()).isEmpty());
}

void TstJourney::registerSixDraws() {
    STEP(click(main(), "Oldwin"));
    DrawResultsWindow* old = shown<DrawResultsWindow>();
    QVERIFY(old);
    QCOMPARE(text(old, "Label_Rec"), QStringLiteral("過去データ新規登録"));
    QVERIFY(!shows(old, "Frame3"));

    answer(QStringLiteral("ホームページよりダウンロードしますか？"), MsgAnswer::No);
    STEP(click(old, "Check3"));
    QVERIFY(shows(old, "Frame3"));
    for (int d = 1; d <= 6; ++d)
        STEP(registerDraw(old, d, Draws[d - 1]));
    QCOMPARE(text(old, "Label_Times"), QStringLiteral("7"));
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), DrawFile);

    STEP(click(old, "Close"));
    QVERIFY(!env->windows().isLoaded(QStringLiteral("OldData")));
}

void TstJourney::enterTwoCards() {
    STEP(click(main(), "Mywin"));
    PurchaseCardWindow* card = shown<PurchaseCardWindow>();
    QVERIFY(card);
    QCOMPARE(env->settings().read(SettingsStore::CheckList, QStringLiteral("HitCheck1")),
             QStringLiteral("1"));
    QCOMPARE(text(card, "Card(0)"), QStringLiteral("No.　新規登録"));
    QCOMPARE(text(card, "Card(1)"), QStringLiteral("（登録件数：　0　）"));
    // A new card is dated today.
    QCOMPARE(text(card, "Combo7(0)"), QStringLiteral("2000"));
    QCOMPARE(text(card, "Combo7(1)"), QStringLiteral("11"));
    QCOMPARE(text(card, "Combo7(2)"), QStringLiteral("10"));

    STEP(enterCard(card, SingleDraw));
    QCOMPARE(text(card, "Card(1)"), QStringLiteral("（登録件数：　1　）"));
    QCOMPARE(text(card, "Card(0)"), QStringLiteral("No.　新規登録")); // until the user pages
    // Line A as stored: in ascending order.
    QStringList lineA;
    for (int i = 0; i < 6; ++i)
        lineA.append(text(card, QStringLiteral("Combo1(%1)").arg(i)));
    QCOMPARE(lineA, QStringList({"06", "12", "19", "24", "34", "41"}));
    QCOMPARE(text(card, "Label2"), QStringLiteral("回"));
    QCOMPARE(text(card, "LuckyDay"), QStringLiteral(", 2000/11/09 "));
    // Three lines of two units for one draw.
    QCOMPARE(text(card, "Text2"), QStringLiteral("￥1,200.-"));

    STEP(click(card, "Next1"));
    QCOMPARE(text(card, "Card(0)"), QStringLiteral("新　規"));
    QCOMPARE(text(card, "Text2"), QStringLiteral("0.-"));
    STEP(enterCard(card, Continuous));
    QCOMPARE(text(card, "Card(1)"), QStringLiteral("（登録件数：　2　）"));
    QCOMPARE(text(card, "Label2"), QStringLiteral("回から 6回まで"));
    QCOMPARE(text(card, "LuckyDay"), QStringLiteral(", 2000/11/02 "));
    QCOMPARE(text(card, "Text2"), QStringLiteral("￥400.-"));

    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), CardFile);
    // Both cards wait for their check.
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")),
             QByteArray("0" + zeros(14) + "\r\n0" + zeros(14) + "\r\n"));
}

void TstJourney::checkBothCards() {
    PurchaseCardWindow* card = shown<PurchaseCardWindow>();
    QVERIFY(card);
    STEP(click(main(), "HitData"));
    WinningCheckWindow* hit = shown<WinningCheckWindow>();
    QVERIFY(hit);
    // The purchase window is open, so the check works on its card.
    QVERIFY(checked(hit, "Check1"));
    QVERIFY(shows(hit, "Label7"));
    QVERIFY(!shows(hit, "Text1"));

    // The continuous card, shown since it was registered: one result per draw.
    STEP(checkShownCard(hit, {drawResult(5, Second), drawResult(6, Unlucky)}));
    QCOMPARE(text(hit, "Label7"), QStringLiteral("6"));
    QCOMPARE(text(hit, "Label2(1)"), QStringLiteral(" 6 , 12 , 19 , 24 , 34 , 41"));
    QCOMPARE(text(hit, "Label3(1)"), QStringLiteral(" 25"));
    QCOMPARE(text(hit, "Label6"), Unlucky);

    STEP(click(card, "Rew1"));
    QCOMPARE(text(card, "Card(0)"), QStringLiteral("No.　1"));
    STEP(checkShownCard(hit, {lineResult(0, First), lineResult(1, Third), lineResult(2, Unlucky)}));
    QCOMPARE(text(hit, "Label6"), Unlucky);
    QVERIFY(!ctl<QFrame>(card, "Shape1")->isVisible()); // the highlight goes with the last box

    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), ResultFile);
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), CardFile);
}

void TstJourney::amountDetailsShowRanksAndTally() {
    PurchaseCardWindow* card = shown<PurchaseCardWindow>();
    QVERIFY(card);
    STEP(click(card, "ComMoney"));
    AmountDetailsWindow* details = shown<AmountDetailsWindow>();
    QVERIFY(details);
    QCOMPARE(text(details, "Label8"), QStringLiteral("　【 No.　1 】"));
    QCOMPARE(text(details, "Label3(0)"), QStringLiteral(" 3"));
    QCOMPARE(text(details, "Label3(1)"), QStringLiteral(" 2"));
    QCOMPARE(text(details, "Label3(2)"), QStringLiteral(" 1"));
    QCOMPARE(text(details, "Label3(8)"), QStringLiteral("￥1,200.-"));
    const QStringList captions = {" Ａ 枠：", " Ｂ 枠：", " Ｃ 枠："};
    const QStringList ranks = {"１　等", "３　等", "ハズレ"};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(text(details, QStringLiteral("Label1(%1)").arg(3 + row)), captions[row]);
        QCOMPARE(text(details, QStringLiteral("Label3(%1)").arg(3 + row)), ranks[row]);
    }
    QCOMPARE(control(details, "Label3(3)")->palette().color(QPalette::WindowText),
             QColor(0xFF, 0x00, 0x00));
    QVERIFY(!shows(details, "Label3(6)"));
    QVERIFY(!shows(details, "Label3(7)"));
    STEP(compareTally(details));

    // Paging the purchase window refreshes the sheet: the continuous card, one row per draw.
    STEP(click(card, "Next1"));
    QCOMPARE(text(details, "Label8"), QStringLiteral("　【 No.　2 】"));
    QCOMPARE(text(details, "Label3(0)"), QStringLiteral(" 1"));
    QCOMPARE(text(details, "Label3(2)"), QStringLiteral(" 2"));
    QCOMPARE(text(details, "Label3(8)"), QStringLiteral("￥400.-"));
    QCOMPARE(text(details, "Label1(3)"), QStringLiteral("第 5回："));
    QCOMPARE(text(details, "Label3(3)"), QStringLiteral("２　等"));
    QCOMPARE(text(details, "Label1(4)"), QStringLiteral("第 6回："));
    QCOMPARE(text(details, "Label3(4)"), QStringLiteral("ハズレ"));
    QVERIFY(!shows(details, "Label3(5)"));
    STEP(compareTally(details));
}

void TstJourney::statisticsShowTheNewDraws() {
    // Appearance counts. The draw results window comes back, loaded afresh with the new draws.
    STEP(trigger(main(), "sum"));
    DrawResultsWindow* old = shown<DrawResultsWindow>();
    AppearanceCountsWindow* countsA = shown<AppearanceCountsWindow>();
    AppearanceCountsSecondPage* countsB = shown<AppearanceCountsSecondPage>();
    QVERIFY(old && countsA && countsB);
    QCOMPARE(text(old, "Label_Rec"), QStringLiteral(" 第 6回まで登録済"));
    for (int r = 0; r < 5; ++r)
        QCOMPARE(text(old, QStringLiteral("Label11(%1)").arg(r)), QString::number(r + 2));
    QCOMPARE(text(old, "Label13(3)"), QStringLiteral("23"));
    QCOMPARE(text(old, "Label14(3)"), QStringLiteral("04"));
    QCOMPARE(text(old, "Label19(4)"), QStringLiteral("25"));

    // By default the bonus counts and only the latest draws: with six draws, the last five.
    QVERIFY(checked(countsB, "Check1"));
    QVERIFY(checked(countsB, "Check2"));
    QCOMPARE(text(countsB, "Check2"), QStringLiteral("最近５回"));
    QCOMPARE(text(countsA, "Label8"),
             QStringLiteral("　過去データ回数グラフ（最近５回の当選番号）"));
    QCOMPARE(text(countsA, "Label2(18)"), QStringLiteral("4/5回")); // 19: draws 2, 3, 4, 6
    STEP(click(countsB, "Check2"));
    QCOMPARE(text(countsA, "Label8"),
             QStringLiteral("　過去データ回数グラフ（過去全ての当選番号）"));
    QCOMPARE(text(countsA, "Label2(18)"), QStringLiteral("5/6回"));
    QCOMPARE(text(countsA, "Label2(6)"), QStringLiteral("2/6回"));  // 7: draw 1, bonus of 3
    QCOMPARE(text(countsA, "Label2(12)"), QStringLiteral("0/6回")); // 13: never
    QCOMPARE(text(countsB, QStringLiteral("Label2(%1)").arg(AppearanceCountsSecondPage::rowOf(25))),
             QStringLiteral("4/6回"));
    // The most frequent number fills 91 % of its box.
    QCOMPARE(control(countsA, "ShapeScale(18)")->width(),
             int(std::lround(control(countsA, "ShapeBox(18)")->width() * 0.91)));

    // Appearance intervals, in weeks, the bonus counting.
    STEP(trigger(main(), "space"));
    IntervalsWindow* intervals = shown<IntervalsWindow>();
    QVERIFY(intervals);
    const struct {
        int number;
        const char* last;
        const char* before;
    } cells[] = {
        {19, "今　回", "2 回前"},     // drawn in 6, before that the bonus of 4
        {25, "２連続", "1 回前"},     // the bonus of 5 and of 6
        {7, "3 回前", "5 回前"},      // the bonus of 3, drawn in 1
        {13, "出現なし", "出現なし"}, // never
    };
    for (const auto& c : cells) {
        QCOMPARE(text(intervals, QStringLiteral("Text1(%1)").arg(c.number - 1)),
                 QString::fromUtf8(c.last));
        QCOMPARE(text(intervals, QStringLiteral("Text2(%1)").arg(c.number - 1)),
                 QString::fromUtf8(c.before));
    }

    // The list, newest first, numbers as stored; then the matrix, then oldest first.
    STEP(trigger(main(), "DataAll"));
    PastDataWindow* list = shown<PastDataWindow>();
    QVERIFY(list);
    const QAbstractItemModel* grid = control<QTableView>(list, "MSFlexGrid1")->model();
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->headerData(0, Qt::Vertical).toString(),
             QStringLiteral("第 6 回  2000/11/09(木)"));
    QCOMPARE(rowTexts(grid, 0), QStringList({"6", "12", "19", "24", "34", "41", "25"}));
    QCOMPARE(rowTexts(grid, 1), QStringList({"23", "4", "39", "10", "30", "16", "25"}));
    QVERIFY(!shows(list, "Label1"));

    STEP(click(list, "Option1(1)"));
    QCOMPARE(grid->columnCount(), 43);
    QVERIFY(shows(list, "Label1"));
    QCOMPARE(marked(grid, 0, QStringLiteral("◎")), QList<int>({6, 12, 19, 24, 34, 41}));
    QCOMPARE(marked(grid, 0, QStringLiteral("Ｂ")), QList<int>({25}));
    QCOMPARE(grid->index(0, 24).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0xFF, 0));
    STEP(click(list, "Check10"));
    QCOMPARE(grid->headerData(0, Qt::Vertical).toString(),
             QStringLiteral("第 1 回  2000/10/05(木)"));
    QCOMPARE(marked(grid, 0, QStringLiteral("◎")), QList<int>({1, 7, 19, 25, 33, 40}));
    QCOMPARE(marked(grid, 0, QStringLiteral("Ｂ")), QList<int>({12}));
}

void TstJourney::previewBothPrintouts() {
    DrawResultsWindow* old = shown<DrawResultsWindow>();
    PurchaseCardWindow* card = shown<PurchaseCardWindow>();
    QVERIFY(old && card);

    STEP(click(old, "PrintOld"));
    PrintOptionsDialog* options = shown<PrintOptionsDialog>();
    QVERIFY(options);
    QVERIFY(shown<PrizeAmountsWindow>());
    QCOMPARE(text(options, "Label8"), QStringLiteral("　過去当選データ印刷"));
    STEP(click(options, "Option1(1)")); // すべて
    QVERIFY(checked(options, "Option2(0)"));
    STEP(click(options, "preview"));
    QCOMPARE(text(options, "Text2"), drawPreview());
    STEP(click(options, "cancel"));
    QVERIFY(!env->windows().isLoaded(QStringLiteral("frmPrintOption")));
    QVERIFY(!env->windows().isLoaded(QStringLiteral("frmHaitou")));

    STEP(click(card, "PrintMyData"));
    options = shown<PrintOptionsDialog>();
    QVERIFY(options);
    QCOMPARE(text(options, "Label8"), QStringLiteral("　購入履歴カード印刷"));
    STEP(click(options, "Option1(1)"));
    STEP(click(options, "Option2(3)")); // 購入履歴＆抽選結果
    STEP(click(options, "preview"));
    QCOMPARE(text(options, "Text2"), cardPreview());
    STEP(click(options, "cancel"));

    QVERIFY(env->fakes.printing->jobs.isEmpty());
    QCOMPARE(env->fakes.printing->dialogsShown, 0);
}

void TstJourney::restartFindsEverythingAsItWas() {
    const QString files[] = {"OldData.dat", "MyData.txt", "MyData2.txt"};
    QMap<QString, QByteArray> before;
    for (const QString& f : files)
        before.insert(f, env->readFile(f));
    // Nothing but the files and the copies kept of their earlier versions.
    QCOMPARE(QDir(env->dir()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"backup", "MyData.txt", "MyData2.txt", "OldData.dat"}));
    QMap<QString, QString> settingsBefore = storedSettings();

    answer(QStringLiteral("終了しますか？"), MsgAnswer::Yes);
    STEP(click(main(), "SysEnd"));
    QVERIFY(env->windows().ending());

    env->restart();
    STEP(launch());
    QCOMPARE(env->program().openCount(), 2);
    QMap<QString, QString> settingsAfter = storedSettings();
    QCOMPARE(settingsBefore.take(QStringLiteral("Settings/TnuocNepo")), QStringLiteral("AC1"));
    QCOMPARE(settingsAfter.take(QStringLiteral("Settings/TnuocNepo")), QStringLiteral("AC2"));
    QCOMPARE(settingsAfter, settingsBefore);
    for (const QString& f : files)
        QCOMPARE(env->readFile(f), before.value(f));

    // The version box counts this launch.
    STEP(trigger(main(), "version"));
    SplashWindow* splash = shown<SplashWindow>();
    QVERIFY(splash);
    QCOMPARE(text(splash, "lblOpen2"), QStringLiteral("2"));
    QTest::keyClick(splash, Qt::Key_Space);

    STEP(click(main(), "Oldwin"));
    DrawResultsWindow* old = shown<DrawResultsWindow>();
    QVERIFY(old);
    QCOMPARE(text(old, "Label_Rec"), QStringLiteral(" 第 6回まで登録済"));
    QCOMPARE(text(old, "Label11(4)"), QStringLiteral("6"));
    QCOMPARE(text(old, "Label19(4)"), QStringLiteral("25"));

    // The winning check was left comparing the purchase history, so it opens the purchase window
    // again, on the newest card.
    STEP(click(main(), "HitData"));
    WinningCheckWindow* hit = shown<WinningCheckWindow>();
    PurchaseCardWindow* card = shown<PurchaseCardWindow>();
    QVERIFY(hit && card);
    QVERIFY(checked(hit, "Check1"));
    QCOMPARE(text(card, "Card(0)"), QStringLiteral("No.　2"));
    QCOMPARE(text(card, "Card(1)"), QStringLiteral("（登録件数：　2　）"));
    QVERIFY(checked(card, "Check1"));
    QCOMPARE(text(card, "Text1(0)"), QStringLiteral("5"));
    QCOMPARE(text(card, "Label2"), QStringLiteral("回から 6回まで"));
    QCOMPARE(text(card, "Text2"), QStringLiteral("￥400.-"));

    STEP(trigger(main(), "kojinMoney"));
    AmountDetailsWindow* details = shown<AmountDetailsWindow>();
    QVERIFY(details);
    QCOMPARE(text(details, "Label3(3)"), QStringLiteral("２　等"));
    QCOMPARE(text(details, "Label3(4)"), QStringLiteral("ハズレ"));
    STEP(compareTally(details));

    // The statistics windows come back with the options last chosen.
    STEP(trigger(main(), "DataAll"));
    PastDataWindow* list = shown<PastDataWindow>();
    QVERIFY(list);
    QVERIFY(checked(list, "Option1(1)"));
    QVERIFY(!checked(list, "Check10"));
    QCOMPARE(control<QTableView>(list, "MSFlexGrid1")->model()->headerData(0, Qt::Vertical),
             QVariant(QStringLiteral("第 1 回  2000/10/05(木)")));
    STEP(trigger(main(), "sum"));
    AppearanceCountsWindow* countsA = shown<AppearanceCountsWindow>();
    QVERIFY(countsA && shown<AppearanceCountsSecondPage>());
    QVERIFY(!checked(shown<AppearanceCountsSecondPage>(), "Check2"));
    QCOMPARE(text(countsA, "Label2(18)"), QStringLiteral("5/6回"));

    // Looking around changed no file.
    for (const QString& f : files)
        QCOMPARE(env->readFile(f), before.value(f));
}

QTEST_MAIN(TstJourney)
#include "tst_journey.moc"
