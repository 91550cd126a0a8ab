#pragma once

#include "core/check/cardcheck.h"
#include "core/check/prizemoney.h"
#include "core/draws/drawhistory.h"
#include "core/draws/prizetable.h"
#include "core/purchases/purchasecard.h"

#include <array>
#include <memory>

namespace kazuna {

// What card winnings are reckoned from: the numbers of the draws held and their prize amounts.
// Made once for many cards (the ledger, the check of every card, a printout); it keeps a
// reference to the prize table, which must outlive it.
class MoneyBasis {
public:
    MoneyBasis(const DrawTable& draws, int drawCount, const PrizeTable& prizes);
    MoneyBasis(const DrawTable&, int, PrizeTable&&) = delete; // it would outlive the table
    explicit MoneyBasis(const DrawHistory& history);

    const PreparedDraws& draws() const { return m_draws; }
    const PrizeTable& prizes() const { return *m_prizes; }

private:
    PreparedDraws m_draws;
    const PrizeTable* m_prizes;
};

// The basis for the history as it is now, one for every window that prices cards: the draws are
// prepared once per change of the history (a copy of every draw's numbers at the formats' limits).
std::shared_ptr<const MoneyBasis> sharedMoneyBasis(const DrawHistory& history);

// What one result slot of a card won.
struct SlotMoney {
    qint64 draw = 0;  // the draw the slot speaks for
    qint64 yen = 0;   // over its wins whose prize is published
    int wins = 0;     // winning lines (a continuous card's lines all play the slot's draw)
    int unknown = 0;  // of them, wins whose prize is not published yet
    int noWinner = 0; // of them, wins of a rank the draw's prize record says nobody won
};

// What a card's stored check results are worth. A result slot stands for line k of an ordinary
// card (all on the card's draw) or for the k-th draw of a continuous purchase. A continuous
// card stores only the best rank of each draw, so its slots are priced from every line's
// numbers against the draw: two lines winning 4th and 5th prize win both. Every winning line
// wins the prize per winner once for each unit bought.
struct CardMoney {
    std::array<SlotMoney, ResultSlotCount> slots{};
    int slotsUsed = 0; // lines of an ordinary card, draws of a continuous one (at most 5)
    qint64 total = 0;  // yen over the wins whose prize is published
    int unknown = 0;   // wins whose prize is not published yet
};

CardMoney cardMoney(const PurchaseCard& card, const CardResult& result, const MoneyBasis& basis);

// How a slot's winnings read: "10,800円", "0円", "該当なし" when its only wins are of a rank
// nobody won, "未発表" when none of its prizes is out, "9,800円＋未発表" when some are.
QString slotMoneyText(const SlotMoney& slot);

// a × b, held at the 64-bit limits: the figures come from files a user may have edited.
qint64 timesClamped(qint64 a, qint64 b);
// a + b, likewise.
qint64 plusClamped(qint64 a, qint64 b);

} // namespace kazuna
