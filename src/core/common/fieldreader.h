#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace kazuna {

// Reads the comma-separated text fields of our data files one after another.
// A comma and a line end both separate fields, so a record may run over several lines;
// blanks before a field are skipped, and a field that opens with a double quote runs to the
// next double quote and is taken without the quotes. Blank lines between records are skipped.
// Splits `line` into exactly `count` fields of plain digits between single commas; false (the
// fields then undefined) for a line of any other shape. Such lines need none of the general
// reader's rules, which a full-size file would otherwise spend most of its reading time in.
bool splitPlainDigits(QStringView line, int count, std::vector<QStringView>& fields);

class FieldReader {
public:
    explicit FieldReader(QStringView text) : m_text(text) {}

    // True when nothing but blanks and line ends remains (tested before each record).
    bool atEnd();
    // The next field. Returns false (and an empty text) when the text is exhausted.
    bool next(QString& field);
    // The same, as a view into the text: nothing is copied.
    bool next(QStringView& field);
    // At the start of a line that holds exactly `count` fields of plain digits between single
    // commas (the lines our own saves write), takes the whole line as those fields, as `next`
    // would read them, and returns true; otherwise reads nothing and returns false.
    bool nextPlainLine(int count, std::vector<QStringView>& fields);
    // A quoted field ran to the end of the text without its closing quote.
    bool sawUnclosedQuote() const { return m_unclosedQuote; }

private:
    bool atLineEnd() const;
    void skipLineEnd();
    void skipBlanks();

    QStringView m_text;
    qsizetype m_pos = 0;
    bool m_afterComma = false;
    bool m_unclosedQuote = false;
};

} // namespace kazuna
