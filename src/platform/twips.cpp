/*
 * Converts twips to pixels for each axis by scaling with the primary screen's logical DPI and
 * rounding to the nearest pixel.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace kazuna {

namespace {
double dpi(bool horizontal) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    // With no primary screen, 96 DPI is used, so 1440 twips become 96 pixels.
    return 96.0;
}
} // namespace

int twipsToPixelsX(int t) {
    return static_cast<int>(std::lround(t * dpi(true) / 1440.0));
}
int twipsToPixelsY(int t) {
    return static_cast<int>(std::lround(t * dpi(false) / 1440.0));
}

} // namespace kazuna
