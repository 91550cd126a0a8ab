#pragma once

#include "core/draws/prizetable.h"

#include <QString>

#include <optional>

namespace kazuna {

// The prize per winning ticket of `rank` (1..5) in `draw`, from the prize table. Nothing when
// the table does not know it: a draw beyond the table, a rank that is not a prize, or an
// amount of 0 (the table records no winner for that rank, so its figure is not out yet).
std::optional<qint64> prizePerWinner(const PrizeTable& prizes, qint64 draw, int rank);

// "550,400円": yen as the prize window groups them, with the yen sign after the figure as in
// running Japanese text.
QString yenText(qint64 yen);

// The line the winning check adds below a winning rank: "当選金額：550,400円", or
// "当選金額：未発表" while the prize is not known.
QString prizeMoneyLine(std::optional<qint64> yen);

// The winning check's message for a rank (see rankMessage) followed, for ranks 1..5, by the
// prize line on a line of its own, indented as the message is.
QString messageWithPrize(int rank, std::optional<qint64> yen);

} // namespace kazuna
