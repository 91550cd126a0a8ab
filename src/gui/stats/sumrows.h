#pragma once

#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace kazuna {

// The pieces the two appearance-count pages share: one chart row is a number label, a yellow
// full-scale box, a blue bar over its left end and a count caption to the right.
namespace sumrows {

inline constexpr int WindowWidth = 6930;
inline constexpr int WindowHeight = 6360;
inline constexpr int BoxLeft = 720;
inline constexpr int BoxWidth = 4935;
inline constexpr int BoxHeight = 135;
inline constexpr int CaptionLeft = 5880;
// Up to the window's edge: a history of thousands of draws gives captions like 339/2130回.
inline constexpr int CaptionWidth = WindowWidth - CaptionLeft;
// The labels stand this much higher than their box, so their text lines up with the thin box.
inline constexpr int LabelRaise = 35;

struct Row {
    QLabel* label;
    QFrame* box;
    QFrame* bar;
    QLabel* caption;
};

// Builds one row with its box at `top` (twips); the controls are named Name(index).
Row makeRow(QWidget* parent, int index, int top, const QString& labelText);

// Sets the bar to its share of the box and the caption to count/draws回.
void drawRow(const Row& row, int count, int maxData, double factor, int drawsCovered);

void placeTwips(QWidget* w, int left, int top, int width, int height);

} // namespace sumrows
} // namespace kazuna
