#pragma once

#include "core/draws/prizetable.h"

#include <QAbstractTableModel>

namespace kazuna {

// The prize table of every draw, newest first: the draw and its date, winners and prize per
// winner of each rank, and the carry-over, as the prize window shows them.
class PrizeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { DrawColumn, DateColumn, FirstPrizeColumn, CarryOverColumn = 12, ColumnCount };

    explicit PrizeListModel(QObject* parent = nullptr);
    // The model reads the table while it shows it; `prizes` must outlive it or be replaced.
    void setPrizes(const PrizeTable* prizes);

    // The draw shown in a row.
    int drawAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const PrizeTable* m_prizes = nullptr;
};

} // namespace kazuna
