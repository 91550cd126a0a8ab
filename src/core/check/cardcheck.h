#pragma once

#include "core/check/prizerank.h"
#include "core/draws/drawtable.h"
#include "core/purchases/purchasecard.h"

#include <array>
#include <optional>
#include <vector>

namespace kazuna {

// The draws a card was bought for: `count` draws from `first` on.
struct CardDraws {
    int first = 0;
    int count = 1;
    // Draw numbers are 16-bit; a card naming no draw (0, or beyond) cannot be checked.
    bool valid() const { return first >= 1 && first <= MaxDraws; }
    int last() const { return first + count - 1; }
};

// The draws of a card as the purchase window shows it: one draw, or on a continuous card as
// many as its draws list says (a list without a usable choice counts the most, five).
CardDraws cardDraws(const PurchaseCard& card);

// One line judged against one draw.
struct CheckedLine {
    int line = 1;          // 1..5 for A..E
    int rank = NotChecked; // 1..6; NotChecked for a line with a number not chosen
    // The card's five result slots once this line is taken into account.
    std::array<qint64, ResultSlotCount> codes{};
};

struct CheckedDraw {
    int draw = 0;
    std::vector<CheckedLine> lines;
};

struct CardCheck {
    enum class Stop {
        None,        // every draw of the card was judged
        NoDraw,      // the card names no usable draw (nothing was judged)
        MissingDraw, // `missingDraw` is not in the table; the draws before it were judged
    };
    Stop stop = Stop::None;
    int missingDraw = 0;
    std::vector<CheckedDraw> draws;
    // The result slots after the last line judged.
    std::array<qint64, ResultSlotCount> codes{};
};

// Judges a card against the draws 1..drawCount of `draws`, line by line from A; an empty line
// (one with a 0) ends the card. The card is taken as shown, edits not yet registered included;
// a line number below 0 stands for a list without a choice, which makes the line impossible to
// judge. `stored` holds the card's results so far: slots the check does not reach keep them.
//
// The result slots: one per line on a single-draw card; one per draw on a continuous card,
// holding the best rank among its lines for that draw.
CardCheck checkCard(const PurchaseCard& card, const CardResult& stored, const DrawTable& draws,
                    int drawCount);

// A draw's numbers as a chosen number compares with them (see checkCard).
struct DrawNumbers {
    std::array<qint64, MainNumberCount> main{};
    qint64 bonus = -1;
};

// The draws 1..drawCount read once, for checking many cards against them.
class PreparedDraws {
public:
    PreparedDraws(const DrawTable& draws, int drawCount);
    int count() const { return static_cast<int>(m_numbers.size()); }
    const DrawNumbers& numbers(int draw) const { return m_numbers[std::size_t(draw - 1)]; }

private:
    std::vector<DrawNumbers> m_numbers;
};

// The same check against prepared draws.
CardCheck checkCard(const PurchaseCard& card, const CardResult& stored, const PreparedDraws& draws);

// The rank (1..6) of one card line against a draw's numbers; NotChecked when a place of the
// line is empty (0) or holds a list without a choice.
int lineRank(const CardLine& line, const DrawNumbers& draw);

// A draw's numbers as the check compares them.
DrawNumbers drawNumbers(const DrawRecord& record);

// The rank (1..6) of a typed line (the six boxes' texts) against a draw's numbers; NotChecked
// when a box is empty. Each text (blanks around it aside) becomes a number under the leading-zero
// rule ("05" is 5); a text that is not then a plain decimal ("005", "+5", "５") matches no drawn
// number. The ranks are the ones comparing the texts gives (checkLine), computed on numbers.
int typedLineRank(const LineTexts& typed, const DrawNumbers& draw);

} // namespace kazuna
