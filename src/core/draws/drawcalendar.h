#pragma once

#include "core/common/loto6.h"

#include <QDate>
#include <QString>

#include <algorithm>

namespace kazuna {

struct DrawDay {
    int number = 0; // 0 is the (never held) draw before draw 1
    QDate date;
};

// The real Loto 6 draw schedule: from a date to the draw held on or after it, and from a draw
// number to its date.
class DrawCalendar {
public:
    static bool isDrawDay(QDate date);
    // The first draw on or after `date` (draw 1 for any date before 2000-10-05).
    static DrawDay nextOnOrAfter(QDate date);
    // The date of draw `number` (>= 1); an invalid date for numbers below 1.
    static QDate dateOf(int number);
    // The draw before `day`; for draw 1 this is draw 0, a week before draw 1.
    static DrawDay previous(const DrawDay& day);
    // The latest draw whose results can be known on `today`: the one before the next draw on or
    // after today (a draw of today is not in yet).
    static DrawDay latestHeld(QDate today) { return previous(nextOnOrAfter(today)); }
    // The latest held draw a card is checked up to: draw numbers stop at MaxDraws.
    static int latestCheckable(QDate today) { return std::min(latestHeld(today).number, MaxDraws); }

    // The draw a ticket bought on `today` is for: the next draw on or after today, or the one
    // after the last draw the history holds when that is later (today's draw is already in).
    static int drawOnSale(QDate today, int drawsHeld);

    // The main window's one-line calendar for `today`: " 今日、8月22日(木)は第98回抽選日です" on a
    // draw day, otherwise " 次回（第99回）抽選日は、8月29日(木)です".
    static QString calendarText(QDate today);
    // "日".."土"
    static QString weekdayName(QDate date);
    // The date of draw `number` as a player reads it, "2002/08/22(木)"; empty for a number the
    // calendar has no date for.
    static QString dateText(int number);

    static QDate firstDrawDate() { return QDate(2000, 10, 5); }
};

} // namespace kazuna
