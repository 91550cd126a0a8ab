#pragma once

#include "core/check/cardmoney.h"
#include "core/draws/prizetable.h"
#include "core/purchases/cardstore.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDate>

#include <array>
#include <vector>

namespace kazuna {

// One card of the ledger: what was bought, what it cost and what it won.
struct LedgerRow {
    int card = 0; // position in the purchase history, 1-based
    QDate bought; // invalid when the stored date is not a calendar date
    int year = 0; // the purchase year, even when the day is not a real one
    qint64 firstDraw = 0;
    qint64 lastDraw = 0;
    qint64 lines = 0;
    qint64 units = 0;
    qint64 draws = 0;
    qint64 cost = 0;
    // Result slots in use by code: 0 not checked, 1..5 prize, 6 no prize.
    std::array<int, 7> codes{};
    qint64 won = 0;  // yen, over the winning slots whose prize is known
    int unknown = 0; // wins whose prize is not out yet
    // Collecting the wins, one per winning draw (see CardWin).
    int wins = 0;
    int claimedWins = 0;
    qint64 unclaimedYen = 0; // of the wins still to collect, whose prize is known
    QDate deadline;          // the earliest deadline of a win not collected; else the last one
    QDate claimed;           // the latest day a win was collected
    quint64 cardHash = 0;    // what the card's key is made from (CardStore::cardHash)

    int bestRank() const; // 1..5, or 6 with no prize, or 7 when nothing was checked
    bool operator==(const LedgerRow&) const = default;
};

struct LedgerTotals {
    int cards = 0;
    qint64 spent = 0;
    qint64 won = 0;
    int unknown = 0;
    qint64 unclaimed = 0;   // yen of wins not collected
    qint64 balance() const; // won − spent
    bool operator==(const LedgerTotals&) const = default;
};

// The totals of one purchase year.
struct YearTotals {
    int year = 0;
    LedgerTotals totals;
    bool operator==(const YearTotals&) const = default;
};

// Every stored card with its cost and winnings, the grand totals and one subtotal per year.
class PurchaseLedger {
public:
    // Wins whose deadline passed by `today` count as lost, not as still to collect (none without
    // a date).
    void build(const CardStore& store, const MoneyBasis& basis, QDate today = {});
    // Follows the removal of card `card` from the store the ledger was built from (`store` is
    // the store after it): its row goes, the later cards move up, and the cards that shared its
    // key lose or gain their marks (their keys are numbered anew). True when a row other than
    // the removed one changed in more than its card number.
    bool removeCard(int card, const CardStore& store, const MoneyBasis& basis, QDate today = {});

    const std::vector<LedgerRow>& rows() const { return m_rows; }
    const LedgerTotals& totals() const { return m_totals; }
    // Oldest year first.
    const std::vector<YearTotals>& years() const { return m_years; }

    static LedgerRow rowOf(int cardIndex, const PurchaseCard& card, const CardResult& result,
                           const MoneyBasis& basis);

private:
    // The totals and the years over the rows.
    void sumUp();

    std::vector<LedgerRow> m_rows;
    LedgerTotals m_totals;
    std::vector<YearTotals> m_years;
};

// "第2130回", or "第2126回～第2130回" for a continuous purchase.
QString ledgerDrawText(const LedgerRow& row);
// "３等・５等×2", "ハズレ", "未照会"; a card checked in part adds "・未照会".
QString ledgerResultText(const LedgerRow& row);
// The yen won as shown in the ledger: "550,400円", "0円", with "（一部未発表）" when a winning
// slot's prize is not out yet, or "未発表" when no prize of the card is known.
QString ledgerWonText(const LedgerRow& row);

// The ledger as a table: one card per row, sortable by any column.
class LedgerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        CardColumn,
        DateColumn,
        DrawColumn,
        LinesColumn,
        UnitsColumn,
        DrawsColumn,
        CostColumn,
        ResultColumn,
        WonColumn,
        DeadlineColumn,
        ClaimedColumn,
        ColumnCount
    };
    // True for a cell to show in the warning colour: a deadline near or past, not collected.
    static constexpr int WarningRole = Qt::UserRole + 1;

    explicit LedgerModel(QObject* parent = nullptr);
    // The day deadlines are judged on: 「期限切れ」 and the warning colour follow it.
    void setToday(QDate today) { m_today = today; }

    void setLedger(PurchaseLedger ledger);
    // Drops the row of card `card` as PurchaseLedger::removeCard does, keeping the order shown.
    // True when other rows changed too (sort again then).
    bool removeCard(int card, const CardStore& store, const MoneyBasis& basis);
    const PurchaseLedger& ledger() const { return m_ledger; }
    // The card shown in a row, in the order sorted last.
    const LedgerRow& rowAt(int row) const { return m_ledger.rows()[m_order[row]]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The rows in the order shown, as CSV in UTF-8 (with a byte-order mark, so spreadsheet
    // programs take it for UTF-8) and CR LF: one header line, then one line per card.
    QByteArray csv() const;

private:
    PurchaseLedger m_ledger;
    std::vector<int> m_order; // display row → index into the ledger's rows
    QDate m_today;
};

// The deadline column: 「2027/09/24」 or 「期限切れ」 while a win is not collected; empty without
// wins.
QString ledgerDeadlineText(const LedgerRow& row, QDate today);
// The collected column: the day every win was collected, 「一部」 when some were, 「未換金」 when
// none; empty without wins.
QString ledgerClaimedText(const LedgerRow& row);

// The subtotal of every purchase year, oldest first, and the grand total in the last row.
class YearTotalsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { YearColumn, CardsColumn, SpentColumn, WonColumn, BalanceColumn, ColumnCount };

    explicit YearTotalsModel(QObject* parent = nullptr);
    void setLedger(const PurchaseLedger& ledger);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<YearTotals> m_rows; // the years, then the grand total (year 0)
};

} // namespace kazuna
