#pragma once

#include "core/check/cardcheck.h"
#include "core/check/checkviews.h"
#include "core/check/prizerank.h"
#include "core/draws/drawtable.h"
#include "gui/shell/formnames.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kazuna {

class ProgramContext;
class Windows;

// The winning-number check: one typed line against one draw (manual mode), or the card shown in
// the purchase window against its draw or draws (history mode), with every result handed back
// to the purchase history.
class WinningCheckWindow : public QWidget, public WinningCheckView {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::WinningCheck;

    explicit WinningCheckWindow(ProgramContext& program);
    void load();

    qint16 latestHeldDraw = 0; // the latest draw already held

    // Number of draws the draw history holds.
    int count() const;

    // Compares the purchase window's card (true) or a typed line, as ticking the box does.
    void setHistoryMode(bool history) override;

    void followHistoryBox();
    void runCheck();
    void openPrizeAmounts();
    void closeWindow();

private:
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label5;
    QLabel* Label7;
    QLabel* Label9;
    QLineEdit* Text2[MainNumberCount];
    QCheckBox* Check1;
    QPushButton* Hit;
    QPushButton* Haitou;
    QPushButton* Comd1;
    QLabel* Label2[2];
    QLabel* Label3[2];
    QLabel* Label6;
    QGroupBox* Frame1;
    QLabel* Label8;

    void reloadHistory();
    // The typed line against the typed draw.
    void checkTypedLine();
    // The card shown in the purchase window against its draws, the results into the book.
    void checkShownCard();
    // Shows the draw's numbers and keeps them for a typed line.
    void showDraw(int draw);
    // Shows the rank's message; false, after saying why, for a line that cannot be judged.
    bool announce(int rank);
    // The box's message for a rank: a winning rank names the prize per winner of the draw.
    QString prizeMessage(int draw, int rank) const;
    void checkTypedDraw();
    void checkTypedNumber(int box);
    // False when the draw is not in the history, after telling the user.
    bool drawIsHeld(int draw);
    void reportMissingDraw(int draw);
    void refuseNonNumber(QLineEdit* box);

    ProgramContext& m_program;
    Windows& m_windows;
    // The numbers of the draw shown: as the labels show them, and as the check compares them.
    LineTexts m_main;
    QString m_bonus;
    DrawNumbers m_drawn;
};

} // namespace kazuna
