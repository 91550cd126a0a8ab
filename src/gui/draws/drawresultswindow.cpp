/*
 * Builds and runs the draw results window: a five-row list of stored draws that ends at m_listEnd,
 * and a registration form whose entry cursor steps through the stored draws or one past the last
 * to type a new draw. load refreshes the history, connects its changed signal to followHistory,
 * and sets the cursor and the list end from the draw count. The buttons then move the cursor or
 * the list end and redraw from the history. registerEntry checks the typed fields and hands the
 * draw to the history with m_registering set; followHistory, run on the history's change, takes
 * the new count.
 */
#include "gui/draws/drawresultswindow.h"

#include "core/common/loto6.h"
#include "core/common/textrules.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/drawentry.h"
#include "core/draws/drawhistory.h"
#include "core/print/printoptionsview.h"
#include "gui/platform/controls.h"
#include "gui/platform/twips.h"
#include "gui/results/resultsupdater.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace kazuna {

namespace {
// 5750 twips reaches just past the bonus frame's right edge (4620 + 1020 = 5640), so the form,
// which starts at 5880, falls outside; updateFormVisibility compares the width against this value.
constexpr int NarrowWidth = 5750; // the list only
// Wide enough for the registration frame, which spans 5880 + 4540 = 10420.
constexpr int WideWidth = 10550;  // the list and the registration form
constexpr int WindowHeight = 4880;

// List rows: the first row's top inside the frames, and the distance between rows. A row is its
// number cells beside "第 n 回", with the draw's date under it.
constexpr int RowTop = 300;
constexpr int RowStep = 520;
constexpr int RowHeight = 300;
constexpr int DateHeight = 200;
// 300 + 4 × 520 + 300 + 200 = 2880: the fifth row's top is at 2380, its cells end at 2680 and its
// date at 2880.
constexpr int ListHeight = RowTop + 4 * RowStep + RowHeight + DateHeight; // the frames' height
// The frames start at 900, so the buttons' top is 900 + 2880 + 140 = 3920.
constexpr int BelowList = 900 + ListHeight + 140;                         // the buttons' top

// A number cell: sunken, white, centred, like a filled-in box on a lottery slip.
QLabel* makeCell(QWidget* parent, const QString& name) {
    QLabel* l = makeLabel(parent, name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Base);
    return l;
}

// arrayName("Label6", 2) gives "Label6(2)", the object name one element of a per-row control array
// carries.
QString arrayName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// What each button runs. A button whose window is not part of the program yet stays disabled;
// connecting it once that window exists is changing its Pending to Ready.
enum class Wiring { Ready, Pending };
// A pointer to the window member that holds the button, and the member function a click runs; the
// table of them is in connectButtons.
struct Button {
    QPushButton* DrawResultsWindow::*control;
    void (DrawResultsWindow::*handler)();
    Wiring wiring;
};
constexpr Wiring Ready = Wiring::Ready;
constexpr Wiring Pending = Wiring::Pending;
} // namespace

