/*
 * Builds and updates the rows of the appearance-count charts: a label, a yellow full-scale box, a
 * blue bar and a caption. Each is placed in twips converted to pixels. makeRow creates a row with
 * its bar hidden and zero wide; drawRow later sizes the bar against the box's pixel width and
 * writes the caption, so the box geometry set by makeRow is what drawRow reads.
 */
#include "gui/stats/sumrows.h"

#include "core/stats/chartrules.h"
#include "gui/platform/twips.h"

#include <QFrame>
#include <QLabel>

#include <cmath>

namespace kazuna::sumrows {

namespace {
// The label's right edge meets BoxLeft, so it sits directly left of the box.
constexpr int LabelWidth = 600;
constexpr int LabelHeight = 210;

QFrame* makeShape(QWidget* parent, const QString& name, const QColor& fill) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    // Auto-fill paints the Window colour set below, which is what makes the frame a solid shape.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, fill);
    f->setPalette(p);
    // A drawn shape, not a control: a double click on it is a double click on the window.
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    return f;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}
} // namespace

// Each value is converted on its own, so left, top, width and height are all given in twips.
void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                   twipsToPixelsY(height));
}

Row makeRow(QWidget* parent, int index, int top, const QString& labelText) {
    // For index 3 the controls are named Label1(3), ShapeBox(3), ShapeScale(3) and Label2(3).
    const QString suffix = QStringLiteral("(%1)").arg(index);
    Row row;
    row.label = makeLabel(parent, QStringLiteral("Label1") + suffix, labelText);
    row.box = makeShape(parent, QStringLiteral("ShapeBox") + suffix, QColor(0xFF, 0xFF, 0x00));
    row.bar = makeShape(parent, QStringLiteral("ShapeScale") + suffix, QColor(0x00, 0x00, 0xFF));
    row.caption = makeLabel(parent, QStringLiteral("Label2") + suffix, QString());
    placeTwips(row.label, BoxLeft - LabelWidth, top - LabelRaise, LabelWidth, LabelHeight);
    placeTwips(row.box, BoxLeft, top, BoxWidth, BoxHeight);
    // The bar is zero wide and hidden until drawRow gives it a count.
    placeTwips(row.bar, BoxLeft, top, 0, BoxHeight);
    placeTwips(row.caption, CaptionLeft, top - LabelRaise, CaptionWidth, LabelHeight);
    row.bar->hide();
    return row;
}

void drawRow(const Row& row, int count, int maxData, double factor, int drawsCovered) {
    // The bar is scaled on the box's own pixels, so 91 % of the box is 91 % on any screen.
    const int width =
        static_cast<int>(std::lround(barWidth(count, row.box->width(), maxData, factor)));
    row.bar->setGeometry(row.box->x(), row.box->y(), width, row.box->height());
    // A width that rounds to zero hides the bar entirely.
    row.bar->setVisible(width > 0);
    // For example, a count of 339 over 2130 draws reads "339/2130回".
    row.caption->setText(QStringLiteral("%1/%2回").arg(count).arg(drawsCovered));
}

} // namespace kazuna::sumrows
