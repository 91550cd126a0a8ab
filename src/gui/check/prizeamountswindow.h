#pragma once

#include "core/check/checkviews.h"
#include "core/draws/prizetable.h"
#include "gui/shell/formnames.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kazuna {

class ProgramContext;
class Windows;

// The prize amounts window: winners and prize per winner of the five ranks and the carry-over
// of one draw, read from "HitData2.dat". Small with an instruction until a draw is shown, then
// enlarged with the value rows.
class PrizeAmountsWindow : public QWidget, public PrizeAmountsView {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::PrizeAmounts;

    explicit PrizeAmountsWindow(ProgramContext& program);
    void load();

    // Shows the given draw, enlarged, as the winning check and the list windows ask: the number
    // goes into Text1(0) and is shown as if "表　示" had been pressed.
    void showDraw(const QString& draw) override;

    // Checks the draw number in Text1(0) and shows that draw.
    void showTypedDraw();

    // The prize amounts of the draw history.
    const PrizeTable& prizes() const;
    int count() const { return prizes().count(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* Label8;
    QLabel* Label1[9];
    QLabel* Label2[6];
    QLineEdit* Text1[12];
    QFrame* Shape1;
    QPushButton* CmdShow;
    QPushButton* ComRew;
    QPushButton* ComNext;
    QPushButton* CmdClose;
    QPushButton* ComHaitouTable;

    void reloadPrizes();
    void fillAmounts();
    void placePrompt();
    void alignRowLabels();
    void showAmountBoxes();
    void showPrompt();
    void clearAmounts();
    void checkTypedDraw();
    void showPreviousDraw();
    void showNextDraw();
    void step(int delta);
    void placeButtons(bool enlarged);

    ProgramContext& m_program;
    Windows& m_windows;
    // The draw number last typed or set in Text1(0), in half-width characters.
    QString m_current;
};

} // namespace kazuna
