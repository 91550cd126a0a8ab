/*
 * Draws the program mark in two forms from one set of proportions: a raster image of any square
 * size and an SVG document of 256 units. Both paint a rounded, vertically shaded tile, then one
 * shaded ball per main number on a ring, then a smaller white ball in the middle. The painting
 * order puts later shapes on top. ballCentre and ballColor serve both forms, so a change to the
 * layout or colours shows in each.
 */
#include "gui/shell/logo.h"

#include "core/common/loto6.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace kazuna {

namespace {
// One drawing for both forms: fractions of the tile's side.
constexpr double TileInset = 0.02;
// Inset plus side is 0.98, which leaves a margin of 0.02 on every side of the tile.
constexpr double TileSide = 0.96;
constexpr double TileCorner = 0.18;
// With BallRadius 0.135 the balls reach from 0.075 to 0.925, inside the tile. Neighbouring centres
// are 0.29 apart against a diameter of 0.27, so a gap of 0.02 remains.
constexpr double Ring = 0.29;
constexpr double BallRadius = 0.135;
// The result is 0.108. The ring's inner edge lies 0.29 - 0.135 = 0.155 from the centre, so the
// bonus ball touches no other ball.
constexpr double BonusRadius = BallRadius * 0.8;
const QColor TileTop(0x24, 0x4C, 0x9A);
const QColor TileBottom(0x12, 0x24, 0x58);
const QColor BonusEdge(0xC8, 0xCC, 0xD8);

QColor ballColor(int i) {
    static const QColor colors[] = {QColor(0xE8, 0x3A, 0x3A), QColor(0xF5, 0xA6, 0x23),
                                    QColor(0xF2, 0xD8, 0x2E), QColor(0x3C, 0xB0, 0x4A),
                                    QColor(0x2E, 0x86, 0xDE), QColor(0xA0, 0x4E, 0xC8)};
    return colors[i];
}

// The centre of ball i (0 at the top, clockwise) on a tile of side 1.
QPointF ballCentre(int i) {
    // The angle steps by 60 degrees from straight up. Qt's y axis points down, so growing angles
    // run clockwise: ball 0 sits at (0.5, 0.21) and ball 1 at about (0.751, 0.355).
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 3;
    return QPointF(0.5 + Ring * std::cos(angle), 0.5 + Ring * std::sin(angle));
}
} // namespace

QImage kazunaLogo(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Starting transparent keeps the corners outside the rounded tile see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double s = size;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(TileInset * s, TileInset * s, TileSide * s, TileSide * s),
                        TileCorner * s, TileCorner * s);
    QLinearGradient back(0, 0, 0, s);
    back.setColorAt(0, TileTop);
    back.setColorAt(1, TileBottom);
    p.fillPath(tile, back);

    const double radius = BallRadius * s;
    for (int i = 0; i < MainNumberCount; ++i) {
        const QPointF c = ballCentre(i) * s;
        // The gradient centre moves up and left by 0.35 radius and reaches 1.3 radii. The light
        // spot therefore sits upper left and the darkest stop falls past the lower right edge.
        QRadialGradient g(c - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
        g.setColorAt(0, ballColor(i).lighter(175));
        g.setColorAt(0.45, ballColor(i));
        g.setColorAt(1, ballColor(i).darker(140));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, radius, radius);
    }
    // The bonus ball in the middle, white.
    const QPointF centre(s / 2, s / 2);
    QRadialGradient w(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.2);
    w.setColorAt(0, Qt::white);
    w.setColorAt(1, BonusEdge);
    p.setBrush(w);
    p.drawEllipse(centre, BonusRadius * s, BonusRadius * s);
    return image;
}

QByteArray kazunaLogoSvg() {
    constexpr double S = 256; // the drawing's own units; the file scales to any size
    // Two decimals: TileInset*256 is written as 5.12 and TileCorner*256 as 46.08.
    const auto num = [](double v) { return QByteArray::number(v, 'f', 2); };
    const auto hex = [](const QColor& c) { return c.name().toLatin1(); };
    QByteArray defs = "<linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                      "<stop offset=\"0\" stop-color=\"" +
                      hex(TileTop) + "\"/><stop offset=\"1\" stop-color=\"" + hex(TileBottom) +
                      "\"/></linearGradient>";
    QByteArray balls;
    const double r = BallRadius * S;
    for (int i = 0; i < MainNumberCount; ++i) {
        const QPointF c = ballCentre(i) * S;
        const QByteArray id = "ball" + QByteArray::number(i);
        // userSpaceOnUse puts cx, cy and r in the 256-unit drawing coordinates. They then match
        // the raster gradient's offsets and stops at size 256.
        defs += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" +
                num(c.x() - r * 0.35) + "\" cy=\"" + num(c.y() - r * 0.35) + "\" r=\"" +
                num(r * 1.3) + "\"><stop offset=\"0\" stop-color=\"" +
                hex(ballColor(i).lighter(175)) + "\"/><stop offset=\"0.45\" stop-color=\"" +
                hex(ballColor(i)) + "\"/><stop offset=\"1\" stop-color=\"" +
                hex(ballColor(i).darker(140)) + "\"/></radialGradient>";
        balls += "<circle cx=\"" + num(c.x()) + "\" cy=\"" + num(c.y()) + "\" r=\"" + num(r) +
                 "\" fill=\"url(#" + id + ")\"/>";
    }
    defs += "<radialGradient id=\"bonus\" gradientUnits=\"userSpaceOnUse\" cx=\"" +
            num(S / 2 - r * 0.3) + "\" cy=\"" + num(S / 2 - r * 0.3) + "\" r=\"" + num(r * 1.2) +
            "\"><stop offset=\"0\" stop-color=\"#ffffff\"/><stop offset=\"1\" stop-color=\"" +
            hex(BonusEdge) + "\"/></radialGradient>";
    // Only rx is given; SVG uses the same value for ry, as the raster's equal corner radii do.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\"><defs>" +
           defs + "</defs><rect x=\"" + num(TileInset * S) + "\" y=\"" + num(TileInset * S) +
           "\" width=\"" + num(TileSide * S) + "\" height=\"" + num(TileSide * S) + "\" rx=\"" +
           num(TileCorner * S) + "\" fill=\"url(#tile)\"/>" + balls + "<circle cx=\"" + num(S / 2) +
           "\" cy=\"" + num(S / 2) + "\" r=\"" + num(BonusRadius * S) +
           "\" fill=\"url(#bonus)\"/></svg>\n";
}

} // namespace kazuna
