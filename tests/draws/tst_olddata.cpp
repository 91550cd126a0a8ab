/*
 * Qt Test suite that drives the past-draw window, DrawResultsWindow, against a scratch TestEnv
 * built fresh for each test. A test usually writes OldData.dat with drawLines and then fetches the
 * window through the windows registry, which loads it without showing it. It then works controls
 * found by object name with ctl. Message-box answers are queued on the fake with expect before the
 * action that shows the box. The test then compares labels, entry fields, the bytes of the file
 * and the in-memory draw history; cleanup checks the queued boxes against those shown.
 */
#include "core/draws/drawentry.h"
#include "core/draws/drawhistory.h"
#include "filelines.h"
#include "filesizelimit.h"
#include "findcontrol.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/platform/twips.h"
#include "gui/shell/mainwindow.h"
#include "testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {
// Draw i holds the main numbers i%43+1, 11, 19, 25, 37, 41 and the bonus 8; draw 10 carries the
// auxiliary value 5, which a correction must reset to 0.
QByteArray drawLines(int count) {
    // Line format comes from drawLine; registering draw 67 below shows the written form
    // "draw,aux,six mains,bonus", so draw 10 reads "10,5,11,11,19,25,37,41,8".
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += drawLine(i, {i % 43 + 1, 11, 19, 25, 37, 41, 8}, i == 10 ? 5 : 0);
    return out;
}

// Builds one list row as eight texts: the draw number from Label11, then the six main numbers and
// the bonus from Label13..Label19, in that order.
QStringList listRow(DrawResultsWindow* w, int row) {
    QStringList cells{ctl<QLabel>(w, "Label11", row)->text()};
    for (const char* column :
         {"Label13", "Label14", "Label15", "Label16", "Label17", "Label18", "Label19"})
        cells << ctl<QLabel>(w, column, row)->text();
    return cells;
}

// Reads the draw number of the five list rows, top to bottom; an empty history yields five empty
// strings.
QStringList listedDraws(DrawResultsWindow* w) {
    QStringList draws;
    for (int r = 0; r < 5; ++r)
        draws << ctl<QLabel>(w, "Label11", r)->text();
    return draws;
}

// Inclusive on both ends, so drawRange(62, 66) gives "62".."66"; it gives an empty list when first
// > last.
QStringList drawRange(int first, int last) {
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QString::number(i);
    return out;
}

// Delivers a FocusOut event straight to the field, so its focus-loss check runs without the window
// being shown or focus really moving.
void loseFocus(QLineEdit* edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// QStringList::value returns an empty string past the end, so a list shorter than seven clears the
// remaining fields.
void type(DrawResultsWindow* w, const QStringList& seven) {
    QLineEdit* fields[] = {ctl<QLineEdit>(w, "LuckyNumber1"), ctl<QLineEdit>(w, "LuckyNumber2"),
                           ctl<QLineEdit>(w, "LuckyNumber3"), ctl<QLineEdit>(w, "LuckyNumber4"),
                           ctl<QLineEdit>(w, "LuckyNumber5"), ctl<QLineEdit>(w, "LuckyNumber6"),
                           ctl<QLineEdit>(w, "BonusNumber")};
    for (int i = 0; i < 7; ++i)
        fields[i]->setText(seven.value(i));
}

// Same field order as type, so a typed entry can be compared with the list that produced it.
QStringList typed(DrawResultsWindow* w) {
    return {ctl<QLineEdit>(w, "LuckyNumber1")->text(), ctl<QLineEdit>(w, "LuckyNumber2")->text(),
            ctl<QLineEdit>(w, "LuckyNumber3")->text(), ctl<QLineEdit>(w, "LuckyNumber4")->text(),
            ctl<QLineEdit>(w, "LuckyNumber5")->text(), ctl<QLineEdit>(w, "LuckyNumber6")->text(),
            ctl<QLineEdit>(w, "BonusNumber")->text()};
}

} // namespace

// Each private slot is one QtTest case; init and cleanup run around every one of them.
class TstOldData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new environment per test keeps files, settings, loaded windows and queued box answers from
    // leaking between cases.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        // Box expectations are checked only after a passing test, so an earlier failure is not
        // followed by a second report about boxes the aborted test never reached.
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void loadShowsNewestDrawsAndEntry();
    void listMovesOneDrawAndStopsAtEnds();
    void listedDrawsTellTheirDate();
    void addDataOpensBlankEntryForNextDraw();
    void addDataYesDownloadsWithoutEnding();
    void stepThroughEntries();
    void entryCheckOnLosingFocus_data();
    void entryCheckOnLosingFocus();
    void registerNewDraw();
    void listFollowsFetchedAndRestoredDraws();
    void noDrawOfferedPastTheLast();
    void replaceStoredDraw();
    void refusedEntries_data();
    void refusedEntries();
    void failedWriteKeepsFileAndEntry();
    void emptyOrMissingFileStartsNewHistory_data();
    void emptyOrMissingFileStartsNewHistory();
    void fewerThanFiveDraws_data();
    void fewerThanFiveDraws();
    void damagedFileIsReportedAndNotRewritten();
    void pendingButtonsAndHiddenOptions();
    void closeUnloads();
    void realHistory();

