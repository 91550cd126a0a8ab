/*
 * Checks every stored purchase card against the draw history in one pass, writes each judged
 * card's ranks back into its result record, and totals lines per rank, yen won and draws that
 * could not be judged. checkAllCards fills the AllCardsSummary, and allCardsSummaryText turns it
 * into the Japanese message shown to the player.
 */
#include "allcardscheck.h"

#include "cardmoney.h"
#include "prizemoney.h"
#include "prizerank.h"

#include <algorithm>

namespace kazuna {

// Card numbers run 1..MyMaxRec, and result(c) is the writable record paired with card c.
AllCardsSummary checkAllCards(CardStore& store, const DrawTable& draws, int drawCount,
                              int latestHeld, const PrizeTable& prizes) {
    AllCardsSummary summary;
    for (int c = 1; c <= store.MyMaxRec; ++c) {
        const PurchaseCard& card = store.card(c);
        const qint64 first = card.field(PurchaseCard::Draw);
        // A draw number below 1 means the card names no draw; it is counted and its result is left
        // as it was.
        if (first < 1) {
            ++summary.withoutDraw;
            continue;
        }
        const bool continuous = card.field(PurchaseCard::Continuous) != 0;
        // An ordinary card covers one draw; a continuous one covers card.draws() draws, clamped to
        // 1..ResultSlotCount so that a draw index never leaves the slot array.
        const int drawsCovered =
            continuous ? static_cast<int>(std::clamp<qint64>(card.draws(), 1, ResultSlotCount)) : 1;
        CardResult& result = store.result(c);
        // Codes start from the stored result, so slots the check does not reach keep their earlier
        // values.
        std::array<qint64, ResultSlotCount> codes{};
        for (int s = 1; s <= ResultSlotCount; ++s)
            codes[s - 1] = result.code(s);
        bool judged = false;
        for (int i = 0; i < drawsCovered; ++i) {
            const qint64 draw = first + i;
            // Example: first draw 100, 5 draws covered, latestHeld 102. Draws 100–102 are judged,
            // then 103 stops the loop and adds 2 to notYetHeld.
            if (draw > latestHeld) {
                summary.notYetHeld += drawsCovered - i;
                break;
            }
            // Draws past drawCount or absent from the table are counted the same way, with the
            // rest of the card's draws counted as not in the history.
            if (draw > drawCount || !draws.has(static_cast<int>(draw))) {
                summary.notInHistory += drawsCovered - i;
                break;
            }
            const DrawRecord& record = draws[static_cast<int>(draw)];
            SixNumbers main;
            for (int j = 0; j < 6; ++j)
                main[j] = record.field(3 + j).trimmed();
            const QString bonus = record.field(9).trimmed();
            int best = NotChecked;
            for (int k = 1; k <= CardLineCount; ++k) {
                const CardLine line = card.line(k);
                if (!line.complete())
                    break;
                SixNumbers chosen;
                for (int j = 0; j < 6; ++j)
                    chosen[j] = QString::number(line.numbers[j]);
                const int rank = checkLine(chosen, main, bonus).rank;
                // Every judged line is counted, including lines of continuous cards whose rank is
                // not the draw's best.
                ++summary.lines[rank];
                if (continuous)
                    best = best == NotChecked ? rank : std::min(best, rank);
                else
                    codes[k - 1] = rank;
                judged = true;
            }
            if (continuous && best != NotChecked)
                codes[i] = best;
        }
        // A card with no line judged, for example because its first draw is not held yet, keeps
        // its old result and does not count toward summary.cards.
        if (!judged)
            continue;
        ++summary.cards;
        // The result is reset before it is filled, so any field not written below goes back to its
        // default.
        result = CardResult{};
        result.field(CardResult::Number) = c;
        result.field(CardResult::Checked) = 1;
        result.field(CardResult::PType) = 1;
        for (int s = 0; s < ResultSlotCount; ++s)
            result.field(CardResult::FirstCode + s) = codes[s];
        const CardMoney money = cardMoney(card, result, prizes);
        // cardMoney prices the freshly written result; amounts not yet published are only counted
        // in unknown.
        summary.won = plusClamped(summary.won, money.total);
        summary.unknown += money.unknown;
    }
    return summary;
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
