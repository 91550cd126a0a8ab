/*
 * Lists every stored purchase card in a sortable grid, with yearly totals below and a totals line,
 * and lets the player mark a card's wins claimed or unclaimed, check every card or export the list
 * as CSV. load() must follow construction: it connects the draw history and purchase book signals,
 * builds the ledger and sizes the columns. Each build records the store version and today's date
 * in m_builtFrom, so book signals rebuild only when one of them moved. Money figures come from a
 * basis made from the draw history, cached until that history changes.
 */
#include "gui/purchases/purchaseledgerwindow.h"

#include "core/check/claims.h"
#include "core/check/prizemoney.h"
#include "core/draws/claimdeadline.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "core/results/exportfile.h"
#include "gui/check/checkeverycard.h"
#include "gui/platform/controls.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QColor>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kazuna {

namespace {

// Gives a read-only grid that selects whole rows, hides row numbers and stretches its last column.
QTableView* makeGrid(QWidget* parent, const QString& name) {
    auto* grid = named(new QTableView(parent), name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setVisible(false);
    // Rows of one line each: the view need not measure 30,000 rows to lay them out.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is the font height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The purchase book, read from the files if no window has read it yet.
PurchaseBook& bookOf(ProgramContext& program) {
    PurchaseBook& book = program.purchases();
    if (!book.isLoaded())
        book.load();
    return book;
}

// The ledger in the window's colours: a deadline near or past in the warning colour.
class WarningColours final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the foreground role is replaced, and only where the source marks the row with
    // WarningRole; every other role passes through unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ForegroundRole &&
            QIdentityProxyModel::data(index, LedgerModel::WarningRole).toBool())
            return QColor(0xc0, 0, 0);
        return QIdentityProxyModel::data(index, role);
    }
};

// Only a positive amount gets a "+" in front; zero and negative amounts are shown as yenText gives
// them.
QString signedYen(qint64 yen) {
    return (yen > 0 ? QStringLiteral("+") : QString()) + yenText(yen);
}

} // namespace