private:
    // Getting the window loads it from the file just written; it stays hidden until something
    // shows it.
    DrawResultsWindow* open(int draws) {
        env->writeFile(QStringLiteral("OldData.dat"), drawLines(draws));
        return env->windows().get<DrawResultsWindow>();
    }
    // Checking Check3 first asks whether to download; answering No leaves the window on a blank
    // entry for the next draw.
    void startEntry(DrawResultsWindow* w) {
        env->fakes.messageBox->expect(QStringLiteral("ホームページよりダウンロードしますか？"),
                                      MsgAnswer::No);
        ctl<QCheckBox>(w, "Check3")->setChecked(true);
    }
    // Created in init and reset in cleanup, so it is null between tests.
    std::unique_ptr<TestEnv> env;
};

// With 66 draws the list shows the newest five and the entry side shows the newest draw.
void TstOldData::loadShowsNewestDrawsAndEntry() {
    DrawResultsWindow* w = open(66);
    QVERIFY(!w->isVisible()); // touching loads without showing
    QCOMPARE(w->windowTitle(), QStringLiteral("過去データ倉庫"));
    QCOMPARE(w->drawCount(), 66);
    QCOMPARE(w->width(), twipsToPixelsX(5750));
    QCOMPARE(w->height(), twipsToPixelsY(4880));
    QVERIFY(ctl<QGroupBox>(w, "Frame3")->isHidden());
    // Oldest of the five sits in row 0, newest in row 4.
    QCOMPARE(listedDraws(w), drawRange(62, 66));
    // 66 % 43 + 1 = 24; the bonus 8 is padded, 11 and above are not.
    QCOMPARE(listRow(w, 4), QStringList({"66", "24", "11", "19", "25", "37", "41", "08"}));
    // Row 0 is draw 62, whose first number is 62 % 43 + 1 = 20.
    QCOMPARE(listRow(w, 0).value(1), QStringLiteral("20"));
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("66"));
    // Entry fields hold the numbers unpadded, so the bonus shows "8" here but "08" in the list.
    QCOMPARE(typed(w), QStringList({"24", "11", "19", "25", "37", "41", "8"}));
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 66回まで登録済"));
    QCOMPARE(ctl<QLineEdit>(w, "BonusNumber")->toolTip(),
             QStringLiteral("「01～09」の数字は「1～9」と入力する"));
    QCOMPARE(ctl<QLineEdit>(w, "LuckyNumber3")->toolTip(),
             ctl<QLineEdit>(w, "BonusNumber")->toolTip());
}

// Rew5 and Next5 move the list by one draw, not five, and clamp at both ends.
void TstOldData::listMovesOneDrawAndStopsAtEnds() {
    DrawResultsWindow* w = open(66);
    // Already at the newest draws, so Next5 leaves 62..66 in place.
    ctl<QPushButton>(w, "Next5")->click();
    QCOMPARE(listedDraws(w), drawRange(62, 66));
    ctl<QPushButton>(w, "Rew5")->click();
    QCOMPARE(listedDraws(w), drawRange(61, 65));
    // Seventy clicks are more than the 61 steps back to draw 1, so the list must stop at 1..5.
    for (int i = 0; i < 70; ++i)
        ctl<QPushButton>(w, "Rew5")->click();
    QCOMPARE(listedDraws(w), drawRange(1, 5));
    // Draws 1..9 show padded: draw 4 holds 5 as its first number.
    QCOMPARE(listRow(w, 3).value(1), QStringLiteral("05"));
    QCOMPARE(listRow(w, 3).value(2), QStringLiteral("11"));
    ctl<QPushButton>(w, "Next5")->click();
    QCOMPARE(listedDraws(w), drawRange(2, 6));
}