// The order of building matters: buildList places the top-row buttons and the check box, so they
// are made first; buildForm's Tab order names the list's buttons, so they exist before it;
// connectButtons reaches Rew1, Next1 and CmdAdd, which buildForm makes.
DrawResultsWindow::DrawResultsWindow(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("過去データ倉庫"));

    Label8 = makeLabel(this, QStringLiteral("Label8"), QStringLiteral("　過去データ倉庫"));
    QFont titleFont = Label8->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    Label8->setFont(titleFont);
    place(Label8, 120, 40, 4000, 340);

    // The buttons to the other windows and the switch for the registration form, in one row.
    DataSpace2 = makeButton(this, QStringLiteral("DataSpace2"), QStringLiteral("番号一覧"));
    Haitou = makeButton(this, QStringLiteral("Haitou"), QStringLiteral("当選金額"));
    ALL_Data = makeButton(this, QStringLiteral("ALL_Data"), QStringLiteral("出現回数"));
    DataSpace = makeButton(this, QStringLiteral("DataSpace"), QStringLiteral("出現間隔"));
    Check3 = named(new QCheckBox(QStringLiteral("データ追加"), this), QStringLiteral("Check3"));

    buildList();

    Rew5 = makeButton(this, QStringLiteral("Rew5"), QStringLiteral("<<戻る"));
    Next5 = makeButton(this, QStringLiteral("Next5"), QStringLiteral("次へ>>"));
    PrintOld = makeButton(this, QStringLiteral("PrintOld"), QStringLiteral("データ印刷"));
    Close = makeButton(this, QStringLiteral("Close"), QStringLiteral("閉じる"));
    place(Rew5, 120, BelowList, 1000, 420);
    place(Next5, 1160, BelowList, 1000, 420);
    place(PrintOld, 2880, BelowList, 1300, 420);
    place(Close, 4340, BelowList, 1300, 420);

    // Draws held by today that the history lacks, with the way to fetch them.
    m_behind = makeLabel(this, QStringLiteral("historyBehind"), QString());
    m_updateNow = makeButton(this, QStringLiteral("updateNow"), QStringLiteral("最新を取得"));
    place(m_behind, 120, BelowList + 500, 4100, 300);
    place(m_updateNow, 4340, BelowList + 460, 1300, 380);
    // Both stay hidden here; showHistoryState hands them to ResultsUpdater::showHistoryNotice,
    // which decides what they show.
    m_behind->hide();
    m_updateNow->hide();
    connect(m_updateNow, &QPushButton::clicked, this, &DrawResultsWindow::requestUpdate);

    buildForm();
    connectButtons();
    connect(Check3, &QCheckBox::toggled, this, &DrawResultsWindow::toggleEntryForm);

    // Starting narrow also runs updateFormVisibility, so the form is hidden before the window is
    // first shown.
    setWidthTwips(NarrowWidth);
}

