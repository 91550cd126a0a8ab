/*
 * Shows page 1 of the appearance-count chart: a bold title and one bar row for each of the numbers
 * 1..21, laid out in twips through the sumrows helpers. It computes nothing itself;
 * AppearanceCountsSecondPage calls showCounts with the title, statistics, bar factor and draw
 * count it worked out, and each row is drawn by sumrows::drawRow. A double click on empty space
 * closes both pages through the window registry.
 */
#include "gui/stats/appearancecountswindow.h"

#include "core/common/textrules.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"
#include "gui/stats/sumrows.h"

#include <QLabel>
#include <QMouseEvent>

namespace kazuna {

AppearanceCountsWindow::AppearanceCountsWindow(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("出現回数(1/2)"));

    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    // Mouse events pass through the title to the window, so a double click on it still reaches
    // mouseDoubleClickEvent and closes the chart.
    Label8->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont title = Label8->font();
    title.setBold(true);
    Label8->setFont(title);
    sumrows::placeTwips(Label8, 0, 120, sumrows::WindowWidth, 300);

    for (int i = 0; i < Rows; ++i) {
        const sumrows::Row row =
            sumrows::makeRow(this, i, 600 + 240 * i, twoDigit(i + 1) + QStringLiteral("："));
        Label1[i] = row.label;
        ShapeBox[i] = row.box;
        ShapeScale[i] = row.bar;
        Label2[i] = row.caption;
    }
}

void AppearanceCountsWindow::load() {
    resize(twipsToPixelsX(sumrows::WindowWidth), twipsToPixelsY(sumrows::WindowHeight));
}

void AppearanceCountsWindow::showCounts(const QString& title, const DrawStatistics& counts,
                                        double barFactor, int drawsCovered) {
    Label8->setText(title);
    // Numbers run 1..21 while the arrays are zero-based, so number n sits in element n - 1;
    // counts.appearances is indexed by the number itself.
    for (int n = 1; n <= Rows; ++n) {
        const int e = n - 1;
        sumrows::drawRow(sumrows::Row{Label1[e], ShapeBox[e], ShapeScale[e], Label2[e]},
                         counts.appearances[n], counts.mostAppearances, barFactor, drawsCovered);
    }
}

void AppearanceCountsWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (childAt(event->position().toPoint())) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The two pages are one chart: they close together.
    m_windows.close(forms::AppearanceCounts);
    m_windows.close(forms::AppearanceCountsSecondPage);
}

} // namespace kazuna