// Each list row carries a date label for its draw.
void TstOldData::listedDrawsTellTheirDate() {
    DrawResultsWindow* w = open(66);
    // Row 4 is draw 66 and row 0 is draw 62 while the list is at its newest end.
    QCOMPARE(ctl<QLabel>(w, "drawDate", 4)->text(), QStringLiteral("2002/01/10(木)"));
    QCOMPARE(ctl<QLabel>(w, "drawDate", 0)->text(), QStringLiteral("2001/12/06(木)"));
    for (int i = 0; i < 70; ++i)
        ctl<QPushButton>(w, "Rew5")->click();
    QCOMPARE(ctl<QLabel>(w, "drawDate", 0)->text(), QStringLiteral("2000/10/05(木)"));
    QCOMPARE(ctl<QLabel>(w, "drawDate", 4)->text(), QStringLiteral("2000/11/02(木)"));
    // Each date sits under its own draw's number.
    for (int r = 0; r < 5; ++r) {
        const QRect number = ctl<QLabel>(w, "Label11", r)->geometry();
        const QRect date = ctl<QLabel>(w, "drawDate", r)->geometry();
        QVERIFY(date.top() >= number.bottom());
        QVERIFY(date.bottom() < (r < 4 ? ctl<QLabel>(w, "Label11", r + 1)->geometry().top()
                                       : ctl<QPushButton>(w, "Rew5")->geometry().top()));
    }
}

// Starting an entry moves the cursor past the newest draw to a blank draw 67, widens the window
// and shows Frame3.
void TstOldData::addDataOpensBlankEntryForNextDraw() {
    DrawResultsWindow* w = open(66);
    startEntry(w);
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("67"));
    QCOMPARE(typed(w), QStringList({"", "", "", "", "", "", ""}));
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 67回を登録"));
    QCOMPARE(w->entryCursor(), 67);
    QCOMPARE(w->width(), twipsToPixelsX(10550));
    QVERIFY(!ctl<QGroupBox>(w, "Frame3")->isHidden());
    // The first box shown is the download question queued by startEntry.
    const ShownBox box = env->fakes.messageBox->shown.value(0);
    QCOMPARE(box.title, QStringLiteral("Kazuna"));
    QCOMPARE(box.icon, MsgIcon::Question);
    QCOMPARE(box.buttons, MsgButtons::YesNo);

    // Unchecking Check3 returns the window to its narrow width and hides Frame3 again.
    ctl<QCheckBox>(w, "Check3")->setChecked(false);
    QCOMPARE(w->width(), twipsToPixelsX(5750));
    QVERIFY(ctl<QGroupBox>(w, "Frame3")->isHidden());
}

// Answering Yes to the download question cancels the entry mode instead of opening it.
void TstOldData::addDataYesDownloadsWithoutEnding() {
    DrawResultsWindow* w = open(66);
    // Nothing listens there: the download fails at once.
    env->settings().save(QStringLiteral("Settings"), QStringLiteral("URLResultsCsv"),
                         QStringLiteral("http://127.0.0.1:9/loto6.csv"));
    QSignalSpy ended(&env->windows(), &Windows::programEnded);
    env->fakes.messageBox->expect(QStringLiteral("ホームページよりダウンロードしますか？"),
                                  MsgAnswer::Yes);
    ctl<QCheckBox>(w, "Check3")->setChecked(true);
    // The window unchecks Check3 itself and stays at the narrow width.
    QVERIFY(!ctl<QCheckBox>(w, "Check3")->isChecked());
    QCOMPARE(w->width(), twipsToPixelsX(5750));
    // The download starts once the click is over; the program goes on whatever it brings.
    env->fakes.messageBox->expect(QStringLiteral("当選番号をダウンロードできませんでした。"),
                                  MsgAnswer::No);
    // The failure box is the second box shown; waiting up to five seconds covers the download that
    // starts after the click.
    QVERIFY(QTest::qWaitFor([&] { return env->fakes.messageBox->shown.size() == 2; }, 5000));
    // A failed download must not end the program, launch anything or unload the window.
    QCOMPARE(ended.size(), 0);
    QVERIFY(env->fakes.launcher->calls.isEmpty());
    QCOMPARE(env->windows().loaded<DrawResultsWindow>(), w);
}

