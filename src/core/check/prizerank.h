#pragma once

#include "core/common/loto6.h"

#include <QString>

#include <array>

namespace kazuna {

// Codes of a line's outcome: 1..5 for the 1st..5th prize, 6 for no prize, 0 for a line that
// has not been examined (the stored default).
inline constexpr int NotChecked = 0;
inline constexpr int NoPrize = 6;

using LineTexts = std::array<QString, MainNumberCount>;

// A chosen number typed or picked as "05" compares as "5", since the draw file never pads.
// Only two-character texts lose their zero: "005" stays as it is and matches nothing.
QString leadingZeroRule(const QString& chosen);

struct LineCheck {
    int matches = 0;    // how many chosen numbers are among the main numbers
    bool bonus = false; // one of the chosen numbers is the bonus number
    int rank = NotChecked;
};

// Judges one line against one draw. Numbers compare as text, the chosen ones after the
// leading-zero rule; the draw's numbers as the file holds them. A line with an empty number
// cannot be judged and keeps the rank NotChecked.
LineCheck checkLine(const LineTexts& chosen, const LineTexts& main, const QString& bonus);
// The rank of a line with `matches` main numbers, `bonus` telling whether it holds the bonus.
int prizeRank(int matches, bool bonus);

// The prize rank code (1..6) of a line, or NotChecked when a chosen number is empty.
inline int PrizeRank(const LineTexts& chosen, const LineTexts& main, const QString& bonus) {
    return checkLine(chosen, main, bonus).rank;
}

// How the winning check announces a rank: its message and the colour of the message.
enum class RankColour { Red, ButtonText };
inline constexpr unsigned RankRedRgb = 0xFF0000;

struct RankMessage {
    QString text;
    RankColour colour = RankColour::ButtonText;
};

// The message for codes 1..6; an empty text for any other code.
RankMessage rankMessage(int code);

} // namespace kazuna
