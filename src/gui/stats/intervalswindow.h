#pragma once

#include "core/stats/drawstatistics.h"
#include "gui/shell/formnames.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kazuna {

class ProgramContext;

// The appearance intervals: for every number its last appearance and the one before, as draw
// numbers or as weeks ago, coloured to mark numbers of the latest draw and numbers never drawn.
class IntervalsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::Intervals;

    explicit IntervalsWindow(ProgramContext& program);
    void load();

    // Computes the appearances over all draws, with the bonus when Check1 is ticked, and shows
    // them.
    void computeIntervals();
    void showIntervals();
    void followBonusBox();
    void followWeeksBox();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* Label8;
    QLabel* Label2[6];
    // Element i belongs to the number i + 1.
    QLabel* Label1[HighestNumber];
    QLineEdit* Text1[HighestNumber];
    QLineEdit* Text2[HighestNumber];
    QCheckBox* Check1;
    QCheckBox* Check2;

    ProgramContext& m_program;
    DrawStatistics m_statistics;
};

} // namespace kazuna