// Rew1 and Next1 move the entry cursor one draw, between draw 1 and the blank entry after the
// newest draw.
void TstOldData::stepThroughEntries() {
    DrawResultsWindow* w = open(66);
    startEntry(w);
    ctl<QPushButton>(w, "Next1")->click(); // already at the blank entry
    QCOMPARE(w->entryCursor(), 67);
    // Stepping back from the blank entry shows the stored draw 66: its first number 24 and the
    // "registered up to" label.
    ctl<QPushButton>(w, "Rew1")->click();
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("66"));
    QCOMPARE(ctl<QLineEdit>(w, "LuckyNumber1")->text(), QStringLiteral("24"));
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 66回まで登録済"));
    ctl<QPushButton>(w, "Rew1")->click();
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("65"));
    ctl<QPushButton>(w, "Next1")->click();
    // Two steps forward from 65 lead back to the blank draw 67 with empty fields.
    ctl<QPushButton>(w, "Next1")->click();
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("67"));
    QCOMPARE(ctl<QLineEdit>(w, "LuckyNumber1")->text(), QString());
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 67回を登録"));

    // Seventy clicks overshoot draw 1, so the cursor must clamp there; draw 1 holds 1 % 43 + 1 = 2
    // first.
    for (int i = 0; i < 70; ++i)
        ctl<QPushButton>(w, "Rew1")->click();
    QCOMPARE(w->entryCursor(), 1);
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("1"));
    QCOMPARE(ctl<QLineEdit>(w, "LuckyNumber1")->text(), QStringLiteral("2"));
}

// Each row is an input and the text expected after the field loses focus.
void TstOldData::entryCheckOnLosingFocus_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");
    // Full-width digits are converted first and then range-checked, so "４４" becomes 44 and is
    // cleared.
    QTest::newRow("full-width 44 is cleared") << QStringLiteral("４４") << QString();
    QTest::newRow("full-width 7 becomes 7") << QStringLiteral("７") << QStringLiteral("7");
    QTest::newRow("43 stays") << QStringLiteral("43") << QStringLiteral("43");
    QTest::newRow("44 is cleared") << QStringLiteral("44") << QString();
    // A leading zero typed in full width is kept as "07", not shortened to "7".
    QTest::newRow("padded full-width") << QStringLiteral("０７") << QStringLiteral("07");
    // Left for the registration check, which names the field.
    QTest::newRow("not a number stays") << QStringLiteral("ab") << QStringLiteral("ab");
}

// Each case is tried on both a main-number field and the bonus field.
void TstOldData::entryCheckOnLosingFocus() {
    QFETCH(QString, input);
    QFETCH(QString, kept);
    DrawResultsWindow* w = open(66);
    startEntry(w);
    for (QLineEdit* edit : {ctl<QLineEdit>(w, "LuckyNumber4"), ctl<QLineEdit>(w, "BonusNumber")}) {
        edit->setText(input);
        loseFocus(edit);
        QCOMPARE(edit->text(), kept);
    }
}

// Registering appends one line for the next draw only after the question is answered Yes.
void TstOldData::registerNewDraw() {
    DrawResultsWindow* w = open(66);
    const QByteArray before = env->readFile(QStringLiteral("OldData.dat"));
    startEntry(w);
    // Full-width "１" and padded full-width "０９" must be stored as plain 1 and 9.
    type(w, {"１", "7", "13", "22", "35", "43", "０９"});

    env->fakes.messageBox->expect(QStringLiteral("データを登録しますか？"), MsgAnswer::No);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // Answering No leaves the file byte-identical and the count at 66.
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), before);
    QCOMPARE(w->drawCount(), 66);

    env->fakes.messageBox->expect(QStringLiteral("データを登録しますか？"), MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    const ShownBox box = env->fakes.messageBox->shown.last();
    QCOMPARE(box.icon, MsgIcon::Question);
    QCOMPARE(box.buttons, MsgButtons::YesNo);
    // New line is draw 67, auxiliary 0, the six mains in typed order and the bonus, ending in CR
    // LF.
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), before + "67,0,1,7,13,22,35,43,9\r\n");
    QCOMPARE(w->drawCount(), 67);
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral("（登録：　67回まで）"));
    // The history holds what the file holds, so the statistics see the same draw before and
    // after a reload.
    QCOMPARE(env->program().draws().drawCount(), 67);
    QCOMPARE(env->program().draws().draw(67).field(9), QStringLiteral("9"));

    // Registration does not move the list; Next5 then reaches the new draw, shown padded.
    QCOMPARE(listedDraws(w), drawRange(62, 66));
    ctl<QPushButton>(w, "Next5")->click();
    QCOMPARE(listedDraws(w), drawRange(63, 67));
    QCOMPARE(listRow(w, 4), QStringList({"67", "01", "07", "13", "22", "35", "43", "09"}));
    // After registering 67, the next blank entry offered is draw 68.
    ctl<QPushButton>(w, "Next1")->click();
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 68回を登録"));
}

