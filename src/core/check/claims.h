#pragma once

#include "core/check/cardmoney.h"
#include "core/purchases/cardstore.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace kazuna {

// A card's win in one draw, from its stored results: the unit a prize is collected in, since
// one ticket is cashed for all of its winning lines of a draw at once.
struct CardWin {
    int card = 0; // position in the purchase history
    QString cardKey;
    int draw = 0;
    int bestRank = 1;
    std::optional<qint64> yen; // over its winning lines; nothing while any prize is unknown
    QDate deadline;
    QDate claimed; // invalid while not collected

    bool operator==(const CardWin&) const = default;
};

// Every win of every checked card, by card then draw.
std::vector<CardWin> storedWins(const CardStore& cards, const std::vector<QString>& keys,
                                const MoneyBasis& basis);
// Follows the removal of card `card` from the store `wins` were worked out from (`store` and
// `keys` as they are after it): its wins go, the later cards move up one place, and a card whose
// key changed with it (identical cards are numbered anew) has its wins worked out again.
void dropCardWins(std::vector<CardWin>& wins, int card, const CardStore& store,
                  const std::vector<QString>& keys, const MoneyBasis& basis);
// The wins of stored card c (key: its key), by draw, added to `wins`.
void appendCardWins(std::vector<CardWin>& wins, const CardStore& cards, int c, const QString& key,
                    const MoneyBasis& basis);

// What is still to be collected on `today`.
struct ClaimTotals {
    qint64 unclaimed = 0;   // yen of wins not collected whose deadline has not passed
    int unclaimedCount = 0; // those wins, their prize known or not
    QDate nearest;          // the earliest deadline among them
    int expired = 0;        // wins not collected whose deadline has passed
};
ClaimTotals claimTotals(const std::vector<CardWin>& wins, QDate today);

// The main window's line: 「未換金の当選：10,001,000円（2件）　支払期限 2027/09/24」, with
// 「期限切れ 1件」 for wins whose deadline passed; empty when there is nothing to collect.
QString claimTotalsText(const ClaimTotals& totals);

} // namespace kazuna
