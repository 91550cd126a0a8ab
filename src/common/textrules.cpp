#include "textrules.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace kazuna {

QString twoDigit(int n) {
    if (n >= 1 && n <= 9)
        return QLatin1Char('0') + QString::number(n);
    return QString::number(n);
}

QString twoDigit(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() == 1 && t.at(0) >= QLatin1Char('1') && t.at(0) <= QLatin1Char('9'))
        return QLatin1Char('0') + t;
    return t;
}

QString toHalfWidth(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

double leadingNumber(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            s.append(c);

    const auto isAsciiDigit = [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    };
    qsizetype i = 0;
    const qsizetype n = s.size();
    QString number;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            number.append(QLatin1Char('-'));
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < n && isAsciiDigit(s[i]))
        ++i;
    const QStringView whole = QStringView(s).sliced(wholeStart, i - wholeStart);
    QStringView fraction;
    if (i < n && s[i] == QLatin1Char('.')) {
        const qsizetype fractionStart = ++i;
        while (i < n && isAsciiDigit(s[i]))
            ++i;
        fraction = QStringView(s).sliced(fractionStart, i - fractionStart);
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return 0;
    number.append(whole.isEmpty() ? QStringView(u"0") : whole);
    if (!fraction.isEmpty())
        number.append(QLatin1Char('.')).append(fraction);
    // Converted as a whole, so the value is the double nearest to the digits: a value written
    // back and read again stays the same however long its digits are.
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return value;
}

qint64 leadingInteger(const QString& text) {
    const double v = std::trunc(leadingNumber(text));
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

QString plainDecimal(double value) {
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString s = QString::number(value, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // A tiny negative value rounds to nothing, which has no sign.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

bool fitsInt16(double value) {
    return value == std::trunc(value) && value >= -32768 && value <= 32767;
}

QString yenCurrency(qint64 yen) {
    return QLocale(QLocale::Japanese, QLocale::Japan).toCurrencyString(yen);
}

} // namespace kazuna
