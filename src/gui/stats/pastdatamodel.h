#pragma once

#include "core/draws/drawhistory.h"

#include <QAbstractTableModel>
#include <QColor>

#include <utility>
#include <vector>

namespace kazuna {

// The draws of the past data list as a grid: in the list view one row per draw with its six main
// numbers and bonus as stored, in the matrix view one column per number 1..43 with "◎" for a main
// number and "Ｂ" for the bonus. Cells are computed when the view asks for them, so switching
// view or order costs the same for 30 draws as for 30,000. The model follows the history: a draw
// registered or merged shows at once.
class PastDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class View { List, Matrix };

    static inline const QColor PaleYellow{0xFF, 0xFF, 0xC0};
    static inline const QColor MainMark{0xFF, 0x00, 0x00};
    static inline const QColor BonusMark{0x00, 0xFF, 0x00};

    explicit PastDataModel(const DrawHistory& history, QObject* parent = nullptr);

    int drawCount() const { return m_count; }
    // Shows the given view in the given order; the grid is rebuilt either way.
    void arrange(View view, bool newestFirst);
    View view() const { return m_view; }
    bool newestFirst() const { return m_newestFirst; }

    // The draw shown in data row `row` (0-based).
    int drawAtRow(int row) const { return m_newestFirst ? m_count - row : row + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Which numbers a draw marks: bit n for the number n, main numbers and bonus apart.
    struct Marks {
        quint64 main = 0;
        quint64 bonus = 0;
    };

    void takeDraws();

    const DrawHistory& m_history;
    int m_count = 0;
    std::vector<Marks> m_marks; // index = draw - 1
    View m_view = View::List;
    bool m_newestFirst = true;
};

} // namespace kazuna
