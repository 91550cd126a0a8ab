/*
 * Shows, for each number 1..HighestNumber, two read-only cells: its last appearance and the one
 * before, coloured by the cell's style. The numbers sit in three column groups (1..15, 16..30,
 * 31..HighestNumber) placed in twips. Statistics are always taken over the whole draw history;
 * Check1 decides whether bonus numbers count, and Check2's state is passed to the cell builders as
 * `weeks`. Both boxes are kept in settings, and load restores them, computes, shows, and then
 * follows every change of the history.
 */
#include "gui/stats/intervalswindow.h"

#include "core/common/loto6.h"
#include "core/common/textrules.h"
#include "core/draws/drawhistory.h"
#include "core/settings/settingsstore.h"
#include "core/stats/intervalcells.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace kazuna {

namespace {
constexpr BoolOption SpaceCheck1{CheckListSection, QLatin1String("SpaceCheck1"), true};
constexpr BoolOption SpaceCheck2{CheckListSection, QLatin1String("SpaceCheck2"), true};

// Layout in twips: each group has its own left edge, and a number's row is counted from the first
// number of its group.
constexpr int GroupLefts[3] = {180, 2940, 5700};
constexpr int GroupFirst[3] = {1, 16, 31};
constexpr int GroupLast[3] = {15, 30, HighestNumber};
constexpr int Text1Offset = 420;
constexpr int Text2Offset = 1500;
constexpr int BoxWidth = 975;
constexpr int BoxHeight = 270;
constexpr int RowsTop = 720;
constexpr int RowStep = 360;
constexpr int LabelDrop = 35;
constexpr int WindowWidth = 8400;
constexpr int WindowHeight = 6480;

// For example 15 gives group 0, 16 gives group 1 and 31 gives group 2; anything above 30 falls
// into the last group.
int groupOf(int number) {
    return number <= 15 ? 0 : number <= 30 ? 1 : 2;
}

// For example number 17 is row 1 of group 1: 720 + 360 × (17 - 16) = 1080 twips.
int rowTop(int number) {
    return RowsTop + RowStep * (number - GroupFirst[groupOf(number)]);
}

// Labels and frames let mouse events through, so a double click on them counts as a double click
// on the window and closes it.
QLabel* decoration(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLineEdit* makeCell(QWidget* parent, const QString& name) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    // Output only: the next refresh would overwrite anything typed. Tab goes to the options.
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::ClickFocus);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// The style, as an integer, picks one of three text/background colour pairs, so it has to stay
// within 0..2.
void paint(QLineEdit* cell, const IntervalCell& content) {
    static const QColor Text[] = {QColor(0x00, 0x80, 0x00), QColor(0xFF, 0x00, 0x00),
                                  QColor(0x00, 0x00, 0xFF)};
    static const QColor Back[] = {QColor(0xC0, 0xFF, 0xC0), QColor(0xFF, 0xC0, 0xFF),
                                  QColor(0xC0, 0xFF, 0xFF)};
    const int style = static_cast<int>(content.style);
    QPalette p = cell->palette();
    p.setColor(QPalette::Text, Text[style]);
    p.setColor(QPalette::Base, Back[style]);
    cell->setPalette(p);
    cell->setText(content.text);
}

} // namespace

