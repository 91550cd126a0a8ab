/*
 * Checks every stored card against the draw history in one pass and tallies the outcome for a
 * single message. checkAllCards builds one MoneyBasis, whose prepared draws serve both checkCard
 * and cardMoney, so each draw's numbers are read once for all cards. For each card it counts
 * judged lines by rank, splits the draws it could not reach into those still to be held and those
 * missing from the history, and prices the new result slots.
 */
#include "core/check/allcardscheck.h"

#include "core/check/cardcheck.h"
#include "core/check/cardmoney.h"
#include "core/check/prizemoney.h"

#include <algorithm>

namespace kazuna {

AllCardsCheck checkAllCards(const CardStore& cards, const DrawTable& draws, int drawCount,
                            int latestHeld, const PrizeTable& prizes) {
    AllCardsCheck all;
    AllCardsSummary& summary = all.summary;
    const MoneyBasis basis(draws, drawCount, prizes);
    const PreparedDraws& prepared = basis.draws();
    for (int c = 1; c <= cards.cardCount(); ++c) {
        const PurchaseCard& card = cards.card(c);
        const CardDraws range = cardDraws(card);
        // Counted apart and never checked, so such a card adds to neither cards nor lines.
        if (!range.valid()) {
            ++summary.withoutDraw;
            continue;
        }
        const CardCheck check = checkCard(card, cards.result(c), prepared);
        bool judged = false;
        for (const CheckedDraw& draw : check.draws) {
            for (const CheckedLine& line : draw.lines) {
                if (line.rank >= 1 && line.rank <= 6) {
                    ++summary.lines[line.rank];
                    judged = true;
                }
            }
        }
        // Example: a card for draws 100..104 stopping at 102 with latestHeld 103 adds 2 (102, 103)
        // to notInHistory and 1 (104) to notYetHeld.
        if (check.stop == CardCheck::Stop::MissingDraw) {
            const int from = check.missingDraw;
            const int last = range.last();
            if (from > latestHeld) {
                summary.notYetHeld += last - from + 1;
            } else {
                summary.notInHistory += std::min(last, latestHeld) - from + 1;
                summary.notYetHeld += std::max(0, last - latestHeld);
            }
        }
        // A card with no line ranked 1..6 is neither counted, stored nor priced.
        if (!judged)
            continue;
        ++summary.cards;
        all.results.emplace_back(c, check.codes);
        // Priced as the ledger prices it: from the result slots as they will be stored.
        CardResult result;
        // Marked checked because cardMoney reads every slot of an unchecked result as NotChecked.
        result.field(CardResult::Checked) = 1;
        for (int s = 0; s < ResultSlotCount; ++s)
            result.field(CardResult::FirstCode + s) = check.codes[s];
        const CardMoney money = cardMoney(card, result, basis);
        summary.won = plusClamped(summary.won, money.total);
        summary.unknown += money.unknown;
    }
    return all;
}

QString allCardsSummaryText(const AllCardsSummary& s) {
    QString text = QStringLiteral(" 【全データ照合の結果】\n\n照合したカード：%1枚\n").arg(s.cards);
    static const char* const Ranks[] = {"１　等", "２　等", "３　等", "４　等", "５　等", "ハズレ"};
    for (int rank = 1; rank <= 6; ++rank)
        text += QStringLiteral("  %1：%2組\n")
                    .arg(QString::fromUtf8(Ranks[rank - 1]))
                    .arg(s.lines[rank]);
    text += QStringLiteral("当選金額：") + yenText(s.won);
    if (s.unknown > 0)
        text += QStringLiteral("（ほかに金額未発表の当選 %1件）").arg(s.unknown);
    if (s.notYetHeld > 0)
        text += QStringLiteral("\nまだ抽選されていない回：%1回分").arg(s.notYetHeld);
    if (s.notInHistory > 0)
        text += QStringLiteral("\n当選番号が未登録の回：%1回分").arg(s.notInHistory);
    if (s.withoutDraw > 0)
        text += QStringLiteral("\n抽選回のないカード：%1枚").arg(s.withoutDraw);
    return text;
}

} // namespace kazuna
