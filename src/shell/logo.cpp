/*
 * Paints the square program icon at any size: a rounded tile with a vertical gradient, six shaded
 * balls spaced evenly on a ring, and a smaller pale ball in the centre. All lengths are fractions
 * of the side, so the picture only scales and never changes shape.
 */
#include "logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace kazuna {

QImage kazunaLogo(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Transparent first, so the corners cut off by the rounded tile stay see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double s = size;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.02 * s, 0.02 * s, 0.96 * s, 0.96 * s), 0.18 * s, 0.18 * s);
    QLinearGradient back(0, 0, 0, s);
    back.setColorAt(0, QColor(0x24, 0x4C, 0x9A));
    back.setColorAt(1, QColor(0x12, 0x24, 0x58));
    p.fillPath(tile, back);

    const QColor colors[] = {QColor(0xE8, 0x3A, 0x3A), QColor(0xF5, 0xA6, 0x23),
                             QColor(0xF2, 0xD8, 0x2E), QColor(0x3C, 0xB0, 0x4A),
                             QColor(0x2E, 0x86, 0xDE), QColor(0xA0, 0x4E, 0xC8)};
    const QPointF centre(s / 2, s / 2);
    const double ring = 0.29 * s;
    const double radius = 0.135 * s;
    for (int i = 0; i < 6; ++i) {
        // Starts straight above the centre, since y grows downward, and steps 60°. Adjacent
        // centres then lie 0.29·s apart, which is more than two ball radii (0.27·s).
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 3;
        const QPointF c = centre + QPointF(ring * std::cos(angle), ring * std::sin(angle));
        // The gradient centre is shifted up and left of the ball, which puts a highlight there and
        // darkens the far edge.
        QRadialGradient g(c - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
        g.setColorAt(0, colors[i].lighter(175));
        g.setColorAt(0.45, colors[i]);
        g.setColorAt(1, colors[i].darker(140));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, radius, radius);
    }
    // The bonus ball in the middle, white.
    QRadialGradient w(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.2);
    w.setColorAt(0, Qt::white);
    w.setColorAt(1, QColor(0xC8, 0xCC, 0xD8));
    p.setBrush(w);
    // A radius of 0.108·s leaves a gap of 0.047·s to each ring ball (0.29 − 0.135 − 0.108).
    p.drawEllipse(centre, radius * 0.8, radius * 0.8);
    return image;
}

} // namespace kazuna
