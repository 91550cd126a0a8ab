#include "gui/stats/pastdatamodel.h"

#include "core/common/loto6.h"
#include "core/common/textrules.h"
#include "core/draws/drawcalendar.h"

#include <algorithm>

namespace kazuna {

namespace {
constexpr int ListColumns = DrawnNumberCount;

// A field's number as a matrix column; a number outside 1..43 has no column and marks nothing.
quint64 markOf(int n) {
    return n >= 1 && n <= HighestNumber ? quint64(1) << n : 0;
}
} // namespace

PastDataModel::PastDataModel(const DrawHistory& history, QObject* parent)
    : QAbstractTableModel(parent), m_history(history) {
    takeDraws();
    connect(&m_history, &DrawHistory::changed, this, [this] {
        beginResetModel();
        takeDraws();
        endResetModel();
    });
}

void PastDataModel::takeDraws() {
    const DrawTable& table = m_history.table();
    m_count = m_history.drawCount();
    m_marks.assign(m_count, {});
    for (int k = 1; k <= m_count; ++k) {
        Marks& m = m_marks[k - 1];
        for (int f = 3; f <= 8; ++f)
            m.main |= markOf(table[k].number(f));
        m.bonus = markOf(table[k].number(9));
    }
}

void PastDataModel::arrange(View view, bool newestFirst) {
    beginResetModel();
    m_view = view;
    m_newestFirst = newestFirst;
    endResetModel();
}

int PastDataModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

int PastDataModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return m_view == View::List ? ListColumns : HighestNumber;
}

QVariant PastDataModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count)
        return {};
    const int draw = drawAtRow(index.row());
    if (m_view == View::List) {
        switch (role) {
        case Qt::DisplayRole:
            return m_history.draw(draw).field(3 + index.column());
        case Qt::BackgroundRole:
            return PaleYellow;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    // The bonus is written after the main numbers, so it wins where a malformed draw has both.
    const quint64 bit = quint64(1) << (index.column() + 1);
    const Marks& m = m_marks[draw - 1];
    const bool bonus = m.bonus & bit;
    const bool main = m.main & bit;
    switch (role) {
    case Qt::DisplayRole:
        return bonus ? QStringLiteral("Ｂ") : main ? QStringLiteral("◎") : QString();
    case Qt::BackgroundRole:
        return bonus ? BonusMark : main ? MainMark : PaleYellow;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant PastDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) {
        // The date beside the number: a player thinks of a draw by its day as much as its number.
        const int draw = drawAtRow(section);
        const QString date = DrawCalendar::dateText(draw);
        return date.isEmpty() ? QStringLiteral("第 %1 回").arg(draw)
                              : QStringLiteral("第 %1 回  %2").arg(draw).arg(date);
    }
    if (m_view == View::Matrix)
        return twoDigit(section + 1);
    if (section < MainNumberCount)
        return QStringLiteral("　%1　").arg(section + 1);
    return QStringLiteral("BONUS");
}

Qt::ItemFlags PastDataModel::flags(const QModelIndex& index) const {
    // Selectable so a double click has a row to name; never editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace kazuna