// The list tracks changes made to the shared draw history by other code: merges and reloads.
void TstOldData::listFollowsFetchedAndRestoredDraws() {
    DrawResultsWindow* w = open(66);
    for (int i = 0; i < 3; ++i)
        ctl<QPushButton>(w, "Rew5")->click();
    // Three Rew5 clicks from 62..66 give 59..63, away from the newest end.
    QCOMPARE(listedDraws(w), drawRange(59, 63));
    // A fetch merges the new draws through the history.
    QList<ResultDraw> fetched;
    for (int d = 67; d <= 70; ++d) {
        ResultDraw draw;
        draw.draw = d;
        draw.mains = {1, 2, 3, 4, 5, 6};
        draw.bonus = 7;
        fetched << draw;
    }
    // After merging draws 67..70 the list jumps to the newest five and the label reports 70.
    QVERIFY(env->program().draws().merge(fetched, false).ok());
    QCOMPARE(listedDraws(w), drawRange(66, 70));
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 70回まで登録済"));

    // A backup generation put back with fewer draws.
    env->writeFile(QStringLiteral("OldData.dat"), drawLines(60));
    env->program().draws().reload();
    QCOMPARE(listedDraws(w), drawRange(56, 60));
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 61回を登録"));
}

// With the history full, no blank entry is offered: checking Check3 and Next1 both show the limit
// message.
void TstOldData::noDrawOfferedPastTheLast() {
    DrawResultsWindow* w = open(MaxDraws);
    env->fakes.messageBox->expect(QStringLiteral("ホームページよりダウンロードしますか？"),
                                  MsgAnswer::No);
    env->fakes.messageBox->expect(QStringLiteral("登録できるのは第32767回までです。"));
    ctl<QCheckBox>(w, "Check3")->setChecked(true);
    // Checked here as well as in cleanup, so the limit box is known to come from the checkbox and
    // not from Next1.
    KAZUNA_VERIFY_BOXES(*env);
    // Entry mode is refused, so Check3 ends unchecked and the cursor stays on the last stored
    // draw.
    QVERIFY(!ctl<QCheckBox>(w, "Check3")->isChecked());
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("32767"));
    env->fakes.messageBox->expect(QStringLiteral("登録できるのは第32767回までです。"));
    ctl<QPushButton>(w, "Next1")->click();
    KAZUNA_VERIFY_BOXES(*env);
}

// Registering while the cursor is on a stored draw rewrites that line in place instead of
// appending.
void TstOldData::replaceStoredDraw() {
    DrawResultsWindow* w = open(66);
    // Fifty-six Rew5 clicks from 62..66 leave 6..10, so row 4 shows draw 10 with first number 11.
    for (int i = 0; i < 56; ++i)
        ctl<QPushButton>(w, "Rew5")->click();
    QCOMPARE(listRow(w, 4).value(1), QStringLiteral("11"));
    startEntry(w);
    // From the blank draw 67, 57 steps back land on draw 10.
    for (int i = 0; i < 57; ++i)
        ctl<QPushButton>(w, "Rew1")->click();
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("10"));
    type(w, {"3", "4", "5", "6", "7", "8", "9"});
    env->fakes.messageBox->expect(QStringLiteral("データを登録しますか？"), MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    const QList<QByteArray> lines = env->readFile(QStringLiteral("OldData.dat")).split('\n');
    // split('\n') leaves a trailing empty piece, so 66 lines give 67 parts.
    QCOMPARE(lines.size(), 67); // 66 lines and the empty rest after the last line end
    QCOMPARE(lines[9], QByteArray("10,0,3,4,5,6,7,8,9\r"));
    // Neighbouring draw 9 (first number 9 % 43 + 1 = 10) is untouched, and the count stays at 66.
    QCOMPARE(lines[8], QByteArray("9,0,10,11,19,25,37,41,8\r"));
    QCOMPARE(w->drawCount(), 66);
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 66回まで登録済"));

    // The list showing the corrected draw shows its new numbers.
    QCOMPARE(listRow(w, 4), QStringList({"10", "03", "04", "05", "06", "07", "08", "09"}));
}

