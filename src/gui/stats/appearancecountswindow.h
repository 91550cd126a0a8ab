#pragma once

#include "core/stats/drawstatistics.h"
#include "gui/shell/formnames.h"

#include <QWidget>

class QFrame;
class QLabel;

namespace kazuna {

class ProgramContext;
class Windows;

// Page 1 of the appearance counts: the chart title and the bars of the numbers 1..21. Its
// companion AppearanceCountsSecondPage holds the options and computes; this page shows.
class AppearanceCountsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::AppearanceCounts;

    static constexpr int Rows = 21;

    explicit AppearanceCountsWindow(ProgramContext& program);
    void load();

    // Shows the title and the rows of the numbers 1..21 of `counts`, each bar scaled by
    // `barFactor` of its box at the highest count, each caption over `drawsCovered` draws.
    void showCounts(const QString& title, const DrawStatistics& counts, double barFactor,
                    int drawsCovered);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* Label8;
    // Element i is the row of the number i + 1, top to bottom.
    QLabel* Label1[Rows];
    QFrame* ShapeBox[Rows];
    QFrame* ShapeScale[Rows];
    QLabel* Label2[Rows];

    ProgramContext& m_program;
    Windows& m_windows;
};

} // namespace kazuna
