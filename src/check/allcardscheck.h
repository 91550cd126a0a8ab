#pragma once

#include "cardstore.h"
#include "drawtable.h"
#include "prizetable.h"

#include <array>

namespace kazuna {

// What checking every card at once found.
struct AllCardsSummary {
    int cards = 0;              // cards with at least one draw judged
    int withoutDraw = 0;        // cards that name no draw
    std::array<int, 7> lines{}; // lines judged, by rank 1..5 and 6 (no prize)
    qint64 won = 0;             // yen, over the cards' winning results whose prize is known
    int unknown = 0;            // winning results whose prize is not out yet
    int notYetHeld = 0;         // draws of cards that are still to be held
    int notInHistory = 0;       // draws already held but missing from the draw history
};

// Checks every stored card of `store` against the draws it covers, line by line, as the winning
// check does for the card shown: an empty line ends the card's lines for that draw; an ordinary
// card keeps one rank per line, a continuous card the best rank per draw; result slots the check
// does not reach keep what they held. A draw after `latestHeld`, or missing from the first
// `drawCount` draws of `draws`, is not judged; the draws before it still are. Results are stored
// in the store; saving them is the caller's.
AllCardsSummary checkAllCards(CardStore& store, const DrawTable& draws, int drawCount,
                              int latestHeld, const PrizeTable& prizes);

// The summary as one message: cards checked, lines per rank, yen won and draws not judged.
QString allCardsSummaryText(const AllCardsSummary& summary);

} // namespace kazuna
