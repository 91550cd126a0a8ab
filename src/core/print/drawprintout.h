#pragma once

#include "core/common/loto6.h"
#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"
#include "core/print/printout.h"
#include "core/settings/makercontact.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kazuna {

// One row of the draw results window's five-row list, as its labels show it.
struct ShownDraw {
    QString draw;
    std::array<QString, MainNumberCount> mains;
    QString bonus;
};

// What the draw results printout reads.
struct DrawPrintSource {
    const DrawTable& table;
    int recordCount = 0; // stored draws
    // The five-row list, oldest row first.
    std::array<ShownDraw, 5> shown;
    // The prize amounts, for the prize lines; none leaves them out.
    const PrizeTable* prizes = nullptr;
};

// The draw history printout: heading, one line per draw (with the prize lines of the draw when
// the target asks for them) and the closing notice.
Printout drawPrintout(const DrawPrintSource& source, const PrintChoice& choice, PrintForm form,
                      const MakerContact& contact);

// Blanks between "第" and draw `draw` so that the draw numbers up to `last` line up, a digit
// being as wide as two blanks.
int drawNumberPadding(qint64 draw, qint64 last);

// The line of draw `draw`: number, six main numbers and bonus by the two-digit rule.
QString drawLine(const DrawRecord& record, qint64 draw, qint64 last, int margin);

// The three prize lines of a draw; none when the prize amounts hold no record for it.
QStringList prizeLines(const PrizeTable& prizes, qint64 draw, int margin, PrintForm form);

} // namespace kazuna
