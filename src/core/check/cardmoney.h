#pragma once

#include "core/draws/prizetable.h"
#include "core/purchases/purchasecard.h"

#include <array>
#include <optional>

namespace kazuna {

// What a card's stored check results are worth. A result slot stands for line k of an ordinary
// card (all on the card's draw) or for the k-th draw of a continuous purchase; every winning
// slot wins the prize per winner once for each unit bought.
struct CardMoney {
    // The draw each slot speaks for, 0 for slots the card does not use.
    std::array<qint64, ResultSlotCount> draw{};
    // Yen won per slot: 0 for no prize or not checked; nothing for a prize not yet known.
    std::array<std::optional<qint64>, ResultSlotCount> won{};
    qint64 total = 0;  // over the slots whose prize is known
    int unknown = 0;   // winning slots whose prize is not known yet
    int slotsUsed = 0; // lines of an ordinary card, draws of a continuous one (at most 5)
};

CardMoney cardMoney(const PurchaseCard& card, const CardResult& result, const PrizeTable& prizes);

// a × b, held at the 64-bit limits: the figures come from files a user may have edited.
qint64 timesClamped(qint64 a, qint64 b);
// a + b, likewise.
qint64 plusClamped(qint64 a, qint64 b);

} // namespace kazuna
