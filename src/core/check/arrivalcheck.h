#pragma once

#include "core/check/cardcheck.h"
#include "core/draws/prizetable.h"
#include "core/purchases/cardstore.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace kazuna {

// One winning line in a draw that just came in.
struct ArrivedWin {
    int draw = 0;
    int card = 0; // position in the purchase history
    QString cardKey;
    int line = 1; // 1..5 for A..E
    int rank = 1;
    qint64 units = 1;
    std::optional<qint64> yen; // the line's prize (per winner × units); nothing until known
};

// What checking the cards against newly arrived draws found.
struct ArrivalCheck {
    int first = 0;
    int last = 0;
    // Wins not told before, by draw, card and line.
    std::vector<ArrivedWin> wins;
    int linesChecked = 0; // lines judged against the arrived draws
    int linesLost = 0;    // of those, lines with no prize
    int toldBefore = 0;   // winning lines of cards and draws already told
    qint64 total = 0;     // yen over the new wins whose prize is known
    int unknown = 0;      // new wins whose prize is not out yet
    // The new result slots of every card judged, to store as the check of every card does.
    std::vector<std::pair<int, std::array<qint64, ResultSlotCount>>> results;

    bool anyNew() const { return !wins.empty(); }
    // The (draw, card key) pairs of the new wins, once each.
    std::vector<std::pair<int, QString>> toldPairs() const;
};

// Checks every card covering one of the draws first..last against `draws` with the winning
// check's own rules (all of its draws, as the check of every card does) and reports the winning
// lines in first..last that `told` does not hold yet. `keys` are the cards' keys (cardKeys).
ArrivalCheck checkArrivedDraws(const CardStore& cards, const std::vector<QString>& keys,
                               const PreparedDraws& draws, const PrizeTable& prizes, int first,
                               int last, const WinRecords& told);

// "A".."E"
QString lineLetter(int line);
// "第2131回 カード1 A 3等 609,500円": one new win, as the command-line job prints it. "未発表" for
// a prize not out yet; a card of several units shows the per-winner prize too.
QString arrivedWinText(const ArrivedWin& win);
// The summary the window shows: per draw its wins, the total and the lines that did not win; a
// single line when nothing new won.
QString arrivalSummaryText(const ArrivalCheck& check);
// One line when nothing new won: 「第2131回：新しい当選はありません（照合 12組）」.
QString nothingNewText(const ArrivalCheck& check);

// The command-line job's lines: one per new win and the total, or the one line of nothingNewText;
// none when no card covers the draws.
QStringList arrivalLines(const ArrivalCheck& check);

// The desktop notice of new wins: its title and body name the best win and the total.
struct WinNotice {
    QString title;
    QString body;
};
WinNotice winNotice(const ArrivalCheck& check);

} // namespace kazuna
