/*
 * Presents a PrizeTable as a read-only table whose rows run from draw count() down to draw 1. Each
 * cell is read from the table whenever a view asks for it, so the model needs a reset only when
 * the table pointer changes.
 */
#include "core/check/prizelistmodel.h"

#include "core/draws/drawcalendar.h"

namespace kazuna {

PrizeListModel::PrizeListModel(QObject* parent) : QAbstractTableModel(parent) {}

void PrizeListModel::setPrizes(const PrizeTable* prizes) {
    // This is a reset rather than a data change, because the row count follows the new table.
    beginResetModel();
    m_prizes = prizes;
    endResetModel();
}

int PrizeListModel::drawAt(int row) const {
    // Row 0 is the table's count. With 1800 draws, row 0 shows draw 1800 and row 5 shows draw
    // 1795. Without a table every row maps to 0.
    return m_prizes ? m_prizes->count() - row : 0;
}

int PrizeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_prizes ? 0 : m_prizes->count();
}

int PrizeListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PrizeListModel::data(const QModelIndex& index, int role) const {
    // rowCount() is 0 without a table, so m_prizes is never read as null below.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    // The date column keeps the default alignment, while draw numbers, counts and amounts are
    // right-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() == DateColumn
                   ? QVariant()
                   : QVariant::fromValue(int(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    const int draw = drawAt(index.row());
    switch (index.column()) {
    case DrawColumn:
        return QString::number(draw);
    case DateColumn: {
        const QDate date = DrawCalendar::dateOf(draw);
        // A draw the calendar cannot date shows an empty cell.
        return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
    }
    default:
        // Columns 2..12 are the fields 3..13 of the draw's record.
        return m_prizes->shownText(draw, index.column() + 1);
    }
}

QVariant PrizeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const Titles[] = {
        "回",        "抽選日",    "１等 口数",       "１等 金額", "２等 口数",
        "２等 金額", "３等 口数", "３等 金額",       "４等 口数", "４等 金額",
        "５等 口数", "５等 金額", "キャリーオーバー"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(Titles[section]);
}

} // namespace kazuna
