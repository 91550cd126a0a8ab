#pragma once

class QWidget;

namespace kazuna {

// Sizes of the windows are given in twips (1440 to the inch); these convert them to pixels at
// the screen's logical resolution.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
inline int twips(int t) {
    return twipsToPixelsX(t);
}

// Places a control at a position and size given in twips, inside its parent.
void place(QWidget* w, int left, int top, int width, int height);

} // namespace kazuna
