#pragma once

#include "core/check/prizelistmodel.h"
#include "gui/shell/formnames.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace kazuna {

class ProgramContext;
class Windows;

// 「金額一覧」: the prize amounts of every draw in one table, newest first. A double click on a
// draw opens it in the prize amounts window.
class PrizeListWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::PrizeList;

    explicit PrizeListWindow(ProgramContext& program);
    void load();

    int drawCount() const;

private:
    void showDrawAt(const QModelIndex& index);
    // Lists the prize table as the draw history holds it now.
    void refresh();

    ProgramContext& m_program;
    Windows& m_windows;
    PrizeListModel m_model;
    QLabel* m_title;
    QLabel* m_status;
    QTableView* m_grid;
    QPushButton* m_close;
};

} // namespace kazuna
