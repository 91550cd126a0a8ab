#include "gui/stats/appearancecountssecondpage.h"

#include "core/common/textrules.h"
#include "core/draws/drawhistory.h"
#include "core/settings/settingsstore.h"
#include "core/stats/chartrules.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"
#include "gui/stats/appearancecountswindow.h"
#include "gui/stats/sumrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStringListModel>

#include <algorithm>

namespace kazuna {

namespace {
constexpr BoolOption WithBonusOption{CheckListSection, QLatin1String("SumCheck1"), true};
constexpr BoolOption RecentOnlyOption{CheckListSection, QLatin1String("SumCheck2"), true};
// The position of the chosen count of recent draws in its list; -1 while the list is empty.
constexpr IntOption RecentCountOption{CheckListSection, QLatin1String("ListNum"), 5, -1, 32767};

constexpr double RecentFactor = 9.5;
constexpr double AllDrawsFactor = 9.1;

} // namespace

AppearanceCountsSecondPage::AppearanceCountsSecondPage(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("出現回数(2/2)"));

    for (int n = 22; n <= HighestNumber; ++n) {
        const int e = rowOf(n);
        const int top = n == 22 ? 120 : 360 + 240 * (n - 23);
        const sumrows::Row row =
            sumrows::makeRow(this, e, top, QString::number(n) + QStringLiteral("："));
        Label1[n == 22 ? 21 : e] = row.label;
        row.label->setObjectName(QStringLiteral("Label1(%1)").arg(n == 22 ? 21 : e));
        ShapeBox[e] = row.box;
        ShapeScale[e] = row.bar;
        Label2[e] = row.caption;
    }
    ShapeBox[21] = ShapeScale[21] = nullptr;
    Label2[21] = nullptr;

    Check1 = new QCheckBox(QStringLiteral("ボーナスあり"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("最近５回"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("最近の回数"));
    // A long history lists thousands of sizes: a plain list model takes them at once, where the
    // combo box's own model would make an item object of each.
    Combo1->setModel(new QStringListModel(Combo1));
    sumrows::placeTwips(Check1, 720, 5520, 1800, 300);
    sumrows::placeTwips(Check2, 2640, 5520, 1800, 300);
    sumrows::placeTwips(Combo1, 4560, 5480, 1095, 360);

    connect(Check1, &QCheckBox::toggled, this, &AppearanceCountsSecondPage::followBonusBox);
    connect(Check2, &QCheckBox::toggled, this, &AppearanceCountsSecondPage::followRecentBox);
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            followSize();
    });
}

void AppearanceCountsSecondPage::load() {
    resize(twipsToPixelsX(sumrows::WindowWidth), twipsToPixelsY(sumrows::WindowHeight));
    DrawHistory& history = m_program.draws();
    history.refresh();
    // Read before anything below writes them: the first computation stores the boxes' states of
    // that moment.
    SettingsStore& settings = m_program.settings();
    const bool bonus = settings.value(WithBonusOption);
    const bool recent = settings.value(RecentOnlyOption);
    fillSizes();
    Check1->setChecked(bonus);
    Check2->setChecked(recent);
    // Whatever ran before, the chart ends up computed, and the settings written, with the
    // restored options.
    followBonusBox();
    followRecentBox();
    // A draw registered or merged while the chart is open shows at once.
    connect(&history, &DrawHistory::changed, this, &AppearanceCountsSecondPage::followHistory);
}

void AppearanceCountsSecondPage::followHistory() {
    // The sizes on offer grow with the history; the choice stays at its stored position, which
    // recomputes through the list's own handler.
    fillSizes();
    if (Combo1->currentIndex() < 0) {
        m_sizeText.clear();
        recompute();
    }
}

void AppearanceCountsSecondPage::fillSizes() {
    const QStringList entries = recentSizeEntries(m_program.draws().drawCount());
    {
        // Filling selects nothing by itself; only the stored position is a choice.
        const QSignalBlocker quiet(Combo1);
        static_cast<QStringListModel*>(Combo1->model())->setStringList(entries);
        Combo1->setCurrentIndex(-1);
    }
    const qint64 stored = m_program.settings().value(RecentCountOption);
    Combo1->setCurrentIndex(selectablePosition(stored, Combo1->count()));
}

void AppearanceCountsSecondPage::followSize() {
    m_sizeText = Combo1->currentText().trimmed();
    m_program.settings().store(RecentCountOption, Combo1->currentIndex());
    Check2->setText(QStringLiteral("最近") + fullWidthDigits(m_sizeText) + QStringLiteral("回"));
    followRecentBox();
}

void AppearanceCountsSecondPage::followBonusBox() {
    m_program.settings().store(WithBonusOption, Check1->isChecked());
    recompute();
}

void AppearanceCountsSecondPage::followRecentBox() {
    m_program.settings().store(RecentOnlyOption, Check2->isChecked());
    recompute();
}

void AppearanceCountsSecondPage::recompute() {
    // The window sizes are below the draw count, so they fit the 16-bit field.
    m_recentCount = static_cast<int>(std::clamp<qint64>(leadingInteger(m_sizeText), -32768, 32767));
    const DrawHistory& history = m_program.draws();
    const int last = history.drawCount();
    m_statistics = computeDrawStatistics(
        history.table(), statisticsFirstDraw(last, Check2->isChecked(), m_recentCount), last,
        Check1->isChecked());
    chooseScale();
    showFirstPage();
    showSecondPage();
}

void AppearanceCountsSecondPage::chooseScale() {
    if (Check2->isChecked()) {
        m_drawsCovered = static_cast<int>(leadingInteger(m_sizeText));
        m_barFactor = RecentFactor;
        m_title = QStringLiteral("　過去データ回数グラフ（最近") +
                  fullWidthDigits(QString::number(m_drawsCovered)) +
                  QStringLiteral("回の当選番号）");
    } else {
        m_drawsCovered = m_program.draws().drawCount();
        m_barFactor = AllDrawsFactor;
        m_title = QStringLiteral("　過去データ回数グラフ（過去全ての当選番号）");
    }
}

void AppearanceCountsSecondPage::showFirstPage() {
    m_windows.get<AppearanceCountsWindow>()->showCounts(m_title, m_statistics, m_barFactor,
                                                        m_drawsCovered);
}

void AppearanceCountsSecondPage::showSecondPage() {
    for (int n = 22; n <= HighestNumber; ++n) {
        const int e = rowOf(n);
        sumrows::drawRow(sumrows::Row{nullptr, ShapeBox[e], ShapeScale[e], Label2[e]},
                         m_statistics.appearances[n], m_statistics.mostAppearances, m_barFactor,
                         m_drawsCovered);
    }
}

void AppearanceCountsSecondPage::closeBoth() {
    m_windows.close(forms::AppearanceCounts);
    m_windows.close(forms::AppearanceCountsSecondPage);
}

void AppearanceCountsSecondPage::mouseDoubleClickEvent(QMouseEvent* event) {
    // The option controls take their own clicks; the rest of the page is the window's.
    if (childAt(event->position().toPoint())) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    closeBoth();
}

} // namespace kazuna
