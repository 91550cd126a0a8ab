#pragma once

namespace kazuna {

// Sizes of the windows are given in twips (1440 to the inch); these convert them to pixels at
// the screen's logical resolution.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
inline int twips(int t) {
    return twipsToPixelsX(t);
}

} // namespace kazuna
