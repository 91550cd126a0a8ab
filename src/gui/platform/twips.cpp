/*
 * Converts twips to pixels at the primary screen's logical resolution, read again on every call,
 * and places widgets with positions and sizes given in twips.
 */
#include "gui/platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kazuna {

namespace {
double dpi(bool horizontal) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    // Without a primary screen the conversion uses 96 dots per inch, so 1440 twips become 96
    // pixels.
    return 96.0;
}
} // namespace

int twipsToPixelsX(int t) {
    // The result is rounded to the nearest pixel: at 96 dpi, 100 twips is 6.67 pixels and becomes
    // 7.
    return static_cast<int>(std::lround(t * dpi(true) / 1440.0));
}
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                   twipsToPixelsY(height));
}

int twipsToPixelsY(int t) {
    return static_cast<int>(std::lround(t * dpi(false) / 1440.0));
}

} // namespace kazuna
