#pragma once

#include <QByteArray>
#include <QList>

#include <array>

namespace kazuna::test {

// Lines of the data files as the program writes them: numbers separated by commas, CR LF.

inline QByteArray numberLine(const QList<qint64>& fields) {
    QByteArray out;
    for (qint64 v : fields)
        out += (out.isEmpty() ? "" : ",") + QByteArray::number(v);
    return out + "\r\n";
}

// One line of OldData.dat: draw number, auxiliary value, six main numbers and the bonus.
inline QByteArray drawLine(int draw, const QList<int>& seven, int auxiliary = 0) {
    QList<qint64> f{draw, auxiliary};
    for (int n : seven)
        f << n;
    return numberLine(f);
}

// Draws first..last of the plain history: draw i holds the main numbers i%43+1, 11, 19, 25, 37,
// 41 and the bonus 8.
inline QByteArray plainDraws(int first, int last) {
    QByteArray out;
    for (int i = first; i <= last; ++i)
        out += drawLine(i, {i % 43 + 1, 11, 19, 25, 37, 41, 8});
    return out;
}

// One line of HitData2.dat: draw number, 0, winners and prize of the 1st..5th prize, carry-over
// and a closing 0.
inline QByteArray prizeLine(int draw, const std::array<qint64, 5>& winners,
                            const std::array<qint64, 5>& yen, qint64 carryOver = 0) {
    QList<qint64> f{draw, 0};
    for (int r = 0; r < 5; ++r)
        f << winners[r] << yen[r];
    f << carryOver << 0;
    return numberLine(f);
}

// One line of MyData.txt: number, year position 2 (2002), draw, month position 7, day position
// 21, lines A..E (missing lines are zeros), continuous, units position, draws position.
inline QByteArray cardLine(int number, int draw, const QList<QList<int>>& lines, int continuous = 0,
                           int units = 0, int draws = 0) {
    QList<qint64> f{number, 2, draw, 7, 21};
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 6; ++i)
            f.append(k < lines.size() ? lines[k][i] : 0);
    f << continuous << units << draws;
    return numberLine(f);
}

// One line of MyData2.txt: number, checked flag, check type, five result codes, seven zeros.
inline QByteArray resultLine(int number, int checked, const QList<int>& codes, int checkType = 1) {
    QList<qint64> f{number, checked, checkType};
    for (int k = 0; k < 5; ++k)
        f << (k < codes.size() ? codes[k] : 0);
    for (int i = 0; i < 7; ++i)
        f << 0;
    return numberLine(f);
}

// Cards 1..count, each on draw 100 + its number with one line (1 2 3 4 5 and 6 + its number),
// and their results (odd cards a 5th prize, even ones unchecked codes): a small book whose
// every card differs.
inline QByteArray numberedCards(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += cardLine(i, 100 + i, {{1, 2, 3, 4, 5, i + 6}});
    return out;
}
inline QByteArray numberedResults(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += resultLine(i, 1, {i % 2 ? 5 : 0});
    return out;
}

// The results line of a card never checked, as the results file starts it.
inline const QByteArray ZeroResult = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n";

} // namespace kazuna::test