PurchaseLedgerWindow::PurchaseLedgerWindow(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("購入一覧"));

    m_title = makeLabel(this, QStringLiteral("Label8"), QStringLiteral("　購入一覧"));
    QFont title = m_title->font();
    title.setPointSizeF(title.pointSizeF() * 1.3);
    title.setBold(true);
    m_title->setFont(title);

    m_grid = makeGrid(this, QStringLiteral("Grid"));
    // The grid sees the ledger through this proxy, whose rows match the model's one for one, so a
    // grid row number is also a row of m_model.
    auto* coloured = new WarningColours(this);
    coloured->setSourceModel(&m_model);
    m_grid->setModel(coloured);
    // Newest card first, until the player clicks another column.
    m_grid->horizontalHeader()->setSortIndicator(LedgerModel::CardColumn, Qt::DescendingOrder);
    m_grid->setSortingEnabled(true);
    m_grid->setAccessibleName(QStringLiteral("購入一覧"));
    m_yearGrid = makeGrid(this, QStringLiteral("YearGrid"));
    m_yearGrid->setModel(&m_years);
    m_yearGrid->setAccessibleName(QStringLiteral("年別の集計"));

    m_totals = makeLabel(this, QStringLiteral("Totals"));
    QFont bold = m_totals->font();
    bold.setBold(true);
    m_totals->setFont(bold);
    // Selectable so the player can copy the figures.
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_checkAll = makeButton(this, QStringLiteral("CmdCheckAll"), QStringLiteral("全データ照合"));
    m_csv = makeButton(this, QStringLiteral("CmdCsv"), QStringLiteral("CSV出力"));
    m_claim = makeButton(this, QStringLiteral("CmdClaim"), QStringLiteral("換金済みにする"));
    m_claim->setToolTip(claimRuleText());
    m_unclaim = makeButton(this, QStringLiteral("CmdUnclaim"), QStringLiteral("換金を取り消す"));
    m_close = makeButton(this, QStringLiteral("CmdClose"), QStringLiteral("閉じる"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_totals, 1);
    buttons->addWidget(m_claim);
    buttons->addWidget(m_unclaim);
    buttons->addWidget(m_checkAll);
    buttons->addWidget(m_csv);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 4);
    layout->addWidget(m_yearGrid, 1);
    layout->addLayout(buttons);

    connect(m_checkAll, &QPushButton::clicked, this, &PurchaseLedgerWindow::checkAllCards);
    connect(m_csv, &QPushButton::clicked, this, &PurchaseLedgerWindow::exportCards);
    connect(m_claim, &QPushButton::clicked, this, &PurchaseLedgerWindow::markClaimed);
    connect(m_unclaim, &QPushButton::clicked, this, &PurchaseLedgerWindow::takeBackClaim);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void PurchaseLedgerWindow::load() {
    // The draws are refreshed first so the first basis is made from the current history.
    m_program.draws().refresh();
    // What the cards won follows the prize table as well as the cards.
    connect(&m_program.draws(), &DrawHistory::changed, this, [this] {
        // The cached basis is dropped before the rebuild so basis() makes it again from the
        // changed prize table.
        m_basis.reset();
        refresh();
    });
    // Loads the book here if no other window has loaded it.
    const PurchaseBook* book = &bookOf(m_program);
    connect(book, &PurchaseBook::cardRemoved, this, &PurchaseLedgerWindow::dropCard);
    connect(book, &PurchaseBook::cardsChanged, this, &PurchaseLedgerWindow::refreshIfChanged);
    connect(book, &PurchaseBook::resultsChanged, this, &PurchaseLedgerWindow::refreshIfChanged);
    connect(book, &PurchaseBook::winsChanged, this, &PurchaseLedgerWindow::refreshIfChanged);
    refresh();

    // Widths from the longest texts a column holds, not from measuring every row.
    const QFontMetrics metrics = m_grid->fontMetrics();
    const int pad = metrics.horizontalAdvance(QStringLiteral("  "));
    auto width = [&](const char* text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text)) + pad;
    };
    // One width per ledger column in column order; LedgerModel::ColumnCount must not exceed these
    // eleven entries.
    const int widths[] = {width("00000"),      width("0000/00/00"),   width("第0000回～第0000回"),
                          width("組合せ数"),   width("口数"),         width("継続回数"),
                          width("000,000円"),  width("３等・５等×2"), width("00,000,000円"),
                          width("0000/00/00"), width("0000/00/00")};
    for (int c = 0; c < LedgerModel::ColumnCount; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    // The year grid's first column gets half the width of the widest sample, the others all of it.
    for (int c = 0; c < YearTotalsModel::ColumnCount; ++c)
        m_yearGrid->setColumnWidth(c, width("000,000,000円（一部未発表）") / (c == 0 ? 2 : 1));
    resize(twipsToPixelsX(12600), twipsToPixelsY(8400));
}

// versionBefore is the store version just before the removal. If the ledger was built from it
// today, the card is taken out in place; recording the new version afterwards lets the
// cardsChanged and resultsChanged signals that follow skip a full rebuild.
void PurchaseLedgerWindow::dropCard(int card, quint64 versionBefore) {
    const QDate today = m_program.services().clock->today();
    if (m_builtFrom != std::pair(versionBefore, today))
        return; // the cards and results signals that follow build it anew
    const CardStore& store = m_program.purchases().store();
    // When removeCard reports true, the rows are sorted again by the header's column.
    if (m_model.removeCard(card, store, basis()))
        sortAsShown();
    m_years.setLedger(m_model.ledger());
    m_totals->setText(totalsText());
    m_builtFrom = std::pair(store.version(), today);
}

void PurchaseLedgerWindow::sortAsShown() {
    // The section is checked against the column range before m_model is sorted with it.
    const int column = m_grid->horizontalHeader()->sortIndicatorSection();
    if (column >= 0 && column < LedgerModel::ColumnCount)
        m_model.sort(column, m_grid->horizontalHeader()->sortIndicatorOrder());
}

// A new day also rebuilds: the same store version built yesterday no longer matches.
void PurchaseLedgerWindow::refreshIfChanged() {
    if (m_builtFrom !=
        std::pair(m_program.purchases().store().version(), m_program.services().clock->today()))
        refresh();
}

