#pragma once

#include "core/draws/prizetable.h"

#include <QString>

namespace kazuna {

// The prize per winning ticket of one rank of one draw, as the prize file tells it.
struct PrizeAmount {
    enum class State {
        Published,    // `yen` per winning ticket
        NoWinner,     // the draw's record says nobody won this rank: there is no amount
        NotPublished, // the draw has no prize record yet (or its figure is missing)
    };
    State state = State::NotPublished;
    qint64 yen = 0;

    bool published() const { return state == State::Published; }
};

// The prize of `rank` (1..5) in `draw`, from the prize table. A rank that is not a prize
// (0, 6, …) has no amount to publish.
PrizeAmount prizeAmount(const PrizeTable& prizes, qint64 draw, int rank);

// "550,400円": yen as the prize window groups them, with the yen sign after the figure as in
// running Japanese text.
QString yenText(qint64 yen);

// How a prize reads in running text: "550,400円", "該当なし" for a rank nobody won, "未発表"
// while the draw's prizes are not out.
QString prizeAmountText(const PrizeAmount& prize);

// The line the winning check adds below a winning rank: "当選金額：550,400円",
// "当選金額：該当なし" or "当選金額：未発表".
QString prizeMoneyLine(const PrizeAmount& prize);

// The winning check's message for a rank (see rankMessage) followed, for ranks 1..5, by the
// prize line on a line of its own, indented as the message is.
QString messageWithPrize(int rank, const PrizeAmount& prize);

} // namespace kazuna
