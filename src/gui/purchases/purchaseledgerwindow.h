#pragma once

#include "core/check/cardmoney.h"
#include "core/check/purchaseledger.h"
#include "gui/shell/formnames.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QTableView;

namespace kazuna {

class ProgramContext;
class Windows;

// 「購入一覧」: every purchase card in one table (draws, lines, units, cost, ranks, yen won),
// sortable by any column, with the totals spent and won, the balance and a subtotal per
// purchase year; exported as CSV; and 「全データ照合」, which checks every card at once.
class PurchaseLedgerWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::PurchaseLedger;

    explicit PurchaseLedgerWindow(ProgramContext& program);
    void load();

    // Rebuilds the ledger from the purchase book's cards and results as they are now.
    void refresh();
    // The same, unless the book and the day are as the ledger was last built from: one change
    // of the book is told by several signals.
    void refreshIfChanged();
    const LedgerModel& model() const { return m_model; }
    QString totalsText() const;

    void checkAllCards();
    void exportCards();
    // The selected card's wins collected today, or taken back.
    void markClaimed();
    void takeBackClaim();

private:
    void setClaimed(bool claimed);
    // Follows a card's removal by dropping its row (see PurchaseBook::cardRemoved).
    void dropCard(int card, quint64 versionBefore);
    // Sorts by the column and order the header shows.
    void sortAsShown();
    // The draws prepared for pricing, kept until the history changes.
    const MoneyBasis& basis();

    ProgramContext& m_program;
    Windows& m_windows;
    std::shared_ptr<const MoneyBasis> m_basis;
    std::optional<std::pair<quint64, QDate>> m_builtFrom; // the book's version, the day
    LedgerModel m_model;
    YearTotalsModel m_years;
    QLabel* m_title;
    QTableView* m_grid;
    QTableView* m_yearGrid;
    QLabel* m_totals;
    QPushButton* m_checkAll;
    QPushButton* m_csv;
    QPushButton* m_claim;
    QPushButton* m_unclaim;
    QPushButton* m_close;
};

} // namespace kazuna
