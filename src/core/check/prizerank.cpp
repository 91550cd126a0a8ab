/*
 * Judges a chosen line against a draw by comparing numbers as text. It then maps the match count
 * and bonus to a prize code, which rankMessage turns into the winning check's announcement and
 * colour.
 */
#include "core/check/prizerank.h"

#include <algorithm>

namespace kazuna {

QString leadingZeroRule(const QString& chosen) {
    // "05" becomes "5" and "00" becomes "0"; a single digit or a three-character text passes
    // unchanged.
    if (chosen.size() == 2 && chosen.at(0) == QLatin1Char('0'))
        return chosen.mid(1);
    return chosen;
}

LineCheck checkLine(const LineTexts& chosen, const LineTexts& main, const QString& bonus) {
    LineCheck result;
    LineTexts c;
    for (int i = 0; i < MainNumberCount; ++i) {
        // Any empty number returns the default result: 0 matches, no bonus and rank NotChecked.
        if (chosen[i].isEmpty())
            return result;
        c[i] = leadingZeroRule(chosen[i]);
    }
    for (const QString& n : c)
        if (n == bonus)
            result.bonus = true;
    // Each distinct chosen number counts once. Counting every pair would let a line that
    // repeats a drawn number ("1 1 2 3 4 5") reach six matches and the first prize.
    for (int i = 0; i < MainNumberCount; ++i) {
        bool repeated = false;
        for (int j = 0; j < i && !repeated; ++j)
            repeated = c[j] == c[i];
        // Example: chosen 1 1 2 3 4 5 against 1 2 3 4 5 6 gives 5 matches and rank 3, not 6
        // matches.
        if (!repeated && std::find(main.begin(), main.end(), c[i]) != main.end())
            ++result.matches;
    }

    result.rank = prizeRank(result.matches, result.bonus);
    return result;
}

int prizeRank(int matches, bool bonus) {
    switch (matches) {
    case 6:
        return 1;
    case 5:
        // The bonus only separates second prize from third; with 4 or 3 matches it changes
        // nothing.
        return bonus ? 2 : 3;
    case 4:
        return 4;
    case 3:
        return 5;
    default:
        return NoPrize;
    }
}

RankMessage rankMessage(int code) {
    switch (code) {
    case 1:
        return {QStringLiteral("  ◆１等当選！おめでとうございます。"), RankColour::Red};
    case 2:
        return {QStringLiteral("  ◆２等当選！おめでとうございます。"), RankColour::Red};
    case 3:
        return {QStringLiteral("  ◆３等当選！おめでとうございます。"), RankColour::Red};
    case 4:
        // Ranks 4 and 5 lead with four spaces rather than two, and messageWithPrize indents its
        // prize line by the same count.
        return {QStringLiteral("    ◆４等当選です！"), RankColour::Red};
    case 5:
        return {QStringLiteral("    ◆５等当選です！"), RankColour::Red};
    case NoPrize:
        return {QStringLiteral("    残 念 で し た ！"), RankColour::ButtonText};
    default:
        return {};
    }
}

} // namespace kazuna
