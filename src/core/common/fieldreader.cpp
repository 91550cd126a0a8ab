#include "core/common/fieldreader.h"

namespace kazuna {

namespace {
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
// Ctrl-Z closes the text in files written by old DOS-era tools.
bool isEof(QChar c) {
    return c == QChar(0x1A);
}
// What ends an unquoted field: the comma, a line end, or the end of the text.
bool endsField(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || isEof(c);
}
} // namespace

bool splitPlainDigits(QStringView line, int count, std::vector<QStringView>& fields) {
    fields.clear();
    qsizetype start = 0;
    const qsizetype size = line.size();
    for (qsizetype i = 0; i <= size; ++i) {
        const char16_t c = i < size ? line[i].unicode() : u',';
        if (c >= u'0' && c <= u'9')
            continue;
        if (c != u',' || i == start || static_cast<int>(fields.size()) == count)
            return false;
        fields.push_back(line.sliced(start, i - start));
        start = i + 1;
    }
    return static_cast<int>(fields.size()) == count;
}

bool FieldReader::nextPlainLine(int count, std::vector<QStringView>& fields) {
    // Only where a line starts: right after a comma, a line end closes an empty field.
    if (m_afterComma || (m_pos > 0 && m_text[m_pos - 1] != QLatin1Char('\n') &&
                         m_text[m_pos - 1] != QLatin1Char('\r')))
        return false;
    const qsizetype n = m_text.size();
    qsizetype end = m_pos;
    while (end < n && m_text[end] != QLatin1Char('\r') && m_text[end] != QLatin1Char('\n') &&
           !isEof(m_text[end]))
        ++end;
    if (!splitPlainDigits(m_text.sliced(m_pos, end - m_pos), count, fields))
        return false;
    m_pos = end;
    skipLineEnd();
    return true;
}

bool FieldReader::atLineEnd() const {
    return m_pos < m_text.size() &&
           (m_text[m_pos] == QLatin1Char('\r') || m_text[m_pos] == QLatin1Char('\n'));
}

void FieldReader::skipLineEnd() {
    if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\r'))
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\n'))
        ++m_pos;
}

void FieldReader::skipBlanks() {
    while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
        ++m_pos;
}

bool FieldReader::atEnd() {
    if (!m_afterComma) {
        while (m_pos < m_text.size() && (isBlank(m_text[m_pos]) || atLineEnd()))
            ++m_pos;
    }
    return m_pos >= m_text.size() || isEof(m_text[m_pos]);
}

bool FieldReader::next(QString& field) {
    QStringView view;
    const bool read = next(view);
    field = view.toString();
    return read;
}

bool FieldReader::next(QStringView& field) {
    field = {};
    // A field that starts on a fresh line may be preceded by blank lines; right after a comma
    // a line end closes an empty field instead.
    if (m_afterComma)
        skipBlanks();
    else if (atEnd())
        return false;
    if (m_pos >= m_text.size() || isEof(m_text[m_pos])) {
        // A comma just before the end still separates off one (empty) field.
        const bool emptyField = m_afterComma;
        m_afterComma = false;
        m_pos = m_text.size();
        return emptyField;
    }

    const qsizetype n = m_text.size();
    if (m_text[m_pos] == QLatin1Char('"')) {
        const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
        if (close < 0) {
            m_unclosedQuote = true;
            field = m_text.mid(m_pos + 1);
            m_pos = n;
            m_afterComma = false;
            return true;
        }
        field = m_text.mid(m_pos + 1, close - m_pos - 1);
        m_pos = close + 1;
        // Anything between the closing quote and the separator is not part of the field.
        while (m_pos < n && !endsField(m_text[m_pos]))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < n && !endsField(m_text[m_pos]))
            ++m_pos;
        qsizetype end = m_pos;
        while (end > start && isBlank(m_text[end - 1]))
            --end;
        field = m_text.mid(start, end - start);
    }

    if (m_pos < n && m_text[m_pos] == QLatin1Char(',')) {
        ++m_pos;
        m_afterComma = true;
    } else {
        skipLineEnd();
        m_afterComma = false;
    }
    return true;
}

} // namespace kazuna