IntervalsWindow::IntervalsWindow(ProgramContext& program) : m_program(program) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("前回出現／前々回出現"));

    Label8 = decoration(this, QStringLiteral("Label8"), QStringLiteral("　前回出現／前々回出現"));
    QFont title = Label8->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    Label8->setFont(title);
    place(Label8, 0, 60, WindowWidth, 360);

    for (int g = 0; g < 3; ++g) {
        const int left = GroupLefts[g];
        // A frame around each group, and a thin rule between the groups.
        QFrame* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Shape1(%1)").arg(g));
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The frame starts 90 twips left of the group and is 1500 + 975 + 180 = 2655 twips wide,
        // covering both cell columns; its height is 15 rows plus the header, 360 × 15 + 360 =
        // 5760.
        place(frame, left - 90, 420, Text2Offset + BoxWidth + 180, RowStep * 15 + 360);
        if (g > 0) {
            QLabel* rule = decoration(this, QStringLiteral("Label3(%1)").arg(g - 1));
            rule->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            place(rule, left - 150, 420, 30, RowStep * 15 + 360);
        }
        Label2[2 * g] =
            decoration(this, QStringLiteral("Label2(%1)").arg(2 * g), QStringLiteral("前　回"));
        Label2[2 * g + 1] =
            decoration(this, QStringLiteral("Label2(%1)").arg(2 * g + 1), QStringLiteral("前々回"));
        for (int h = 0; h < 2; ++h) {
            Label2[2 * g + h]->setAlignment(Qt::AlignCenter);
            place(Label2[2 * g + h], left + (h == 0 ? Text1Offset : Text2Offset), 450, BoxWidth,
                  240);
        }
        for (int n = GroupFirst[g]; n <= GroupLast[g]; ++n) {
            // The widget arrays are zero-based, so number n uses element n - 1 in every group.
            const int i = n - 1;
            Label1[i] = decoration(this, QStringLiteral("Label1(%1)").arg(i),
                                   twoDigit(n) + QStringLiteral("："));
            Text1[i] = makeCell(this, QStringLiteral("Text1(%1)").arg(i));
            Text2[i] = makeCell(this, QStringLiteral("Text2(%1)").arg(i));
            Text1[i]->setAccessibleName(twoDigit(n) + QStringLiteral(" 前回"));
            Text2[i]->setAccessibleName(twoDigit(n) + QStringLiteral(" 前々回"));
            // The label's text sits a little below the box's top, level with the box's text.
            place(Label1[i], left, rowTop(n) + LabelDrop, Text1Offset, BoxHeight - LabelDrop);
            place(Text1[i], left + Text1Offset, rowTop(n), BoxWidth, BoxHeight);
            place(Text2[i], left + Text2Offset, rowTop(n), BoxWidth, BoxHeight);
        }
    }

    // Under the third group, in the two rows it leaves free.
    Check1 = new QCheckBox(QStringLiteral("ボーナスあり"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("切り替え"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    // Row 13 of the group is 720 + 360 × 13 = 5400 twips from the top, row 14 is 5760.
    place(Check1, GroupLefts[2] + Text1Offset, RowsTop + RowStep * 13, 2000, BoxHeight);
    place(Check2, GroupLefts[2] + Text1Offset, RowsTop + RowStep * 14, 2000, BoxHeight);
    connect(Check1, &QCheckBox::toggled, this, &IntervalsWindow::followBonusBox);
    connect(Check2, &QCheckBox::toggled, this, &IntervalsWindow::followWeeksBox);
}

// setChecked fires toggled only when a box changes from its unchecked start, which stores the
// option and computes before history.refresh(); the explicit computation after the refresh covers
// both cases with the current history.
void IntervalsWindow::load() {
    resize(twipsToPixelsX(WindowWidth), twipsToPixelsY(WindowHeight));
    const SettingsStore& settings = m_program.settings();
    Check1->setChecked(settings.value(SpaceCheck1));
    Check2->setChecked(settings.value(SpaceCheck2));
    DrawHistory& history = m_program.draws();
    history.refresh();
    computeIntervals();
    showIntervals();
    // A draw registered or merged while the window is open shows at once.
    connect(&history, &DrawHistory::changed, this, [this] {
        computeIntervals();
        showIntervals();
    });
}

void IntervalsWindow::computeIntervals() {
    const DrawHistory& history = m_program.draws();
    // Intervals are always taken over all draws.
    m_statistics =
        computeDrawStatistics(history.table(), 1, history.drawCount(), Check1->isChecked());
}

void IntervalsWindow::showIntervals() {
    // The latest draw count is handed to the cell builders so each appearance is measured from the
    // newest draw.
    const int latest = m_program.draws().drawCount();
    const bool weeks = Check2->isChecked();
    const DrawStatistics& s = m_statistics;
    for (int n = 1; n <= HighestNumber; ++n) {
        // The first cell gets both the last and the earlier appearance, the second only the
        // earlier one.
        paint(Text1[n - 1], lastAppearanceCell(s.lastSeen[n], s.seenBefore[n], latest, weeks));
        paint(Text2[n - 1], earlierAppearanceCell(s.seenBefore[n], latest, weeks));
    }
}

void IntervalsWindow::followBonusBox() {
    m_program.settings().store(SpaceCheck1, Check1->isChecked());
    computeIntervals();
    showIntervals();
}

void IntervalsWindow::followWeeksBox() {
    m_program.settings().store(SpaceCheck2, Check2->isChecked());
    computeIntervals();
    showIntervals();
}

void IntervalsWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // The cells are not transparent to the mouse, so a double click on one goes to the base
    // handler and leaves the window open.
    if (childAt(event->position().toPoint())) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    close();
}

} // namespace kazuna
