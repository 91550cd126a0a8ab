#pragma once

#include "core/check/cardmoney.h"
#include "core/purchases/purchasecard.h"
#include "gui/shell/formnames.h"

#include <QWidget>

#include <optional>

class QFrame;
class QLabel;

namespace kazuna {

class ProgramContext;

// The amount details of the card shown in the purchase window: lines, units, draws and cost,
// the stored result of each line (or draw), and the wins over all checked cards. It holds no
// data of its own: it shows the purchase book's current card and follows the book's changes.
class AmountDetailsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::AmountDetails;

    explicit AmountDetailsWindow(ProgramContext& program);
    void load();

    void showCurrentCard();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* Label8;
    QLabel* Label2[3];
    QLabel* Label1[14];
    QLabel* Label3[14];
    QLabel* Label4[8];
    QLabel* Label13[8];
    QFrame* Shape1[3];
    // The yen each result row won, and the card's total.
    QLabel* WonHeading;
    QLabel* Won[5];
    QLabel* WonTotalCaption;
    QLabel* WonTotal;
    QFrame* WonFrame;

    // Shows result rows 4..(3 + extra) and hides the rest of rows 4..7.
    void setRows(int extra);
    void setRowsBy(qint64 variant);
    void placeLabels();
    // Result row k (1..5): the text and colour of a result code.
    void showResult(int k, const ResultLook& look);
    void showMoney();
    // The draws prepared for pricing, kept until the history changes: the sheet is shown again
    // after every change of the cards.
    const MoneyBasis& basis();

    ProgramContext& m_program;
    std::shared_ptr<const MoneyBasis> m_basis;
};

} // namespace kazuna
