/*
 * Builds the past data window: a title, two radio buttons that choose the list or the matrix view,
 * an order check box, a legend, and a table view over a PastDataModel that follows the program's
 * draw history. load() restores both options from the settings, sizes the window, refreshes the
 * history and reports a damaged draw file, then hands the order and the view to the model.
 * Toggling an option stores it and rebuilds the grid, and the columns are resized from their
 * header texts. A double click on a row or its header opens that draw's prize amounts, and a
 * double click on empty window area closes the window.
 */
#include "gui/stats/pastdatawindow.h"

#include "core/check/checkviews.h"
#include "core/common/textrules.h"
#include "core/draws/drawhistory.h"
#include "core/settings/settingsstore.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace kazuna {

namespace {
// The list view (rather than the matrix), and the newest draw first.
constexpr BoolOption ListViewOption{CheckListSection, QLatin1String("SpaceOption1"), true,
                                    BoolSpelling::Word};
constexpr BoolOption NewestFirstOption{CheckListSection, QLatin1String("UpDownCheck10"), true};

// Sizes and positions are in twips and are turned into pixels through twipsToPixelsX/Y.
constexpr int MinWidth = 5250;
constexpr int MinHeight = 3100;
constexpr int StartWidth = 7800;
constexpr int StartHeight = 6600;
constexpr int GridLeft = 120;
constexpr int GridTop = 840;

// Inverse of twipsToPixelsX, scaled by the pixels that one inch (1440 twips) takes. At 96 pixels
// per inch, 480 pixels gives 480 * 1440 / 96 = 7200 twips; fractions are truncated.
int pixelsToTwipsX(int pixels) {
    return static_cast<int>(pixels * 1440.0 / twipsToPixelsX(1440));
}

int pixelsToTwipsY(int pixels) {
    return static_cast<int>(pixels * 1440.0 / twipsToPixelsY(1440));
}
} // namespace

PastDataWindow::PastDataWindow(ProgramContext& program)
    : m_program(program), m_windows(program.windows()),
      m_model(new PastDataModel(program.draws(), this)) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("過去データ一覧"));
    setMinimumSize(twipsToPixelsX(MinWidth), twipsToPixelsY(MinHeight));

    Label8 = new QLabel(QStringLiteral("　過去データ一覧"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    // Transparent, so a double click on the title falls through to the window and closes it.
    Label8->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont title = Label8->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    Label8->setFont(title);

    Option1[0] = new QRadioButton(QStringLiteral("当選番号一覧"), this);
    Option1[0]->setObjectName(QStringLiteral("Option1(0)"));
    Option1[1] = new QRadioButton(QStringLiteral("マトリックス"), this);
    Option1[1]->setObjectName(QStringLiteral("Option1(1)"));
    // Set before the connections further down, so these defaults neither store a setting nor
    // rebuild the grid; load() then applies the stored choice.
    Option1[0]->setChecked(true);
    Check10 = new QCheckBox(QStringLiteral("昇降順"), this);
    Check10->setObjectName(QStringLiteral("Check10"));
    Check10->setChecked(true);

    Label1 = new QLabel(QStringLiteral("注）◎は本数字・Ｂはボーナス数字"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("過去データ一覧"));
    MSFlexGrid1->setModel(m_model);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setWordWrap(false);
    // Rows keep one height; nothing is measured per row, which keeps 30,000 rows quick.
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font height plus 6 pixels.
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 6);
    MSFlexGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->horizontalHeader()->setHighlightSections(false);
    MSFlexGrid1->verticalHeader()->setHighlightSections(false);

    // The options and the check box keep these positions; arrangeControls places the title, the
    // legend and the grid again on every resize.
    place(Label8, 0, 60, StartWidth, 360);
    place(Option1[0], 480, 480, 1620, 300);
    place(Option1[1], 2160, 480, 1620, 300);
    place(Check10, 3840, 480, 1200, 300);
    // Raised above the grid, which was created after it, so the legend stays visible wherever the
    // two overlap.
    Label1->raise();

    // The two radio buttons share a parent and exclude each other, so Option1[0] toggles on every
    // change of view. One connection is enough, and a second would run followView twice.
    connect(Option1[0], &QRadioButton::toggled, this, &PastDataWindow::followView);
    connect(Check10, &QCheckBox::toggled, this, &PastDataWindow::followNewestFirst);
    // The view gives 0-based rows, and openPrizesOfRow counts from 1.
    connect(MSFlexGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openPrizesOfRow(index.row() + 1); });
    // A row's header names its draw, so it opens that draw as well.
    connect(MSFlexGrid1->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { openPrizesOfRow(section + 1); });
}

