#include "core/check/prizemoney.h"

#include "core/check/prizerank.h"

namespace kazuna {

std::optional<qint64> prizePerWinner(const PrizeTable& prizes, qint64 draw, int rank) {
    if (rank < 1 || rank > 5 || !prizes.has(draw))
        return std::nullopt;
    // Fields 4, 6, … 12 hold the prize per winner of ranks 1..5.
    const qint64 yen = prizes.amountAt(draw, 2 + 2 * rank);
    if (yen <= 0)
        return std::nullopt;
    return yen;
}

QString yenText(qint64 yen) {
    return groupedNumber(yen) + QStringLiteral("円");
}

QString prizeMoneyLine(std::optional<qint64> yen) {
    return QStringLiteral("当選金額：") + (yen ? yenText(*yen) : QStringLiteral("未発表"));
}

QString messageWithPrize(int rank, std::optional<qint64> yen) {
    const QString message = rankMessage(rank).text;
    if (rank < 1 || rank > 5)
        return message;
    // The prize line starts where the message's text starts, under the "◆".
    qsizetype indent = 0;
    while (indent < message.size() && message.at(indent) == QLatin1Char(' '))
        ++indent;
    return message + QLatin1Char('\n') + QString(indent, QLatin1Char(' ')) + prizeMoneyLine(yen);
}

} // namespace kazuna
