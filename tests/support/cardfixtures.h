#pragma once

#include <QByteArray>
#include <QList>

namespace kazuna::test {

// One line of PurchaseCardWindow.txt: number, year position 2 (2002), draw, month position 7, day
// position 21, lines A..E (missing lines are zeros), continuous, units position, draws position.
inline QByteArray cardLine(int number, int draw, const QList<QList<int>>& lines, int continuous = 0,
                           int units = 0, int draws = 0) {
    QList<int> f{number, 2, draw, 7, 21};
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 6; ++i)
            f.append(k < lines.size() ? lines[k][i] : 0);
    f << continuous << units << draws;
    QByteArray out;
    for (int v : f)
        out += (out.isEmpty() ? "" : ",") + QByteArray::number(v);
    return out + "\r\n";
}

// One line of AmountDetailsWindow.txt: number, checked flag, check type 1, five result codes, seven
// zeros.
inline QByteArray resultLine(int number, int checked, const QList<int>& codes) {
    QByteArray out = QByteArray::number(number) + ',' + QByteArray::number(checked) + ",1";
    for (int k = 0; k < 5; ++k)
        out += ',' + QByteArray::number(k < codes.size() ? codes[k] : 0);
    return out + ",0,0,0,0,0,0,0\r\n";
}

} // namespace kazuna::test
