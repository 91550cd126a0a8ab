#include "core/common/textrules.h"

#include <QByteArray>
#include <QLocale>
#include <QVarLengthArray>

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

double leadingNumber(QStringView text) {
    // Blanks anywhere are skipped as if they were not there. The digits are gathered and
    // converted as a whole, so the value is the double nearest to them: a value written back and
    // read again stays the same however long its digits are.
    QVarLengthArray<char, 40> digits;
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
    if (negative)
        digits.append('-');
    qint64 whole = 0;
    int wholeDigits = 0;
    while (digitAt(i)) {
        const int d = text[i].unicode() - '0';
        digits.append(char('0' + d));
        if (wholeDigits < 18)
            whole = whole * 10 + d;
        ++wholeDigits;
        ++i;
        skipBlanks();
    }
    int fractionDigits = 0;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        skipBlanks();
        if (digitAt(i))
            digits.append('.');
        while (digitAt(i)) {
            digits.append(char(text[i].unicode()));
            ++fractionDigits;
            ++i;
            skipBlanks();
        }
    }
    if (wholeDigits == 0 && fractionDigits == 0)
        return 0;
    // The common case, a plain whole number that a double holds exactly, needs no conversion.
    if (fractionDigits == 0 && wholeDigits <= 15)
        return negative ? -double(whole) : double(whole);
    bool ok = false;
    const double value = QByteArray::fromRawData(digits.constData(), digits.size()).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return value;
}

std::optional<qint64> plainDigits(QStringView text) {
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

qint64 leadingInteger(QStringView text) {
    // Plain digits, as nearly every field of our files is, need no rounding or clamping.
    if (const std::optional<qint64> plain = plainDigits(text))
        return *plain;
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
