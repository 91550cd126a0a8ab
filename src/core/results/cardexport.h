#pragma once

#include <QByteArray>
#include <QString>

namespace kazuna {

class DrawHistory;
class PurchaseBook;

struct CardExport {
    QByteArray bytes;
    int cards = 0;
    QString error; // a purchase file that cannot be read completely
};

// The purchase cards with what each line won, as CSV (UTF-8 with a byte order mark, CR LF): one
// row per card and draw (a continuous card has a row for each of its draws) with the card's
// number, purchase date, draw, draws bought, units, lines A..E ("02 08 10 13 27 30") and each
// line's rank in that draw ("1等".."5等", "ハズレ", "未照会"); the card's cost, its winnings as the
// ledger computes them and the number of its wins whose prize is not out yet stand on its first
// row only, so each column adds up to the ledger's totals. Then per line what it won in that draw
// (yen for every unit bought, "未発表", "該当なし"; empty for no win), and for a row with a win its
// claim deadline ("2027/08/24"), whether it was collected ("はい", "いいえ") and the day it was.
// The book is loaded first when nobody has loaded it.
CardExport exportCards(PurchaseBook& book, const DrawHistory& history);

} // namespace kazuna
