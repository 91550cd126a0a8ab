#include "core/draws/claimdeadline.h"

#include "core/draws/drawcalendar.h"

namespace kazuna {

QDate claimDeadline(QDate drawDate) {
    if (!drawDate.isValid())
        return {};
    // From the day after the draw for one year: the last day is the draw's date a year on (a
    // draw on 2/29 ends on 2/28, since the period starts on 3/1).
    QDate last = drawDate.addYears(1);
    const bool yearEnd =
        (last.month() == 12 && last.day() == 31) || (last.month() == 1 && last.day() <= 3);
    if (!yearEnd)
        return last;
    const int year = last.month() == 12 ? last.year() + 1 : last.year();
    last = QDate(year, 1, 4);
    while (last.dayOfWeek() >= 6)
        last = last.addDays(1);
    return last;
}

QDate claimDeadlineOfDraw(int number) {
    return claimDeadline(DrawCalendar::dateOf(number));
}

QString claimRuleText() {
    return QStringLiteral("支払期間は抽せん日の翌日から1年間（期限が12/31～1/3にあたるときは1/4、"
                          "1/4が土日のときはその次の平日まで）");
}

DeadlineState deadlineState(QDate deadline, QDate today) {
    if (!deadline.isValid() || !today.isValid())
        return DeadlineState::Open;
    const qint64 left = today.daysTo(deadline);
    if (left < 0)
        return DeadlineState::Expired;
    return left < DeadlineWarningDays ? DeadlineState::Near : DeadlineState::Open;
}

QString deadlineText(QDate deadline, QDate today) {
    if (!deadline.isValid())
        return {};
    if (deadlineState(deadline, today) == DeadlineState::Expired)
        return QStringLiteral("期限切れ");
    return deadline.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace kazuna
