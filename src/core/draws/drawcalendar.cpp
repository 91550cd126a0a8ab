#include "core/draws/drawcalendar.h"

#include <algorithm>
#include <vector>

namespace kazuna {

namespace {

// The schedule and its exceptions, all in one place.
// Draws were held on Thursdays from draw 1, and on Mondays and Thursdays from 2011-04-04
// (draw 543). No draw is held over the New Year holidays (31 December to 3 January), and the
// Monday after the 2019/2020 holidays had none either.
struct SchedulePeriod {
    QDate from;
    bool monday;
    bool thursday;
};
const SchedulePeriod Schedule[] = {
    {QDate(2000, 10, 5), false, true},
    {QDate(2011, 4, 4), true, true},
};
const QDate NoDrawDates[] = {QDate(2020, 1, 6)};

// Far enough for any date a user can type; keeps the cache bounded.
const QDate LastDate(9999, 12, 1);
constexpr int FarthestDrawNumber = 1000000;

bool isNewYearHoliday(QDate d) {
    return (d.month() == 12 && d.day() == 31) || (d.month() == 1 && d.day() <= 3);
}

// Draw dates, index 0 = draw 1, extended on demand.
std::vector<QDate>& drawDates() {
    static std::vector<QDate> dates;
    return dates;
}

void extendTo(QDate until) {
    auto& dates = drawDates();
    QDate d = dates.empty() ? DrawCalendar::firstDrawDate() : dates.back().addDays(1);
    for (; d <= until; d = d.addDays(1))
        if (DrawCalendar::isDrawDay(d))
            dates.push_back(d);
}

void extendToCount(int count) {
    auto& dates = drawDates();
    QDate d = dates.empty() ? DrawCalendar::firstDrawDate() : dates.back().addDays(1);
    for (; static_cast<int>(dates.size()) < count; d = d.addDays(1))
        if (DrawCalendar::isDrawDay(d))
            dates.push_back(d);
}

} // namespace

bool DrawCalendar::isDrawDay(QDate date) {
    if (!date.isValid() || date < firstDrawDate() || isNewYearHoliday(date))
        return false;
    if (std::find(std::begin(NoDrawDates), std::end(NoDrawDates), date) != std::end(NoDrawDates))
        return false;
    const SchedulePeriod* period = nullptr;
    for (const SchedulePeriod& p : Schedule)
        if (date >= p.from)
            period = &p;
    const int wd = date.dayOfWeek(); // Monday = 1 … Sunday = 7
    return (wd == Qt::Monday && period->monday) || (wd == Qt::Thursday && period->thursday);
}

DrawDay DrawCalendar::nextOnOrAfter(QDate date) {
    if (!date.isValid() || date <= firstDrawDate())
        return {1, firstDrawDate()};
    if (date > LastDate)
        date = LastDate;
    // A draw is never more than two weeks away, holidays included.
    extendTo(date.addDays(14));
    const auto& dates = drawDates();
    const auto it = std::lower_bound(dates.begin(), dates.end(), date);
    return {static_cast<int>(it - dates.begin()) + 1, *it};
}

QDate DrawCalendar::dateOf(int number) {
    if (number < 1)
        return number == 0 ? firstDrawDate().addDays(-7) : QDate();
    if (number > FarthestDrawNumber)
        return {};
    extendToCount(number);
    return drawDates()[number - 1];
}

DrawDay DrawCalendar::previous(const DrawDay& day) {
    const int n = std::max(0, day.number - 1);
    return {n, dateOf(n)};
}

QString DrawCalendar::weekdayName(QDate date) {
    static const QString Names[] = {
        QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"), QStringLiteral("木"),
        QStringLiteral("金"), QStringLiteral("土"), QStringLiteral("日"),
    };
    return date.isValid() ? Names[date.dayOfWeek() - 1] : QString();
}

QString DrawCalendar::dateText(int number) {
    const QDate date = number >= 1 ? dateOf(number) : QDate();
    if (!date.isValid())
        return {};
    return date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('(') + weekdayName(date) +
           QLatin1Char(')');
}

int DrawCalendar::drawOnSale(QDate today, int drawsHeld) {
    return std::max(nextOnOrAfter(today).number, drawsHeld + 1);
}

QString DrawCalendar::calendarText(QDate today) {
    const DrawDay next = nextOnOrAfter(today);
    const QString day = QString::number(next.date.month()) + QStringLiteral("月") +
                        QString::number(next.date.day()) + QStringLiteral("日(") +
                        weekdayName(next.date) + QStringLiteral(")");
    if (next.date == today)
        return QStringLiteral(" 今日、") + day + QStringLiteral("は第") +
               QString::number(next.number) + QStringLiteral("回抽選日です");
    return QStringLiteral(" 次回（第") + QString::number(next.number) +
           QStringLiteral("回）抽選日は、") + day + QStringLiteral("です");
}

} // namespace kazuna
