/*
 * Text helpers for the data files: padding numbers to two digits, turning full-width ASCII into
 * half-width, reading a number leniently from the start of a field, and printing values as plain
 * decimals or yen. leadingInteger tries plain digits first and otherwise falls back on
 * leadingNumber, clamping the result to the qint64 range.
 */
#include "textrules.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace kazuna {

// Only 1 to 9 get a leading zero: 7 gives "07", while 0, negatives and 10 upward are printed as
// they are.
QString twoDigit(int n) {
    if (n >= 1 && n <= 9)
        return QLatin1Char('0') + QString::number(n);
    return QString::number(n);
}

QString twoDigit(const QString& text) {
    const QString t = text.trimmed();
    // The text is trimmed first, so " 5 " gives "05"; "0" stays "0".
    if (t.size() == 1 && t.at(0) >= QLatin1Char('1') && t.at(0) <= QLatin1Char('9'))
        return QLatin1Char('0') + t;
    return t;
}

QString toHalfWidth(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Full-width U+FF01..U+FF5E sit 0xFEE0 above ASCII 0x21..0x7E, so U+FF11 becomes '1'
        // (0x31).
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

// Reads an optional sign, digits and a fraction from the start and stops at the first other
// character; " 1 2.5x" gives 12.5. Returns 0 when no digit is read or the value overflows to
// infinity.
double leadingNumber(QStringView text) {
    // Blanks anywhere are skipped as if they were not there.
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
    };
    const auto digitAt = [&](qsizetype at) {
        return at < n && text[at].unicode() >= '0' && text[at].unicode() <= '9';
    };

    skipBlanks();
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
        skipBlanks();
    }
    double value = 0;
    bool anyDigit = false;
    while (digitAt(i)) {
        value = value * 10 + (text[i].unicode() - '0');
        anyDigit = true;
        ++i;
        skipBlanks();
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        skipBlanks();
        double scale = 0.1;
        while (digitAt(i)) {
            value += (text[i].unicode() - '0') * scale;
            scale /= 10;
            anyDigit = true;
            ++i;
            skipBlanks();
        }
    }
    if (!anyDigit || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

qint64 leadingInteger(QStringView text) {
    // Plain digits, as nearly every field of our files is, need no rounding or clamping.
    if (!text.isEmpty() && text.size() <= 18) {
        qint64 value = 0;
        qsizetype i = 0;
        for (; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + (c - u'0');
        }
        if (i == text.size())
            return value;
    }
    // Truncates toward zero, and the bounds clamp values the cast could not hold.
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
    // Whole values under 1e15 print exactly; others use six decimals with trailing zeros cut, so
    // 2.5 gives "2.5".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString s = QString::number(value, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

bool fitsInt16(double value) {
    return value == std::trunc(value) && value >= -32768 && value <= 32767;
}

QString yenCurrency(qint64 yen) {
    return QLocale(QLocale::Japanese, QLocale::Japan).toCurrencyString(yen);
}

} // namespace kazuna
