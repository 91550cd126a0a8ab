/*
 * Checks the cards against draws that have just come in, and turns what newly won into text for
 * the window, the command-line job and a desktop notice. checkArrivedDraws judges each card
 * covering first..last over all its draws, but reports only lines inside that range, and drops the
 * winning lines of any (draw, card key) pair the told records already hold. Wins are priced per
 * unit, summed with clamping and stable-sorted by draw, so card and line order stay within a draw;
 * the text functions and toldPairs rely on that grouping.
 */
#include "core/check/arrivalcheck.h"

#include "core/check/cardmoney.h"
#include "core/check/prizemoney.h"

#include <algorithm>

namespace kazuna {

namespace {
QString drawRangeText(int first, int last) {
    return first == last ? QStringLiteral("第%1回").arg(first)
                         : QStringLiteral("第%1回～第%2回").arg(first).arg(last);
}

// An empty optional is a prize not out yet.
QString yenOrUnknown(const std::optional<qint64>& yen) {
    return yen ? yenText(*yen) : QStringLiteral("未発表");
}
} // namespace

std::vector<std::pair<int, QString>> ArrivalCheck::toldPairs() const {
    std::vector<std::pair<int, QString>> pairs;
    // Only neighbours are compared, so this relies on wins being grouped by draw and card, as
    // checkArrivedDraws leaves them.
    for (const ArrivedWin& w : wins)
        if (pairs.empty() || pairs.back() != std::pair(w.draw, w.cardKey))
            pairs.emplace_back(w.draw, w.cardKey);
    return pairs;
}

ArrivalCheck checkArrivedDraws(const CardStore& cards, const std::vector<QString>& keys,
                               const PreparedDraws& draws, const PrizeTable& prizes, int first,
                               int last, const WinRecords& told) {
    ArrivalCheck out;
    out.first = first;
    out.last = last;
    for (int c = 1; c <= cards.cardCount(); ++c) {
        const PurchaseCard& card = cards.card(c);
        const CardDraws range = cardDraws(card);
        // Skips cards whose draws miss first..last entirely; a card for 100..104 is still checked
        // when first..last is 104..106.
        if (!range.valid() || range.last() < first || range.first > last)
            continue;
        const CardCheck check = checkCard(card, cards.result(c), draws);
        // Nothing judged means no new result slots to store either.
        if (check.draws.empty())
            continue;
        // Results are kept for every card judged, even without a win in range, since checkCard
        // covers all of the card's draws.
        out.results.emplace_back(c, check.codes);
        // keys is indexed by card number from 1, so it needs more than cardCount entries.
        const QString& key = keys[std::size_t(c)];
        for (const CheckedDraw& d : check.draws) {
            if (d.draw < first || d.draw > last)
                continue;
            // Only a draw the card won in is looked up among the wins told.
            bool won = false;
            for (const CheckedLine& line : d.lines)
                won = won || (line.rank >= 1 && line.rank <= 5);
            // Looked up per draw, not per line: once a (draw, card) pair is told, all its winning
            // lines count as toldBefore.
            const bool toldBefore = won && told.told(d.draw, key);
            for (const CheckedLine& line : d.lines) {
                // NotChecked lines are not counted at all; losing lines count in linesLost even
                // for a pair told before.
                if (line.rank < 1 || line.rank > 6)
                    continue;
                ++out.linesChecked;
                if (line.rank == 6) {
                    ++out.linesLost;
                    continue;
                }
                if (toldBefore) {
                    ++out.toldBefore;
                    continue;
                }
                ArrivedWin win{d.draw, c, key, line.line, line.rank, card.units(), std::nullopt};
                const PrizeAmount prize = prizeAmount(prizes, d.draw, line.rank);
                // An unpublished prize leaves yen empty, so the win goes to unknown instead of the
                // total.
                if (prize.published())
                    win.yen = timesClamped(prize.yen, card.units());
                if (win.yen)
                    out.total = plusClamped(out.total, *win.yen);
                else
                    ++out.unknown;
                out.wins.push_back(win);
            }
        }
    }
    // The stable sort keeps, within a draw, the card and line order of the loops above.
    std::stable_sort(out.wins.begin(), out.wins.end(),
                     [](const ArrivedWin& a, const ArrivedWin& b) { return a.draw < b.draw; });
    return out;
}

QString lineLetter(int line) {
    return line >= 1 && line <= 5 ? QString(QChar(u'A' + (line - 1))) : QString();
}

QString arrivedWinText(const ArrivedWin& w) {
    QString text = QStringLiteral("第%1回 カード%2 %3 %4等 %5")
                       .arg(w.draw)
                       .arg(w.card)
                       .arg(lineLetter(w.line))
                       .arg(w.rank)
                       .arg(yenOrUnknown(w.yen));
    // yen already includes the units, so dividing gives the per-winner prize back: 1,200,000 over
    // 2 units shows 600,000×2口.
    if (w.units > 1 && w.yen)
        text += QStringLiteral("（%1×%2口）").arg(yenText(*w.yen / w.units)).arg(w.units);
    return text;
}

QString nothingNewText(const ArrivalCheck& c) {
    return QStringLiteral("%1：新しい当選はありません（照合 %2組）")
        .arg(drawRangeText(c.first, c.last))
        .arg(c.linesChecked);
}

QString arrivalSummaryText(const ArrivalCheck& c) {
    if (!c.anyNew())
        return nothingNewText(c);
    QString text = QStringLiteral("【%1の当選】\n").arg(drawRangeText(c.first, c.last));
    // No draw is 0, so the first win always opens a heading.
    int draw = 0;
    for (const ArrivedWin& w : c.wins) {
        if (w.draw != draw) {
            draw = w.draw;
            text += QStringLiteral("\n第%1回\n").arg(draw);
        }
        QString line = arrivedWinText(w);
        // Strips the draw prefix arrivedWinText starts with, since the draw already heads its
        // group.
        line.remove(0, QStringLiteral("第%1回 ").arg(w.draw).size());
        text += QStringLiteral("  ") + line + u'\n';
    }
    text += QStringLiteral("\n当選金額の合計：") + yenText(c.total);
    if (c.unknown > 0)
        text += QStringLiteral("（ほかに金額未発表の当選 %1件）").arg(c.unknown);
    text += QStringLiteral("\n当選しなかった組：%1組").arg(c.linesLost);
    return text;
}

QStringList arrivalLines(const ArrivalCheck& c) {
    // No card covers the new draws: nothing to say about them.
    if (!c.anyNew())
        return c.linesChecked > 0 ? QStringList{nothingNewText(c)} : QStringList{};
    QStringList lines;
    for (const ArrivedWin& win : c.wins)
        lines << arrivedWinText(win);
    QString total = QStringLiteral("当選金額の合計：") + yenText(c.total);
    if (c.unknown > 0)
        total += QStringLiteral("（ほかに金額未発表の当選 %1件）").arg(c.unknown);
    return lines << total;
}

WinNotice winNotice(const ArrivalCheck& c) {
    WinNotice notice;
    if (!c.anyNew())
        return notice;
    // The best rank first; among equal ranks the larger prize.
    const ArrivedWin* best = &c.wins.front();
    // value_or(-1) puts an unpublished prize below any known one among equal ranks; full ties keep
    // the earliest win.
    for (const ArrivedWin& w : c.wins)
        if (w.rank < best->rank ||
            (w.rank == best->rank && w.yen.value_or(-1) > best->yen.value_or(-1)))
            best = &w;
    notice.title =
        QStringLiteral("ロト6 第%1回 %2等に当選しました").arg(best->draw).arg(best->rank);
    notice.body = arrivedWinText(*best);
    // The count of other wins includes wins in other draws of the range.
    if (c.wins.size() > 1)
        notice.body += QStringLiteral("\nほか%1件").arg(c.wins.size() - 1);
    notice.body += QStringLiteral("\n当選金額の合計：") + yenText(c.total);
    if (c.unknown > 0)
        notice.body += QStringLiteral("（ほかに金額未発表 %1件）").arg(c.unknown);
    return notice;
}

} // namespace kazuna
