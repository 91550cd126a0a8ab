#pragma once

#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"
#include "core/purchases/cardstore.h"

#include <array>
#include <utility>
#include <vector>

namespace kazuna {

// What checking every card at once found.
struct AllCardsSummary {
    int cards = 0;              // cards with at least one line judged
    int withoutDraw = 0;        // cards that name no usable draw
    std::array<int, 7> lines{}; // lines judged, by rank 1..5 and 6 (no prize)
    qint64 won = 0;             // yen, over the cards' results whose prize is known
    int unknown = 0;            // winning results whose prize is not out yet
    int notYetHeld = 0;         // draws of cards that are still to be held
    int notInHistory = 0;       // draws already held but missing from the draw history
};

struct AllCardsCheck {
    AllCardsSummary summary;
    // The new result slots of every card judged: card index and slots.
    std::vector<std::pair<int, std::array<qint64, ResultSlotCount>>> results;
};

// Checks every stored card against the draws it covers with the winning check's own rules
// (checkCard): each card's draws from the first on, until one is not among the first
// `drawCount` draws of `draws`; whether such a draw is still to come or only missing from the
// history is told by `latestHeld`, the latest draw already held.
AllCardsCheck checkAllCards(const CardStore& cards, const DrawTable& draws, int drawCount,
                            int latestHeld, const PrizeTable& prizes);

// The summary as one message: cards checked, lines per rank, yen won and draws not judged.
QString allCardsSummaryText(const AllCardsSummary& summary);

} // namespace kazuna
