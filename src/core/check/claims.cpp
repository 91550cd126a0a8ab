/*
 * Turns each checked card's stored results into one CardWin per card and draw. Each win is priced
 * through cardMoney and carries its claim deadline and any recorded collection date. storedWins
 * walks the cards in order, so its result is grouped by card, and dropCardWins relies on that
 * grouping to follow one card's removal without pricing every card again. claimTotals sums what is
 * still open on a given day, and claimTotalsText turns those sums into the main window's line. The
 * keys vectors are indexed by card number from 1, so element 0 is never read.
 */
#include "core/check/claims.h"

#include "core/check/cardmoney.h"
#include "core/check/prizemoney.h"
#include "core/common/loto6.h"
#include "core/draws/claimdeadline.h"

#include <algorithm>

namespace kazuna {

void appendCardWins(std::vector<CardWin>& wins, const CardStore& cards, int c, const QString& key,
                    const MoneyBasis& basis) {
    const CardResult& result = cards.result(c);
    // An unchecked card has no codes to read and yields no wins.
    if (!result.checked())
        return;
    // Most cards won nothing: their slots say so without pricing them.
    bool won = false;
    for (int slot = 1; slot <= ResultSlotCount && !won; ++slot)
        won = result.code(slot) >= 1 && result.code(slot) <= 5;
    if (!won)
        return;
    const WinRecords& marks = cards.wins();
    const PurchaseCard& card = cards.card(c);
    const CardMoney money = cardMoney(card, result, basis);
    // Only this card's own entries are searched, so two cards winning in the same draw stay
    // separate wins.
    const std::size_t firstOfCard = wins.size();
    for (int s = 1; s <= money.slotsUsed; ++s) {
        const qint64 code = result.code(s);
        const SlotMoney& slot = money.slots[std::size_t(s - 1)];
        // Non-prize codes, slots with no winning ticket and draws outside 1..MaxDraws add nothing.
        if (code < 1 || code > 5 || slot.wins == 0 || slot.draw < 1 || slot.draw > MaxDraws)
            continue;
        CardWin* win = nullptr;
        for (std::size_t i = firstOfCard; i < wins.size(); ++i)
            if (wins[i].draw == slot.draw)
                win = &wins[i];
        if (!win) {
            CardWin w;
            w.card = c;
            w.cardKey = key;
            w.draw = int(slot.draw);
            w.bestRank = int(code);
            w.yen = 0;
            w.deadline = claimDeadlineOfDraw(w.draw);
            if (const WinMark* mark = marks.find(w.draw, w.cardKey))
                w.claimed = mark->claimed;
            wins.push_back(w);
            win = &wins.back();
        }
        win->bestRank = std::min(win->bestRank, int(code));
        // A new win starts at 0 yen. The first slot with an unknown prize makes it nullopt, and
        // once empty it stays empty, since plusClamped is only applied while a value is present.
        // Two known slots of 1,000 and 5,000 yen give 6,000.
        win->yen = win->yen && slot.unknown == 0 ? std::optional(plusClamped(*win->yen, slot.yen))
                                                 : std::nullopt;
    }
}

std::vector<CardWin> storedWins(const CardStore& cards, const std::vector<QString>& keys,
                                const MoneyBasis& basis) {
    std::vector<CardWin> wins;
    // keys must hold an entry for every card number up to cardCount.
    for (int c = 1; c <= cards.cardCount(); ++c)
        appendCardWins(wins, cards, c, keys[std::size_t(c)], basis);
    return wins;
}

void dropCardWins(std::vector<CardWin>& wins, int card, const CardStore& store,
                  const std::vector<QString>& keys, const MoneyBasis& basis) {
    std::vector<CardWin> kept;
    kept.reserve(wins.size());
    for (std::size_t i = 0; i < wins.size();) {
        const int was = wins[i].card;
        std::size_t end = i;
        // One card's wins are contiguous, so end stops at the first entry of the next card.
        while (end < wins.size() && wins[end].card == was)
            ++end;
        // Example: removing card 3 leaves card 2 as card 2 and turns card 5 into card 4, while
        // card 3's own group is dropped.
        const int now = was > card ? was - 1 : was;
        if (was == card || now < 1 || std::size_t(now) >= keys.size()) {
            // The card removed (or one the store no longer has).
        } else if (keys[std::size_t(now)] == wins[i].cardKey) {
            for (std::size_t w = i; w < end; ++w) {
                kept.push_back(std::move(wins[w]));
                kept.back().card = now;
            }
        } else {
            appendCardWins(kept, store, now, keys[std::size_t(now)], basis);
        }
        i = end;
    }
    wins = std::move(kept);
}

ClaimTotals claimTotals(const std::vector<CardWin>& wins, QDate today) {
    ClaimTotals t;
    for (const CardWin& w : wins) {
        // Collected wins count nowhere, and expired ones count only in expired.
        if (w.claimed.isValid())
            continue;
        if (deadlineState(w.deadline, today) == DeadlineState::Expired) {
            ++t.expired;
            continue;
        }
        ++t.unclaimedCount;
        // A win whose prize is still unknown counts in unclaimedCount but adds no yen.
        if (w.yen)
            t.unclaimed = plusClamped(t.unclaimed, *w.yen);
        if (w.deadline.isValid() && (!t.nearest.isValid() || w.deadline < t.nearest))
            t.nearest = w.deadline;
    }
    return t;
}

QString claimTotalsText(const ClaimTotals& t) {
    QStringList parts;
    if (t.unclaimedCount > 0) {
        QString text = QStringLiteral("未換金の当選：%1（%2件）")
                           .arg(yenText(t.unclaimed))
                           .arg(t.unclaimedCount);
        if (t.nearest.isValid())
            text +=
                QStringLiteral("　支払期限 ") + t.nearest.toString(QStringLiteral("yyyy/MM/dd"));
        parts << text;
    }
    if (t.expired > 0)
        parts << QStringLiteral("期限切れ %1件").arg(t.expired);
    // The two parts are joined with a full-width space; with neither part the list is empty, and
    // so is the text.
    return parts.join(QStringLiteral("　"));
}

} // namespace kazuna