void PastDataWindow::load() {
    const SettingsStore& settings = m_program.settings();
    // Setting a control that changes fires its toggled slot, which stores the same value back and
    // rebuilds the grid. The calls at the end cover the case where nothing changed.
    const bool list = settings.value(ListViewOption);
    (list ? Option1[0] : Option1[1])->setChecked(true);
    Check10->setChecked(settings.value(NewestFirstOption));
    // Placed explicitly as well, because a hidden window may only receive its resize event once it
    // is shown.
    resize(twipsToPixelsX(StartWidth), twipsToPixelsY(StartHeight));
    arrangeControls();
    reloadHistory();
    // The empty area below the last row takes the same pale yellow as the cells.
    QPalette p = MSFlexGrid1->palette();
    p.setColor(QPalette::Base, PastDataModel::PaleYellow);
    MSFlexGrid1->setPalette(p);
    followOrder();
    arrangeGrid();
}

void PastDataWindow::reloadHistory() {
    // The list shows every draw of the history, also those registered while it is open. A
    // damaged file shows its complete draws, and says so: a list that silently stops short
    // would pass for the whole history.
    DrawHistory& history = m_program.draws();
    history.refresh();
    if (!history.drawFileDamaged())
        return;
    QString text = history.drawProblem();
    // The count of draws that could be read tells the user how far the list goes.
    if (history.drawCount() > 0)
        text += QStringLiteral("\n第%1回までの当選番号を表示します。").arg(history.drawCount());
    m_program.ask(this, text, MsgIcon::Critical);
}

void PastDataWindow::followOrder() {
    // The rows and their labels come from the model; they follow the order set here.
    m_newestFirst = Check10->isChecked();
}

void PastDataWindow::arrangeGrid() {
    const bool list = Option1[0]->isChecked();
    // The legend explains ◎ and Ｂ, which appear only in the matrix.
    Label1->setVisible(!list);
    m_model->arrange(list ? PastDataModel::View::List : PastDataModel::View::Matrix, m_newestFirst);
    // Runs after arrange, because the column count depends on the view just set.
    sizeColumns();
}

void PastDataWindow::sizeColumns() {
    QHeaderView* header = MSFlexGrid1->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // Room for the header's own margins, and never narrower than a mark.
    const int padding =
        header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) * 2 + 6;
    const int markWidth = MSFlexGrid1->fontMetrics().horizontalAdvance(QStringLiteral("◎")) + 6;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString text = m_model->headerData(c, Qt::Horizontal).toString();
        header->resizeSection(c, std::max(metrics.horizontalAdvance(text) + padding, markWidth));
    }
}

void PastDataWindow::arrangeControls() {
    // Works in twips, like the constants, by converting the window's pixel size.
    const int width = pixelsToTwipsX(this->width());
    const int height = pixelsToTwipsY(this->height());
    place(Label8, 0, 60, width + 100, 360);
    // The legend stays at the top right.
    place(Label1, width - 3000, 120, 2880, 300);
    // The grid keeps 120 twips on the right and at the bottom. A 7800 × 6600 window gives 7560 ×
    // 5640; the minimum of 1 stops a tiny window from producing a negative size.
    place(MSFlexGrid1, GridLeft, GridTop, std::max(width - 2 * GridLeft, 1),
          std::max(height - GridTop - GridLeft, 1));
}

void PastDataWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeControls();
}

void PastDataWindow::followView() {
    // This runs for either choice, since Option1[0] toggles whichever button is picked.
    m_program.settings().store(ListViewOption, Option1[0]->isChecked());
    arrangeGrid();
}

void PastDataWindow::followNewestFirst() {
    m_program.settings().store(NewestFirstOption, Check10->isChecked());
    // Must come before arrangeGrid, which reads m_newestFirst.
    followOrder();
    arrangeGrid();
}

void PastDataWindow::openPrizesOfRow(int row) {
    // A row outside the draws does nothing.
    if (row < 1 || row > m_model->drawCount())
        return;
    // Nothing happens when the prize window cannot be shown. With newest first and 100 draws, row
    // 1 maps through drawAtRow(0) to draw 100.
    if (auto* prizes = m_windows.showAs<PrizeAmountsView>(forms::PrizeAmounts))
        prizes->showDraw(QString::number(m_model->drawAtRow(row - 1)));
}

void PastDataWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // Outside the grid and the options: the window's own area closes it.
    if (childAt(event->position().toPoint())) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    close();
}

} // namespace kazuna
