#include "core/check/prizemoney.h"

#include "core/check/prizerank.h"

namespace kazuna {

PrizeAmount prizeAmount(const PrizeTable& prizes, qint64 draw, int rank) {
    PrizeAmount prize;
    if (rank < 1 || rank > 5 || !prizes.has(draw))
        return prize;
    // Fields 3, 5, … 11 hold the winners of ranks 1..5, the field after each the prize per
    // winner. A rank nobody won has no prize to wait for.
    if (prizes.amountAt(draw, 1 + 2 * rank) == 0) {
        prize.state = PrizeAmount::State::NoWinner;
        return prize;
    }
    const qint64 yen = prizes.amountAt(draw, 2 + 2 * rank);
    if (yen > 0) {
        prize.state = PrizeAmount::State::Published;
        prize.yen = yen;
    }
    return prize;
}

QString yenText(qint64 yen) {
    return groupedNumber(yen) + QStringLiteral("円");
}

QString prizeAmountText(const PrizeAmount& prize) {
    switch (prize.state) {
    case PrizeAmount::State::Published:
        return yenText(prize.yen);
    case PrizeAmount::State::NoWinner:
        return QStringLiteral("該当なし");
    case PrizeAmount::State::NotPublished:
        break;
    }
    return QStringLiteral("未発表");
}

QString prizeMoneyLine(const PrizeAmount& prize) {
    return QStringLiteral("当選金額：") + prizeAmountText(prize);
}

QString messageWithPrize(int rank, const PrizeAmount& prize) {
    const QString message = rankMessage(rank).text;
    if (rank < 1 || rank > 5)
        return message;
    // The prize line starts where the message's text starts, under the "◆".
    qsizetype indent = 0;
    while (indent < message.size() && message.at(indent) == QLatin1Char(' '))
        ++indent;
    return message + QLatin1Char('\n') + QString(indent, QLatin1Char(' ')) + prizeMoneyLine(prize);
}

} // namespace kazuna
