#include "core/check/cardmoney.h"

#include <algorithm>
#include <limits>

namespace kazuna {

namespace {
constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

// Adds one winning line of `rank` to the slot.
void addWin(SlotMoney& slot, const PrizeTable& prizes, int rank, qint64 units) {
    ++slot.wins;
    const PrizeAmount prize = prizeAmount(prizes, slot.draw, rank);
    switch (prize.state) {
    case PrizeAmount::State::Published:
        slot.yen = plusClamped(slot.yen, timesClamped(prize.yen, units));
        break;
    case PrizeAmount::State::NoWinner:
        ++slot.noWinner;
        break;
    case PrizeAmount::State::NotPublished:
        ++slot.unknown;
        break;
    }
}

// The ranks of a continuous card's lines against `draw`, from line A to the first line with an
// empty place, as the winning check judges them; empty when the draw is not held.
std::vector<int> lineRanks(const PurchaseCard& card, qint64 draw, const PreparedDraws& draws) {
    std::vector<int> ranks;
    if (draw < 1 || draw > draws.count())
        return ranks;
    const DrawNumbers& numbers = draws.numbers(static_cast<int>(draw));
    for (int k = 1; k <= CardLineCount; ++k) {
        const CardLine line = card.line(k);
        if (!line.complete())
            break;
        ranks.push_back(lineRank(line, numbers));
    }
    return ranks;
}

} // namespace

qint64 timesClamped(qint64 a, qint64 b) {
    qint64 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? Min : Max;
    return r;
}

qint64 plusClamped(qint64 a, qint64 b) {
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return a < 0 ? Min : Max;
    return r;
}

MoneyBasis::MoneyBasis(const DrawTable& draws, int drawCount, const PrizeTable& prizes)
    : m_draws(draws, drawCount), m_prizes(&prizes) {}

MoneyBasis::MoneyBasis(const DrawHistory& history)
    : MoneyBasis(history.table(), history.drawCount(), history.prizes()) {}

std::shared_ptr<const MoneyBasis> sharedMoneyBasis(const DrawHistory& history) {
    struct Kept {
        const DrawHistory* history = nullptr;
        quint64 version = 0;
        std::shared_ptr<const MoneyBasis> basis;
    };
    static thread_local Kept kept;
    if (kept.history != &history || kept.version != history.version() || !kept.basis) {
        // The old one goes first: two copies at once are what sharing is meant to spare.
        kept.basis.reset();
        kept.basis = std::make_shared<const MoneyBasis>(history);
        kept.history = &history;
        kept.version = history.version();
    }
    return kept.basis;
}

CardMoney cardMoney(const PurchaseCard& card, const CardResult& result, const MoneyBasis& basis) {
    CardMoney money;
    const qint64 first = card.field(PurchaseCard::Draw);
    const bool continuous = card.field(PurchaseCard::Continuous) != 0;
    const qint64 slots = continuous ? card.draws() : card.linesUsed();
    money.slotsUsed = static_cast<int>(std::clamp<qint64>(slots, 0, ResultSlotCount));
    const qint64 units = card.units();
    for (int s = 1; s <= money.slotsUsed; ++s) {
        SlotMoney& slot = money.slots[s - 1];
        slot.draw = continuous ? plusClamped(first, s - 1) : first;
        // A card registered again since its check is not checked, whatever its slots say.
        const qint64 code = result.checked() ? result.code(s) : NotChecked;
        if (code < 1 || code > 5)
            continue;
        const std::vector<int> ranks =
            continuous ? lineRanks(card, slot.draw, basis.draws()) : std::vector<int>{};
        // The lines tell the whole of the slot only when they agree with the rank stored for
        // it; a draw corrected or missing since the check leaves the stored rank to price.
        if (!ranks.empty() && *std::min_element(ranks.begin(), ranks.end()) == code) {
            for (int rank : ranks)
                if (rank >= 1 && rank <= 5)
                    addWin(slot, basis.prizes(), rank, units);
        } else {
            addWin(slot, basis.prizes(), static_cast<int>(code), units);
        }
        money.total = plusClamped(money.total, slot.yen);
        money.unknown += slot.unknown;
    }
    return money;
}

QString slotMoneyText(const SlotMoney& slot) {
    if (slot.unknown == 0) {
        if (slot.wins > 0 && slot.noWinner == slot.wins)
            return QStringLiteral("該当なし");
        return yenText(slot.yen);
    }
    if (slot.unknown + slot.noWinner == slot.wins)
        return QStringLiteral("未発表");
    return yenText(slot.yen) + QStringLiteral("＋未発表");
}

} // namespace kazuna
