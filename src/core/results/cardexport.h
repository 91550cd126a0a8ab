#pragma once

#include <QByteArray>
#include <QString>

namespace kazuna {

struct CardExport {
    QByteArray bytes;
    int cards = 0;
    QString error; // a purchase file that cannot be read completely
};

// The purchase cards of a data folder with their checked results, one card a row, as CSV
// (UTF-8 with a byte order mark, CR LF): card number, purchase date, first draw, draws, units,
// lines A..E ("02 08 10 13 27 30"), amount, and the result for each draw of the card.
CardExport exportCards(const QString& folder);

} // namespace kazuna