void DrawResultsWindow::buildList() {
    Frame1 = named(new QGroupBox(QStringLiteral("本数字"), this), QStringLiteral("Frame1"));
    Frame2 = named(new QGroupBox(QStringLiteral("ボーナス"), this), QStringLiteral("Frame2"));
    place(Frame1, 1620, 900, 2920, ListHeight);
    place(Frame2, 4620, 900, 1020, ListHeight);
    // columns holds the six member arrays themselves, so columns[c][r] is written straight into,
    // e.g., Label15[r] for c = 2.
    QLabel** columns[MainNumberCount] = {Label13, Label14, Label15, Label16, Label17, Label18};
    const char* columnNames[MainNumberCount] = {"Label13", "Label14", "Label15",
                                                "Label16", "Label17", "Label18"};
    // Row r's top inside the frames is 300 + 520r (row 4 at 2380); the labels beside the frames
    // belong to the window itself, so they add the frames' top of 900.
    for (int r = 0; r < 5; ++r) {
        const int top = RowTop + r * RowStep;
        Label6[r] = makeLabel(this, arrayName("Label6", r), QStringLiteral("第"));
        Label11[r] = makeLabel(this, arrayName("Label11", r));
        Label11[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label7[r] = makeLabel(this, arrayName("Label7", r), QStringLiteral("回"));
        place(Label6[r], 360, 900 + top, 240, RowHeight);
        place(Label11[r], 580, 900 + top, 500, RowHeight);
        place(Label7[r], 1100, 900 + top, 240, RowHeight);
        m_drawDate[r] = makeLabel(this, arrayName("drawDate", r));
        m_drawDate[r]->setAlignment(Qt::AlignCenter);
        QFont small = m_drawDate[r]->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        m_drawDate[r]->setFont(small);
        place(m_drawDate[r], 60, 900 + top + RowHeight, 1520, DateHeight);
        for (int c = 0; c < MainNumberCount; ++c) {
            columns[c][r] = makeCell(Frame1, arrayName(columnNames[c], r));
            // Column c sits at 100 + 460c inside Frame1; c = 5 spans 2400..2820, inside the
            // frame's width of 2920.
            place(columns[c][r], 100 + c * 460, top, 420, RowHeight);
        }
        Label19[r] = makeCell(Frame2, arrayName("Label19", r));
        place(Label19[r], 300, top, 420, RowHeight);
    }
    // Placed here, beside the list, though the constructor creates them.
    place(DataSpace2, 120, 400, 1000, 380);
    place(Haitou, 1160, 400, 1000, 380);
    place(ALL_Data, 2200, 400, 1000, 380);
    place(DataSpace, 3240, 400, 1000, 380);
    place(Check3, 4380, 400, 1300, 380);
}

void DrawResultsWindow::buildForm() {
    // The heading of the registration area: white on a filled band.
    Shape1 = named(new QFrame(this), QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette band = Shape1->palette();
    band.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    Shape1->setPalette(band);
    place(Shape1, 5880, 60, 4540, 300);
    Label9 = makeLabel(this, QStringLiteral("Label9"), QStringLiteral("データ登録"));
    Label9->setAlignment(Qt::AlignCenter);
    QPalette white = Label9->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label9->setPalette(white);
    QFont bold = Label9->font();
    bold.setBold(true);
    Label9->setFont(bold);
    // Created after Shape1 with the same rectangle, so the white text lies on top of the band.
    place(Label9, 5880, 60, 4540, 300);

    Frame3 = named(new QGroupBox(QStringLiteral("登録フォーム"), this), QStringLiteral("Frame3"));
    place(Frame3, 5880, 500, 4540, 3340);
    Label1 = makeLabel(Frame3, QStringLiteral("Label1"), QStringLiteral("第"));
    Label_Times = makeCell(Frame3, QStringLiteral("Label_Times"));
    Label2 = makeLabel(Frame3, QStringLiteral("Label2"), QStringLiteral("回"));
    place(Label1, 240, 380, 240, 340);
    place(Label_Times, 500, 360, 800, 380);
    place(Label2, 1360, 380, 240, 340);

    Label4 = makeLabel(Frame3, QStringLiteral("Label4"), QStringLiteral("本数字："));
    place(Label4, 240, 900, 2000, 300);
    // The addresses of the members, so the loop assigns the fields themselves.
    QLineEdit** mains[MainNumberCount] = {&LuckyNumber1, &LuckyNumber2, &LuckyNumber3,
                                          &LuckyNumber4, &LuckyNumber5, &LuckyNumber6};
    for (int i = 0; i < MainNumberCount; ++i) {
        *mains[i] = named(new QLineEdit(Frame3), QStringLiteral("LuckyNumber%1").arg(i + 1));
        (*mains[i])->setAccessibleName(QStringLiteral("本数字%1").arg(i + 1));
        // Field i sits at 240 + 700i; i = 5 spans 3740..4340, inside Frame3's width of 4540.
        place(*mains[i], 240 + i * 700, 1200, 600, 380);
    }
    Label5 = makeLabel(Frame3, QStringLiteral("Label5"), QStringLiteral("ボーナス数字："));
    place(Label5, 240, 1780, 1700, 300);
    BonusNumber = named(new QLineEdit(Frame3), QStringLiteral("BonusNumber"));
    BonusNumber->setAccessibleName(QStringLiteral("ボーナス数字"));
    place(BonusNumber, 1640, 1740, 600, 380);
    // The filter sends each field's focus-out to eventFilter, which runs checkEntryField on it.
    for (int f = 1; f <= DrawnNumberCount; ++f) {
        entryField(f)->setAlignment(Qt::AlignCenter);
        entryField(f)->installEventFilter(this);
    }

    Label_Rec = makeLabel(Frame3, QStringLiteral("Label_Rec"), QStringLiteral("　"));
    place(Label_Rec, 240, 2220, 4100, 340);

    Rew1 = makeButton(Frame3, QStringLiteral("Rew1"), QStringLiteral("<<戻る"));
    Next1 = makeButton(Frame3, QStringLiteral("Next1"), QStringLiteral("次へ>>"));
    CmdAdd = makeButton(Frame3, QStringLiteral("CmdAdd"), QStringLiteral("登録"));
    place(Rew1, 240, 2760, 1100, 420);
    place(Next1, 1400, 2760, 1100, 420);
    place(CmdAdd, 3200, 2760, 1100, 420);

    // Tab runs along the top row, through the list's buttons, then through the form in the order
    // the numbers are typed.
    QWidget* order[] = {DataSpace2,   Haitou,       ALL_Data,     DataSpace,    Check3,
                        Rew5,         Next5,        PrintOld,     Close,        LuckyNumber1,
                        LuckyNumber2, LuckyNumber3, LuckyNumber4, LuckyNumber5, LuckyNumber6,
                        BonusNumber,  Rew1,         Next1,        CmdAdd};
    // setTabOrder links consecutive pairs: 19 widgets need 18 calls, starting from the second.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The table is static, so it is built once; pointers to members let each entry name a private
// control of whichever window runs it.
void DrawResultsWindow::connectButtons() {
    // Inside the class, which alone may name its controls.
    static const Button Buttons[] = {
        {&DrawResultsWindow::Rew5, &DrawResultsWindow::scrollListBack, Ready},
        {&DrawResultsWindow::Next5, &DrawResultsWindow::scrollListForward, Ready},
        {&DrawResultsWindow::Rew1, &DrawResultsWindow::showPreviousEntry, Ready},
        {&DrawResultsWindow::Next1, &DrawResultsWindow::showNextEntry, Ready},
        {&DrawResultsWindow::CmdAdd, &DrawResultsWindow::registerEntry, Ready},
        {&DrawResultsWindow::Close, &DrawResultsWindow::closeWindow, Ready},
        {&DrawResultsWindow::ALL_Data, &DrawResultsWindow::openAppearanceCounts,
         Ready}, // AppearanceCountsWindow, AppearanceCountsSecondPage
        {&DrawResultsWindow::DataSpace, &DrawResultsWindow::openIntervals,
         Ready}, // IntervalsWindow
        {&DrawResultsWindow::DataSpace2, &DrawResultsWindow::openPastData, Ready}, // PastDataWindow
        {&DrawResultsWindow::Haitou, &DrawResultsWindow::openPrizeAmounts,
         Ready}, // PrizeAmountsWindow
        {&DrawResultsWindow::PrintOld, &DrawResultsWindow::openPrintOptions,
         Ready}, // PrintOptionsDialog
    };
    for (const Button& b : Buttons) {
        QPushButton* button = this->*b.control;
        // A Pending entry would still be connected, only disabled; every entry is Ready at
        // present, so every button starts enabled.
        button->setEnabled(b.wiring == Wiring::Ready);
        connect(button, &QPushButton::clicked, this, b.handler);
    }
}

// Callers pass 1..7: 1..6 are the main numbers, 7 is BonusNumber; the array is indexed with field
// − 1.
QLineEdit* DrawResultsWindow::entryField(int field) const {
    QLineEdit* const fields[] = {LuckyNumber1, LuckyNumber2, LuckyNumber3, LuckyNumber4,
                                 LuckyNumber5, LuckyNumber6, BonusNumber};
    return fields[field - 1];
}

// Both column and row are 0-based, unlike entryField; the column picks the member array, the row
// its element.
QLabel* DrawResultsWindow::mainLabel(int column, int row) const {
    QLabel* const* const columns[MainNumberCount] = {Label13, Label14, Label15,
                                                     Label16, Label17, Label18};
    return columns[column][row];
}

void DrawResultsWindow::setWidthTwips(int widthTwips) {
    // The height never changes; visibility is updated directly as well, so it follows the new
    // width without waiting for a resize event.
    setFixedSize(twipsToPixelsX(widthTwips), twipsToPixelsY(WindowHeight));
    updateFormVisibility();
}

void DrawResultsWindow::updateFormVisibility() {
    // Strictly greater: at exactly NarrowWidth the form hides, and any wider width such as
    // WideWidth shows it; both sides go through the same twips conversion.
    const bool shown = width() > twipsToPixelsX(NarrowWidth);
    Shape1->setVisible(shown);
    Label9->setVisible(shown);
    Frame3->setVisible(shown);
}

// Keeps the form's visibility in step with sizes set other than by setWidthTwips.
void DrawResultsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateFormVisibility();
}

// The history is refreshed before its damage flag and draw count are read. With a damaged file the
// check box is disabled, so the form cannot be opened; registerEntry also refuses.
void DrawResultsWindow::load() {
    setWidthTwips(NarrowWidth);
    for (int f = 1; f <= DrawnNumberCount; ++f)
        entryField(f)->setToolTip(QStringLiteral("「01～09」の数字は「1～9」と入力する"));

    DrawHistory& history = m_program.draws();
    history.refresh();
    if (history.drawFileDamaged()) {
        Check3->setEnabled(false);
        m_program.ask(this,
                      history.drawProblem() +
                          QStringLiteral("\nファイルを確かめるまで、データの登録はできません。"),
                      MsgIcon::Critical);
    }
    connect(&history, &DrawHistory::changed, this, &DrawResultsWindow::followHistory);

    m_drawCount = history.drawCount();
    // A file without a single draw is treated like a missing one: there is no draw to show.
    if (m_drawCount == 0) {
        clearEntry();
        m_entryCursor = 1;
        Label_Rec->setText(QStringLiteral("過去データ新規登録"));
        showHistoryState();
        return;
    }
    // Both start on the newest stored draw; with 1200 draws the list shows 1196..1200.
    m_entryCursor = m_drawCount;
    m_listEnd = m_drawCount;
    showEntryDraw();
    showRegisteredUpTo();
    showList();
}

// typingNew is judged against the old count. For example, a user typing draw 101 over 100 stored
// draws sees a fetch bring the count to 103; the cursor becomes 104 and the list end 103. A cursor
// on draw 50 after the history shrinks to 40 moves to 41.
void DrawResultsWindow::followHistory() {
    const DrawHistory& history = m_program.draws();
    const bool typingNew = m_entryCursor > m_drawCount;
    const int before = m_drawCount;
    m_drawCount = history.drawCount();
    // The draw being typed stays the next one; a corrected draw stays where it was, as long as
    // the history still holds it.
    if (typingNew || m_entryCursor > m_drawCount + 1) {
        m_entryCursor = m_drawCount + 1;
        Label_Times->setText(QString::number(m_entryCursor));
    }
    // Draws fetched, imported or put back from a backup are what the player wants to see; a
    // draw registered here leaves the list where it was.
    if (m_drawCount > before && !m_registering)
        m_listEnd = m_drawCount;
    // Clamps after a shrink: a list end of 100 with 90 draws becomes 90.
    m_listEnd = std::min(m_listEnd, m_drawCount);
    // Below five draws the rows are left as they were, since showList would ask about downloading.
    if (m_listEnd >= 5)
        showList();
    // The line under the entry tells how far the history goes now.
    if (m_entryCursor <= m_drawCount)
        Label_Rec->setText(QStringLiteral(" 第 %1回まで登録済").arg(m_drawCount));
    else if (m_drawCount > 0)
        Label_Rec->setText(QStringLiteral(" 第 %1回を登録").arg(m_entryCursor));
    showHistoryState();
}

void DrawResultsWindow::showRegisteredUpTo() {
    Label_Rec->setText(QStringLiteral(" 第 %1回まで登録済").arg(m_drawCount));
    showHistoryState();
}

void DrawResultsWindow::showHistoryState() {
    const DrawHistory& history = m_program.draws();
    // Today comes from the program's clock service, which can be fixed to a date (SystemClock).
    ResultsUpdater::showHistoryNotice(history, m_program.services().clock->today(), m_behind,
                                      m_updateNow);
}

// Record field 1 is the draw number, fields 3..8 the main numbers (2 + f for f = 1..6), and field
// 9 the bonus.
void DrawResultsWindow::showEntryDraw() {
    const DrawRecord& r = m_program.draws().draw(m_entryCursor);
    Label_Times->setText(r.field(1));
    for (int f = 1; f <= MainNumberCount; ++f)
        entryField(f)->setText(r.field(2 + f));
    BonusNumber->setText(r.field(9));
}

void DrawResultsWindow::clearEntry() {
    // Callers that step past the last draw overwrite this "1" with the real next number.
    Label_Times->setText(QStringLiteral("1"));
    for (int f = 1; f <= DrawnNumberCount; ++f)
        entryField(f)->clear();
}

void DrawResultsWindow::showList() {
    // With fewer than five draws the player is offered a download. Yes queues the update and
    // leaves the rows alone; No clears row 0 only.
    if (m_listEnd < 5) {
        if (m_program.ask(this,
                          QStringLiteral("データをロードできません\n"
                                         "今すぐ最新データをダウンロードしますか？"),
                          MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes) {
            requestUpdate();
            return;
        }
        Label11[0]->clear();
        for (int c = 0; c < MainNumberCount; ++c)
            mainLabel(c, 0)->clear();
        Label19[0]->clear();
        m_drawDate[0]->clear();
        return;
    }
    for (int r = 0; r < 5; ++r) {
        // Rows run oldest to newest: a list end of 100 fills rows 0..4 with draws 96..100.
        const int number = m_listEnd - 4 + r;
        const DrawRecord& d = m_program.draws().draw(number);
        Label11[r]->setText(d.field(1));
        for (int c = 0; c < MainNumberCount; ++c)
            mainLabel(c, r)->setText(twoDigit(d.field(3 + c)));
        Label19[r]->setText(twoDigit(d.field(9)));
        m_drawDate[r]->setText(DrawCalendar::dateText(number));
    }
}

// Unchecking only narrows the window. When the download is accepted, setChecked(false) emits
// toggled again, and that second run narrows the window.
void DrawResultsWindow::toggleEntryForm() {
    if (!Check3->isChecked()) {
        setWidthTwips(NarrowWidth);
        return;
    }
    if (m_program.ask(this, QStringLiteral("ホームページよりダウンロードしますか？"),
                      MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) {
        Check3->setChecked(false);
        requestUpdate();
        return;
    }
    // With the cursor on the last stored draw, stepEntryForward takes its blank-entry branch; with
    // no draws the cursor is 0 and it moves to 1.
    m_entryCursor = m_drawCount;
    stepEntryForward();
    // The cursor stays within the stored draws only when the draw limit stopped the step.
    if (m_entryCursor <= m_drawCount) {
        // No further draw can be registered (stepEntryForward said why).
        Check3->setChecked(false);
        return;
    }
    setWidthTwips(WideWidth);
    LuckyNumber1->setFocus();
}

// Stops at draw 1; from the blank entry (count + 1) it steps back onto the newest stored draw.
void DrawResultsWindow::showPreviousEntry() {
    if (m_entryCursor <= 1)
        return;
    --m_entryCursor;
    showEntryDraw();
    showRegisteredUpTo();
}

// Already on the blank entry, there is nothing further to step to.
void DrawResultsWindow::showNextEntry() {
    if (m_entryCursor > m_drawCount)
        return;
    stepEntryForward();
}

void DrawResultsWindow::stepEntryForward() {
    // The limit applies only when stepping off the last stored draw once the count has reached
    // MaxDraws.
    if (m_entryCursor == m_drawCount && m_drawCount >= MaxDraws) {
        // The draw file holds no more draws: offering the next one would only fail later.
        m_program.ask(this, drawLimitText(), MsgIcon::Information);
        return;
    }
    // Three cases: on the last stored draw the form moves to the blank entry count + 1; before it,
    // to the next stored draw; already on the blank entry, nothing changes.
    if (m_entryCursor == m_drawCount) {
        clearEntry();
        m_entryCursor = m_drawCount + 1;
        Label_Times->setText(QString::number(m_entryCursor));
        Label_Rec->setText(QStringLiteral(" 第 %1回を登録").arg(m_entryCursor));
    } else if (m_entryCursor < m_drawCount) {
        ++m_entryCursor;
        showEntryDraw();
        showRegisteredUpTo();
    }
}

void DrawResultsWindow::scrollListBack() {
    // Never below the first five draws (a short history has no five to show at all).
    if (m_listEnd <= 5)
        return;
    --m_listEnd;
    showList();
}

void DrawResultsWindow::scrollListForward() {
    // The newest stored draw is as far as the list goes.
    if (m_listEnd >= m_drawCount)
        return;
    ++m_listEnd;
    showList();
}

void DrawResultsWindow::checkEntryField(int field) {
    QLineEdit* edit = entryField(field);
    edit->setText(checkedEntryField(edit->text()));
}

bool DrawResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only focus-out matters; the loop finds which field lost focus so that its number reaches
    // checkEntryField. The base call lets the event go on to the field.
    if (event->type() == QEvent::FocusOut) {
        for (int f = 1; f <= DrawnNumberCount; ++f)
            if (watched == entryField(f))
                checkEntryField(f);
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true after showing the problem and selecting the offending field; false means the entry
// may be registered.
bool DrawResultsWindow::refuseEntry() {
    const EntryProblem problem = checkDrawEntry(typedEntry());
    QString text;
    switch (problem.kind) {
    case EntryProblem::None:
        return false;
    case EntryProblem::Missing:
        text = QStringLiteral("全ての数字を入力してください。");
        break;
    case EntryProblem::NotANumber: {
        // Fields up to MainNumberCount are main numbers, so field 3 reads as the third main
        // number; a higher field is the bonus.
        const QString where = problem.field <= MainNumberCount
                                  ? QStringLiteral("本数字の%1番目").arg(problem.field)
                                  : QStringLiteral("ボーナス数字");
        text = QStringLiteral("%1に「%2」は登録できません。\n1～43の数字を入力してください。")
                   .arg(where, problem.text.trimmed());
        break;
    }
    case EntryProblem::Repeated:
        text = QStringLiteral("数字「%1」が重複しています。\n"
                              "本数字とボーナス数字には、すべて異なる数字を入力してください。")
                   .arg(problem.number);
        break;
    }
    m_program.ask(this, text, MsgIcon::Critical);
    QLineEdit* edit = entryField(problem.field);
    edit->setFocus();
    edit->selectAll();
    return true;
}

// The checks run in this order: file damage, then the typed numbers, then the player's
// confirmation, and only then the store.
void DrawResultsWindow::registerEntry() {
    DrawHistory& history = m_program.draws();
    if (history.drawFileDamaged() || refuseEntry())
        return;
    if (m_program.ask(this, QStringLiteral("データを登録しますか？"), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
        return;

    // Both are taken before storing, because followHistory, run during the store, can move the
    // cursor: registering draw 101 over 100 draws makes the count 101 and the cursor 102.
    const bool newDraw = m_entryCursor > m_drawCount;
    const int number = m_entryCursor;
    QString error;
    // Set around the store so that followHistory keeps the list where it is.
    m_registering = true;
    const bool stored = history.registerDraw(number, enteredDraw(number, typedEntry()), &error);
    m_registering = false;
    if (!stored) {
        // The file and the history are as they were; the typed numbers stay for another try.
        QString text = QStringLiteral("「%1」に書き込めないため、データを登録できませんでした。")
                           .arg(DrawFileName);
        if (!error.isEmpty())
            text += QLatin1Char('\n') + error;
        m_program.ask(this, text, MsgIcon::Critical);
        return;
    }
    // followHistory has taken the new count; the cursor stays on the draw just stored.
    m_entryCursor = number;
    Label_Times->setText(QString::number(number));
    if (newDraw)
        Label_Rec->setText(QStringLiteral("（登録：　%1回まで）").arg(m_drawCount));
}

// Fields 1..7 go to entry positions 0..6.
DrawEntry DrawResultsWindow::typedEntry() const {
    DrawEntry entry;
    for (int f = 1; f <= DrawnNumberCount; ++f)
        entry[f - 1] = entryField(f)->text();
    return entry;
}

void DrawResultsWindow::requestUpdate() {
    // Once the current handler (or load) has finished: the update reloads this window.
    ResultsUpdater* results = &m_program.results();
    const QPointer<QWidget> self(this);
    // A zero-delay single shot runs once control returns to the event loop; with results as the
    // context, the call is dropped if the updater is gone, and self turns null if this window is
    // destroyed first.
    QTimer::singleShot(0, results, [results, self] { results->update(self); });
}

void DrawResultsWindow::openAppearanceCounts() {
    // The counts take two windows, both shown.
    m_windows.show(forms::AppearanceCounts);
    m_windows.show(forms::AppearanceCountsSecondPage);
}

void DrawResultsWindow::openIntervals() {
    m_windows.show(forms::Intervals);
}

void DrawResultsWindow::openPastData() {
    m_windows.show(forms::PastData);
}

void DrawResultsWindow::openPrizeAmounts() {
    m_windows.show(forms::PrizeAmounts);
}

// Shows the PrizeAmounts form, then the print options; they are set up for draws only when showAs
// yields a PrintOptionsView.
void DrawResultsWindow::openPrintOptions() {
    m_windows.show(forms::PrizeAmounts);
    if (auto* options = m_windows.showAs<PrintOptionsView>(forms::PrintOptions))
        options->configureFor(PrintOptionsView::Source::Draws);
}

void DrawResultsWindow::closeWindow() {
    close();
}

} // namespace kazuna
