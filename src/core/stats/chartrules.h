#pragma once

#include <QString>
#include <QStringList>

namespace kazuna {

// Half-width digits as their full-width forms ("30" → "３０"), for captions and titles.
QString fullWidthDigits(const QString& text);

// The recent-draw window sizes offered for a history of `allRec` draws: 5, 10, 15, … below
// `allRec`, each written with one leading blank (" 5").
QStringList recentSizeEntries(int allRec);

// The list position to select for a stored position, kept to what the list can show: the first
// entry for a negative one, the last when it is beyond the list; none (-1) for an empty list.
int selectablePosition(qint64 stored, int entries);

// The width of a bar, in the units of `boxWidth`: the highest count fills `factor` tenths of the
// box (9.5 for recent draws, 9.1 for all draws).
double barWidth(int count, double boxWidth, int maxData, double factor);

} // namespace kazuna
