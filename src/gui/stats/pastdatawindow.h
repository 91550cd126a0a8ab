#pragma once

#include "gui/shell/formnames.h"
#include "gui/stats/pastdatamodel.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QRadioButton;
class QTableView;

namespace kazuna {

class ProgramContext;
class Windows;

// The past data list: every draw of the draw file in one grid, as a list of winning numbers or
// as a matrix of numbers, newest or oldest first. A double click on a draw opens its prize
// amounts.
class PastDataWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::PastData;

    explicit PastDataWindow(ProgramContext& program);
    void load();

    void reloadHistory();
    void followOrder();
    void arrangeGrid();
    void arrangeControls();
    void followView();
    void followNewestFirst();
    // Opens the prize amounts of the draw in data row `row` (1 = the top data row).
    void openPrizesOfRow(int row);

    PastDataModel* model() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* Label8;
    QRadioButton* Option1[2];
    QCheckBox* Check10;
    QLabel* Label1;
    QTableView* MSFlexGrid1;

    // Column widths follow the header texts.
    void sizeColumns();

    ProgramContext& m_program;
    Windows& m_windows;
    // The draws read at load, as the grid shows them.
    PastDataModel* m_model;
    bool m_newestFirst = true;
};

} // namespace kazuna
