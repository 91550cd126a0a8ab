#pragma once

#include <QtGlobal>

namespace kazuna {

// The facts of the game and of the program's files, each under one name.

// Six main numbers (and a bonus) are drawn from 1..43; a card line chooses six of them.
inline constexpr int HighestNumber = 43;
inline constexpr int MainNumberCount = 6;
// The numbers of a draw: the six main numbers and the bonus.
inline constexpr int DrawnNumberCount = MainNumberCount + 1;

// Draw numbers and indexes are 16-bit: the draw file holds at most this many draws.
inline constexpr int MaxDraws = 32767;
// Card numbers are 16-bit too; the spare record the card window assembles needs the last one.
inline constexpr int MaxCards = MaxDraws - 1;

// The price of one line for one draw, in yen.
inline constexpr qint64 LinePrice = 200;

} // namespace kazuna
