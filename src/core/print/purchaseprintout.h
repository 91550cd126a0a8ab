#pragma once

#include "core/check/cardmoney.h"
#include "core/draws/prizetable.h"
#include "core/print/printout.h"
#include "core/purchases/cardstore.h"
#include "core/settings/makercontact.h"

#include <QString>

namespace kazuna {

// The purchase history printout: per card its number, date, draws, units and amount, then its
// lines of numbers, with the stored check results when the target asks for them, and a closing
// block with the program's name and version. `shownCard` is the card the purchase window shows.
// With the results, a card that won gets a line with the yen it won, priced from `money`.
Printout purchasePrintout(const CardStore& store, int shownCard, const PrintChoice& choice,
                          const MakerContact& contact, const MoneyBasis* money = nullptr);

// "当選金額： ￥1,101,800.-", with "＋未発表" when a winning result's prize is not out yet, or
// "当選金額： 未発表" when none is; empty for a card that won nothing.
QString wonLine(const PurchaseCard& card, const CardResult& result, const MoneyBasis& basis);

// How the printout names a stored check result.
QString resultText(qint64 code);

// "第 97回", or for a continuous purchase over several draws "第 97回 ～ 第 100回".
QString drawRangeText(const PurchaseCard& card);

} // namespace kazuna