// Each row is a seven-field entry and the error text the add button must show for it.
void TstOldData::refusedEntries_data() {
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty main number") << QStringList{"1", "2", "", "4", "5", "6", "7"}
                                       << QStringLiteral("全ての数字を入力してください。");
    // A bonus of spaces only counts as empty.
    QTest::newRow("empty bonus") << QStringList{"1", "2", "3", "4", "5", "6", "  "}
                                 << QStringLiteral("全ての数字を入力してください。");
    // Range errors name the field by its position among the main numbers, or as the bonus, and
    // quote the text as typed.
    QTest::newRow("zero") << QStringList{"1", "2", "0", "4", "5", "6", "7"}
                          << QStringLiteral("本数字の3番目に「0」は登録できません。\n"
                                            "1～43の数字を入力してください。");
    QTest::newRow("negative") << QStringList{"-5", "2", "3", "4", "5", "6", "7"}
                              << QStringLiteral("本数字の1番目に「-5」は登録できません。\n"
                                                "1～43の数字を入力してください。");
    QTest::newRow("not a number") << QStringList{"1", "2", "3", "4", "5", "6", "7a"}
                                  << QStringLiteral("ボーナス数字に「7a」は登録できません。\n"
                                                    "1～43の数字を入力してください。");
    QTest::newRow("fraction") << QStringList{"1", "2", "3", "4.5", "5", "6", "7"}
                              << QStringLiteral("本数字の4番目に「4.5」は登録できません。\n"
                                                "1～43の数字を入力してください。");
    // Without a focus change the field keeps 50, so the registration check must catch it.
    QTest::newRow("above 43 without the focus check")
        << QStringList{"1", "2", "3", "4", "5", "50", "7"}
        << QStringLiteral("本数字の6番目に「50」は登録できません。\n"
                          "1～43の数字を入力してください。");
    // Duplicates are compared after conversion: "12" and full-width "１２" clash.
    QTest::newRow("repeated main number")
        << QStringList{"12", "2", "3", "4", "１２", "6", "7"}
        << QStringLiteral("数字「12」が重複しています。\n"
                          "本数字とボーナス数字には、すべて異なる数字を入力してください。");
    // A bonus of "03" clashes with main number 3, and the message quotes the converted 3.
    QTest::newRow("bonus among the main numbers")
        << QStringList{"1", "2", "3", "4", "5", "6", "03"}
        << QStringLiteral("数字「3」が重複しています。\n"
                          "本数字とボーナス数字には、すべて異なる数字を入力してください。");
}

// A refused entry shows one critical OK box and writes nothing.
void TstOldData::refusedEntries() {
    QFETCH(QStringList, entry);
    QFETCH(QString, message);
    DrawResultsWindow* w = open(66);
    const QByteArray before = env->readFile(QStringLiteral("OldData.dat"));
    startEntry(w);
    type(w, entry);
    env->fakes.messageBox->expect(message);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // Two boxes: the download question from startEntry and the error; the registration question
    // never comes.
    QCOMPARE(env->fakes.messageBox->shown.size(), 2); // no registration question follows
    const ShownBox box = env->fakes.messageBox->shown.last();
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, QStringLiteral("Kazuna"));
    QCOMPARE(box.icon, MsgIcon::Critical);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), before);
    QCOMPARE(w->drawCount(), 66);
    // The fields keep exactly what was typed so the user can correct it.
    QCOMPARE(typed(w), entry);
}

// A failed write must leave the file, the directory, the typed entry and the in-memory history as
// they were.
void TstOldData::failedWriteKeepsFileAndEntry() {
    DrawResultsWindow* w = open(66);
    const QByteArray before = env->readFile(QStringLiteral("OldData.dat"));
    startEntry(w);
    for (int i = 0; i < 57; ++i)
        ctl<QPushButton>(w, "Rew1")->click(); // correcting draw 10 fails as well as adding would
    const QStringList entry{"3", "4", "5", "6", "7", "8", "9"};
    type(w, entry);
    env->fakes.messageBox->expect(QStringLiteral("データを登録しますか？"), MsgAnswer::Yes);
    env->fakes.messageBox->expect(
        QStringLiteral("「OldData.dat」に書き込めないため、データを登録できませんでした。"));
    {
        // The FileSizeLimit object is in force only for this click; the closing brace ends it so
        // the retry below can write.
        FileSizeLimit limit(200);
        ctl<QPushButton>(w, "CmdAdd")->click();
    }
    QCOMPARE(env->fakes.messageBox->shown.last().icon, MsgIcon::Critical);
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), before);
    // No other file may be left beside OldData.dat after the failed write.
    QCOMPARE(QDir(env->dir()).entryList(QDir::Files), QStringList{"OldData.dat"});
    QCOMPARE(typed(w), entry);
    // Field 2 of draw 10 is its auxiliary value, still 5, so the history was not updated ahead of
    // the file.
    QCOMPARE(env->program().draws().draw(10).field(2), QStringLiteral("5"));

    // Once the disk takes it again, the same entry registers.
    env->fakes.messageBox->expect(QStringLiteral("データを登録しますか？"), MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // The leading LF in the search text proves draw 10 sits on its own line, rewritten in place.
    QVERIFY(env->readFile(QStringLiteral("OldData.dat")).contains("\n10,0,3,4,5,6,7,8,9\r\n"));
}

