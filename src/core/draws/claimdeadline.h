#pragma once

#include <QDate>
#include <QString>

namespace kazuna {

// A prize can be collected for one year from the day after its draw. The last day is moved out
// of the banks' year-end holidays (12/31 to 1/3) to 1/4, or to the weekday after it when 1/4 is
// a Saturday or Sunday. An invalid draw date gives an invalid deadline.
QDate claimDeadline(QDate drawDate);
// The deadline of draw `number` on the draw calendar.
QDate claimDeadlineOfDraw(int number);

// The rule as the player reads it next to the date.
QString claimRuleText();

// How a deadline stands on `today`.
enum class DeadlineState { Open, Near, Expired };
// Near: 30 days or fewer are left (the day itself counts as left).
inline constexpr int DeadlineWarningDays = 30;
DeadlineState deadlineState(QDate deadline, QDate today);

// "2027/08/24", or 「期限切れ」 once it has passed.
QString deadlineText(QDate deadline, QDate today);

} // namespace kazuna
