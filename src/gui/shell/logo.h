#pragma once

#include <QByteArray>
#include <QImage>

namespace kazuna {

// The program's mark: six coloured lottery balls in a ring on a dark-blue tile. Drawn in code so
// the window icon, the splash picture and the installed icon file are one drawing.
QImage kazunaLogo(int size);
// The same drawing as an SVG document, for the scalable icon.
QByteArray kazunaLogoSvg();

} // namespace kazuna