// Runs once with no file at all and once with a file holding a single empty line.
void TstOldData::emptyOrMissingFileStartsNewHistory_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("missing") << false;
    QTest::newRow("empty") << true;
}

// Both cases start an empty history: zero draws, a blank list and an entry for draw 1.
void TstOldData::emptyOrMissingFileStartsNewHistory() {
    QFETCH(bool, fileExists);
    if (fileExists)
        env->writeFile(QStringLiteral("OldData.dat"), "\r\n");
    DrawResultsWindow* w = env->windows().get<DrawResultsWindow>();
    QCOMPARE(w->drawCount(), 0);
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral("過去データ新規登録"));
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("1"));
    QCOMPARE(listedDraws(w), QStringList({"", "", "", "", ""}));
    // Every move button must leave the cursor at draw 1 when there are no draws.
    ctl<QPushButton>(w, "Rew1")->click();
    ctl<QPushButton>(w, "Next1")->click();
    ctl<QPushButton>(w, "Rew5")->click();
    ctl<QPushButton>(w, "Next5")->click();
    QCOMPARE(w->entryCursor(), 1);

    startEntry(w);
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 1回を登録"));
    type(w, {"1", "2", "3", "4", "5", "6", "7"});
    env->fakes.messageBox->expect(QStringLiteral("データを登録しますか？"), MsgAnswer::Yes);
    ctl<QPushButton>(w, "CmdAdd")->click();
    // First registration writes the file from scratch with a single line.
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), QByteArray("1,0,1,2,3,4,5,6,7\r\n"));
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral("（登録：　1回まで）"));
}

// Runs with both answers to the warning about too few draws.
void TstOldData::fewerThanFiveDraws_data() {
    QTest::addColumn<bool>("download");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

// With fewer than five draws, opening the window from the main window warns and offers a download,
// but the program goes on either way.
void TstOldData::fewerThanFiveDraws() {
    QFETCH(bool, download);
    env->writeFile(QStringLiteral("OldData.dat"), drawLines(3));
    // The download URL points at a port nothing listens on, so the Yes answer fails quickly.
    env->settings().save(QStringLiteral("Settings"), QStringLiteral("URLResultsCsv"),
                         QStringLiteral("http://127.0.0.1:9/loto6.csv"));
    QSignalSpy ended(&env->windows(), &Windows::programEnded);
    env->fakes.messageBox->expect(
        QStringLiteral("データをロードできません\n今すぐ最新データをダウンロードしますか？"),
        download ? MsgAnswer::Yes : MsgAnswer::No);
    ctl<QPushButton>(env->windows().main(), "Oldwin")->click();
    const ShownBox box = env->fakes.messageBox->shown.value(0);
    QCOMPARE(box.icon, MsgIcon::Warning);
    QCOMPARE(box.buttons, MsgButtons::YesNo);
    // The window is already loaded by the time the warning is answered.
    DrawResultsWindow* w = env->windows().loaded<DrawResultsWindow>();
    if (download) {
        // The download runs once the window has loaded, and fails here (nothing listens).
        env->fakes.messageBox->expect(QStringLiteral("当選番号をダウンロードできませんでした。"),
                                      MsgAnswer::No);
        QVERIFY(QTest::qWaitFor([&] { return env->fakes.messageBox->shown.size() == 2; }, 5000));
        // A failed download leaves the three-draw file unchanged.
        QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), drawLines(3));
    }
    QCOMPARE(ended.size(), 0);
    QVERIFY(w->isVisible());
    // Too few draws to fill the list, so row 0 stays blank while the entry side shows draw 3.
    QCOMPARE(listRow(w, 0), QStringList({"", "", "", "", "", "", "", ""}));
    QCOMPARE(ctl<QLabel>(w, "Label_Times")->text(), QStringLiteral("3"));
    ctl<QPushButton>(w, "Rew5")->click(); // no list to move back in, and no second warning
    // The box count is unchanged by Rew5: one warning, plus the download failure when Yes was
    // answered.
    QCOMPARE(env->fakes.messageBox->shown.size(), download ? 2 : 1);
}

