#include "core/check/cardmoney.h"

#include "core/check/prizemoney.h"

#include <algorithm>
#include <limits>

namespace kazuna {

namespace {
constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();
constexpr qint64 NotCheckedCode = 0;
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

CardMoney cardMoney(const PurchaseCard& card, const CardResult& result, const PrizeTable& prizes) {
    CardMoney money;
    const qint64 first = card.field(PurchaseCard::Draw);
    const bool continuous = card.field(PurchaseCard::Continuous) != 0;
    const qint64 slots = continuous ? card.draws() : card.linesUsed();
    money.slotsUsed = static_cast<int>(std::clamp<qint64>(slots, 0, ResultSlotCount));
    const qint64 units = card.units();
    for (int s = 1; s <= money.slotsUsed; ++s) {
        const qint64 draw = continuous ? plusClamped(first, s - 1) : first;
        money.draw[s - 1] = draw;
        // A card registered again since its check is not checked, whatever its slots say.
        const qint64 code = result.checked() ? result.code(s) : NotCheckedCode;
        if (code < 1 || code > 5) {
            money.won[s - 1] = 0;
            continue;
        }
        const std::optional<qint64> prize = prizePerWinner(prizes, draw, static_cast<int>(code));
        if (!prize) {
            ++money.unknown;
            continue;
        }
        money.won[s - 1] = timesClamped(*prize, units);
        money.total = plusClamped(money.total, *money.won[s - 1]);
    }
    return money;
}

} // namespace kazuna
