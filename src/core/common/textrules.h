#pragma once

#include <QString>

#include <optional>

namespace kazuna {

// A number 1..9 shows as "01".."09"; anything else as its plain digits. Files never pad.
QString twoDigit(int n);
QString twoDigit(const QString& text);

// Full-width ASCII (digits, letters, signs) and the ideographic space become their half-width
// forms, so "１２" typed with a Japanese input method compares and stores as "12".
QString toHalfWidth(const QString& text);

// The value of a text field: blanks are ignored and the longest leading decimal number counts
// (sign, digits, optional point and fraction); text without one is 0.
double leadingNumber(QStringView text);
inline double leadingNumber(const QString& text) {
    return leadingNumber(QStringView(text));
}

// leadingNumber() as a whole number (fraction dropped), clamped to the range of qint64.
qint64 leadingInteger(QStringView text);
// The value of a text of plain decimal digits only (at most 18, so it fits); nothing for any
// other text, the empty one included.
std::optional<qint64> plainDigits(QStringView text);
inline qint64 leadingInteger(const QString& text) {
    return leadingInteger(QStringView(text));
}

// How a value is written to our files: plain decimal, no sign for positives, no leading zeros,
// no point for whole numbers.
QString plainDecimal(double value);

// The value of a field as it is written back to a file.
inline QString fieldAsWritten(const QString& text) {
    return plainDecimal(leadingNumber(text));
}

// True when the text is a whole number in 16-bit signed range after the leading-number rule.
bool fitsInt16(double value);

// An amount of yen in the Japanese currency form: yen sign, thousands grouping, no decimals
// ("￥3,600"). Built from the Japanese locale itself, not the machine's, so a window and a
// printout show the same text everywhere.
QString yenCurrency(qint64 yen);

} // namespace kazuna