// A file whose last line is cut short loads the complete draws, reports the damage and blocks all
// registration.
void TstOldData::damagedFileIsReportedAndNotRewritten() {
    // Six full lines followed by a truncated seventh, with no line end.
    const QByteArray damaged = drawLines(6) + "7,0,1,2";
    env->writeFile(QStringLiteral("OldData.dat"), damaged);
    env->fakes.messageBox->expect(
        QStringLiteral("「OldData.dat」を正しく読み込めませんでした。\n"
                       "最後のデータが途中で切れています。\n"
                       "ファイルを確かめるまで、データの登録はできません。"));
    DrawResultsWindow* w = env->windows().get<DrawResultsWindow>();
    QCOMPARE(w->drawCount(), 6);
    // Only the six complete draws count, so the list shows 2..6.
    QCOMPARE(listedDraws(w), drawRange(2, 6));
    QVERIFY(!ctl<QCheckBox>(w, "Check3")->isEnabled());
    // No box is queued for this click, so cleanup fails if it asks to register; the file must stay
    // byte-identical.
    type(w, {"1", "2", "3", "4", "5", "6", "7"});
    ctl<QPushButton>(w, "CmdAdd")->click();
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), damaged);
}

// Checks button captions, that each button is enabled, and which controls the window does not
// have.
void TstOldData::pendingButtonsAndHiddenOptions() {
    DrawResultsWindow* w = open(66);
    const QList<std::pair<QPushButton*, QString>> captions = {
        {ctl<QPushButton>(w, "Rew5"), "<<戻る"},
        {ctl<QPushButton>(w, "Next5"), "次へ>>"},
        {ctl<QPushButton>(w, "ALL_Data"), "出現回数"},
        {ctl<QPushButton>(w, "DataSpace"), "出現間隔"},
        {ctl<QPushButton>(w, "DataSpace2"), "番号一覧"},
        {ctl<QPushButton>(w, "Haitou"), "当選金額"},
        {ctl<QPushButton>(w, "PrintOld"), "データ印刷"},
        {ctl<QPushButton>(w, "Close"), "閉じる"},
        {ctl<QPushButton>(w, "Rew1"), "<<戻る"},
        {ctl<QPushButton>(w, "Next1"), "次へ>>"},
        {ctl<QPushButton>(w, "CmdAdd"), "登録"}};
    for (const auto& [button, caption] : captions)
        QCOMPARE(button->text(), caption);
    for (QPushButton* ready :
         {ctl<QPushButton>(w, "Rew5"), ctl<QPushButton>(w, "Next5"), ctl<QPushButton>(w, "Close"),
          ctl<QPushButton>(w, "Rew1"), ctl<QPushButton>(w, "Next1"), ctl<QPushButton>(w, "CmdAdd"),
          ctl<QPushButton>(w, "Haitou"), ctl<QPushButton>(w, "ALL_Data"),
          ctl<QPushButton>(w, "DataSpace"), ctl<QPushButton>(w, "DataSpace2"),
          ctl<QPushButton>(w, "PrintOld")})
        QVERIFY2(ready->isEnabled(), qPrintable(ready->objectName()));

    // The statistics keep their options in their own windows: none are left here.
    QVERIFY(!w->findChild<QCheckBox*>(QStringLiteral("Check1")));
    QVERIFY(!w->findChild<QCheckBox*>(QStringLiteral("Check2")));
    // Found by name, as the other windows and the tests address controls.
    QCOMPARE(ctl<QLabel>(w, "Label18", 4)->parentWidget(), ctl<QGroupBox>(w, "Frame1"));
}

// Close on a shown window must unload it from the registry.
void TstOldData::closeUnloads() {
    DrawResultsWindow* w = open(66);
    w->show();
    ctl<QPushButton>(w, "Close")->click();
    // Polls until the window is unloaded, so an unload that happens after the click returns still
    // passes.
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("OldData")));
}

// Loads the real draw history, when it is present, and checks count, list and label against it.
void TstOldData::realHistory() {
    const QString shared = sharedDataDir();
    if (shared.isEmpty())
        QSKIP("The real draw history is not beside the project.");
    QFile source(QDir(shared).filePath(QStringLiteral("OldData.dat")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray history = source.readAll();
    env->writeFile(QStringLiteral("OldData.dat"), history);
    DrawResultsWindow* w = env->windows().get<DrawResultsWindow>();
    // Counts one draw per LF, so this expects every draw line, the last one included, to end with
    // a line end.
    const int count = static_cast<int>(history.count('\n'));
    QCOMPARE(w->drawCount(), count);
    // List shows the newest five draws, e.g. count 100 gives 96..100.
    QCOMPARE(listedDraws(w), drawRange(count - 4, count));
    QCOMPARE(ctl<QLabel>(w, "Label_Rec")->text(), QStringLiteral(" 第 %1回まで登録済").arg(count));
}

QTEST_MAIN(TstOldData)
#include "tst_olddata.moc"
