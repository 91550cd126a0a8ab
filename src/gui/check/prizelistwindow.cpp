/*
 * Lists the prize amounts of every draw in a table view over m_model, with a title above it and a
 * status line and close button below it. load() refreshes the history, ties refresh to the
 * history's changed signal, then sizes the columns from sample widest texts and the window to fit
 * them. refresh() hands the model the history's prize table and shows either the damage, the
 * missing file or the draw count. Double-clicking a row opens the prize amounts window on that
 * row's draw.
 */
#include "gui/check/prizelistwindow.h"

#include "core/check/checkviews.h"
#include "core/draws/drawhistory.h"
#include "gui/platform/controls.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kazuna {

PrizeListWindow::PrizeListWindow(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("金額一覧"));

    m_title = makeLabel(this, QStringLiteral("Label8"), QStringLiteral("　金額一覧"));
    QFont title = m_title->font();
    title.setPointSizeF(title.pointSizeF() * 1.3);
    title.setBold(true);
    m_title->setFont(title);
    m_status = makeLabel(this, QStringLiteral("Label1"));

    m_grid = named(new QTableView(this), QStringLiteral("Grid"));
    m_grid->setModel(&m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setVisible(false);
    // Every row is one line high: the view need not measure 30,000 rows to lay them out.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Font height plus 6 pixels, set once for all rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last column takes whatever width the view has left over.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setAccessibleName(QStringLiteral("金額一覧"));

    m_close = makeButton(this, QStringLiteral("CmdClose"), QStringLiteral("閉じる"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_grid, &QTableView::doubleClicked, this, &PrizeListWindow::showDrawAt);
}

void PrizeListWindow::load() {
    DrawHistory& history = m_program.draws();
    history.refresh();
    // From here on, every change of the history points the model at the table again and redraws
    // the status line.
    connect(&history, &DrawHistory::changed, this, &PrizeListWindow::refresh);
    refresh();

    // Widths from the texts the columns hold at most, not from measuring every row.
    const QFontMetrics metrics = m_grid->fontMetrics();
    const int pad = metrics.horizontalAdvance(QStringLiteral("  "));
    auto fits = [&](const QString& text, int column) {
        // A heading wider than the sample text widens the column to fit the heading.
        const QString header = m_model.headerData(column, Qt::Horizontal).toString();
        return std::max(metrics.horizontalAdvance(text), metrics.horizontalAdvance(header)) + pad;
    };
    int total = 0;
    for (int c = 0; c < PrizeListModel::ColumnCount; ++c) {
        // Amount columns default to nine digits with separators. The draw, date and carry-over
        // columns get their own samples, and the columns at even offsets from FirstPrizeColumn are
        // sized for 該当なし instead.
        QString widest = QStringLiteral("000,000,000");
        if (c == PrizeListModel::DrawColumn)
            widest = QStringLiteral("00000");
        else if (c == PrizeListModel::DateColumn)
            widest = QStringLiteral("0000/00/00");
        else if (c == PrizeListModel::CarryOverColumn)
            widest = QStringLiteral("0,000,000,000");
        else if ((c - PrizeListModel::FirstPrizeColumn) % 2 == 0)
            widest = QStringLiteral("該当なし");
        m_grid->setColumnWidth(c, fits(widest, c));
        // The width is read back from the view, so total sums what was actually set.
        total += m_grid->columnWidth(c);
    }
    // Wide enough for every column beside the scroll bar, as far as the screen allows.
    const int frame = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // The height is 7200 twips, and 4 extra pixels are added on top of the columns, frame, scroll
    // bar and margins.
    resize(total + frame + margins + 4, twipsToPixelsY(7200));
}

int PrizeListWindow::drawCount() const {
    return m_program.draws().prizes().count();
}

void PrizeListWindow::refresh() {
    const DrawHistory& history = m_program.draws();
    // The model is handed the address of the history's own prize table.
    m_model.setPrizes(&history.prizes());
    // The complete records before any damage are still listed.
    if (history.prizeFileDamaged())
        m_status->setText(history.prizeProblem());
    else if (history.prizeStatus() == ReadStatus::Missing)
        m_status->setText(QStringLiteral("「%1」がありません。").arg(PrizeFileName));
    else
        m_status->setText(QStringLiteral("全 %1 回").arg(drawCount()));
}

void PrizeListWindow::showDrawAt(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // showAs gives null when that window is not available as a PrizeAmountsView, and then nothing
    // happens. Otherwise the row's draw number is passed as text, as if it had been typed.
    if (auto* prizes = m_windows.showAs<PrizeAmountsView>(forms::PrizeAmounts))
        prizes->showDraw(QString::number(m_model.drawAt(index.row())));
}

} // namespace kazuna
