#include "core/stats/chartrules.h"

#include <algorithm>

namespace kazuna {

QString fullWidthDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(char16_t(c.unicode() - u'0' + u'０'));
    return out;
}

QStringList recentSizeEntries(int allRec) {
    QStringList entries;
    for (int size = 5; size < allRec; size += 5)
        entries << QLatin1Char(' ') + QString::number(size);
    return entries;
}

int selectablePosition(qint64 stored, int entries) {
    if (entries <= 0)
        return -1;
    return static_cast<int>(std::clamp<qint64>(stored, 0, entries - 1));
}

double barWidth(int count, double boxWidth, int maxData, double factor) {
    // maxData is at least 1; computed in double, so no count is too large for the scale.
    const double scale = (std::max(maxData, 1) * 10.0) / factor;
    return count * boxWidth / scale;
}

} // namespace kazuna
