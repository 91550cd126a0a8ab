#pragma once

#include "core/stats/drawstatistics.h"
#include "gui/shell/formnames.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;

namespace kazuna {

class ProgramContext;
class Windows;

// Page 2 of the appearance counts: the bars of the numbers 22..43 and the options that govern
// both pages. The counts are computed here, with these options only, over the draw history; an
// option change or a change of the history recomputes them and redraws both pages.
class AppearanceCountsSecondPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::AppearanceCountsSecondPage;

    explicit AppearanceCountsSecondPage(ProgramContext& program);
    void load();

    // The counts both pages show.
    const DrawStatistics& statistics() const { return m_statistics; }

    void fillSizes();
    void chooseScale();
    void showFirstPage();
    void showSecondPage();

    // What the size list and the two check boxes run.
    void followSize();
    void followBonusBox();
    void followRecentBox();

    static constexpr int rowOf(int number) { return number == 22 ? 22 : number - 23; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // What both option handlers do once their box is stored.
    void recompute();
    // The history changed: the list of sizes and the counts follow it.
    void followHistory();
    // Closes both pages.
    void closeBoth();

    // Label1(0..20) are the numbers 23..43, Label1(21) the number 22.
    QLabel* Label1[22];
    // Element 22 is the row of the number 22 and elements 0..20 the numbers 23..43; there is no
    // element 21 (it stays null). rowOf() gives the element of a number.
    QFrame* ShapeBox[23];
    QFrame* ShapeScale[23];
    QLabel* Label2[23];
    QCheckBox* Check1;
    QCheckBox* Check2;
    QComboBox* Combo1;

    ProgramContext& m_program;
    Windows& m_windows;
    // The selected window size as listed, without blanks ("30"); empty when none is selected.
    QString m_sizeText;
    // The number of recent draws counted when only recent draws count.
    int m_recentCount = 0;
    DrawStatistics m_statistics;
    QString m_title;
    int m_drawsCovered = 0;
    double m_barFactor = 9.1;
};

} // namespace kazuna