// setToday comes before setLedger, and the year totals take the ledger before it is moved into the
// model.
void PurchaseLedgerWindow::refresh() {
    PurchaseLedger ledger;
    const QDate today = m_program.services().clock->today();
    const CardStore& store = m_program.purchases().store();
    m_model.setToday(today);
    ledger.build(store, basis(), today);
    m_builtFrom = std::pair(store.version(), today);
    m_years.setLedger(ledger);
    m_model.setLedger(std::move(ledger));
    // A new ledger keeps the order the player chose.
    sortAsShown();
    m_totals->setText(totalsText());
}

// Made once and kept until the draw history changes.
const MoneyBasis& PurchaseLedgerWindow::basis() {
    if (!m_basis)
        m_basis = sharedMoneyBasis(m_program.draws());
    return *m_basis;
}

// The note after the won total appears only when t.unknown is above zero.
QString PurchaseLedgerWindow::totalsText() const {
    const LedgerTotals& t = m_model.ledger().totals();
    return QStringLiteral("購入金額合計：%1　当選金額合計：%2%3　収支：%4　未換金：%5")
        .arg(yenText(t.spent), yenText(t.won),
             t.unknown > 0 ? QStringLiteral("（一部未発表）") : QString(), signedYen(t.balance()),
             yenText(t.unclaimed));
}

void PurchaseLedgerWindow::markClaimed() {
    setClaimed(true);
}

void PurchaseLedgerWindow::takeBackClaim() {
    setClaimed(false);
}

// Only the first selected row counts. Wins of other cards, and wins already in the asked state,
// are skipped. Claiming stamps today; taking it back stores an invalid date.
void PurchaseLedgerWindow::setClaimed(bool claimed) {
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        m_program.ask(this, QStringLiteral("カードを選んでください。"), MsgIcon::Information);
        return;
    }
    const int card = m_model.rowAt(rows.first().row()).card;
    PurchaseBook& book = m_program.purchases();
    const std::vector<QString> keys = cardKeys(book.store());
    const QDate today = m_program.services().clock->today();
    int changed = 0;
    for (const CardWin& win : storedWins(book.store(), keys, basis())) {
        if (win.card != card || win.claimed.isValid() == claimed)
            continue;
        // The first failure stops the loop; wins changed before it stay changed. The message
        // differs when the win file is kept because it could not be read.
        if (!book.setClaimed(win.draw, win.cardKey, claimed ? today : QDate())) {
            m_program.ask(this,
                          book.wins().kept() ? QStringLiteral("「%1」を正しく読み込めなかったため、"
                                                              "換金の記録を保存できません。")
                                                   .arg(WinFileName)
                                             : saveFailureText(book, book.resultPath()),
                          MsgIcon::Critical);
            return;
        }
        ++changed;
    }
    // Nothing changed means the card had no win left in the other state.
    if (changed == 0)
        m_program.ask(this,
                      claimed ? QStringLiteral("このカードに換金していない当選はありません。")
                              : QStringLiteral("このカードに換金済みの当選はありません。"),
                      MsgIcon::Information);
}

void PurchaseLedgerWindow::checkAllCards() {
    checkEveryCard(m_program, this);
}

// The dialog starts in the install folder; an empty path means the player cancelled.
void PurchaseLedgerWindow::exportCards() {
    const QString start =
        QDir(m_program.config().installFolder).filePath(QStringLiteral("購入一覧.csv"));
    const QString path = m_program.services().dialogs->saveFileName(
        this, QStringLiteral("購入一覧の保存"), start,
        QStringLiteral("CSV ファイル (*.csv);;すべてのファイル (*)"));
    if (path.isEmpty())
        return;
    // As every export: never onto a data file, a pipe stays a pipe, a full disk is a failure.
    const ExportWrite w = writeExport(path, m_model.csv(), m_program.config().installFolder);
    // A refused write is shown as a warning, any other failure as critical.
    if (!w.ok())
        m_program.ask(this, w.error,
                      w.status == ExportWrite::Refused ? MsgIcon::Warning : MsgIcon::Critical);
}

} // namespace kazuna
