// Text to records: fields split at commas (quotes honoured) or, for the plain files, line by line.
#include "core/common/recordfile.h"

#include "core/common/fieldreader.h"
#include "core/common/textrules.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace kazuna {

// Records are handed on one behind: `pending` holds the last complete record, and it is passed to
// `take` only once the next record turns out complete or the text has run out, so a late fault can
// still withhold it.
ReadStatus scanRecords(QStringView text, int fieldsPerRecord, const RecordSink& take) {
    ReadStatus status = ReadStatus::Ok;
    FieldReader reader(text);
    // Each record is handed on only when the next one is complete or the text has ended: a quote
    // that is never closed swallows the rest of the text, and the record holding it is dropped.
    std::vector<QStringView> record;
    std::vector<QStringView> pending;
    bool havePending = false;
    QStringView field;
    while (!reader.atEnd()) {
        record.clear();
        // When the quick split of a plain line fails, whatever it left is discarded and the record
        // is read field by field, stopping as soon as it has `fieldsPerRecord` fields.
        if (!reader.nextPlainLine(fieldsPerRecord, record)) {
            record.clear();
            while (static_cast<int>(record.size()) < fieldsPerRecord && reader.next(field))
                record.emplace_back(field.data(), field.size());
        }
        // Fewer fields than needed means the text ended inside a record. That partial record is
        // never handed on, but the one in `pending` still is, below.
        if (static_cast<int>(record.size()) < fieldsPerRecord) {
            status = ReadStatus::Truncated;
            break;
        }
        if (havePending)
            take(pending);
        std::swap(pending, record);
        havePending = true;
    }
    // If the scan ended normally, the field with the open quote belongs to the pending record,
    // which is dropped. After Truncated it lay in the partial record, so the pending one is kept.
    if (reader.sawUnclosedQuote()) {
        // The field that swallowed the rest of the file cannot be trusted.
        if (status == ReadStatus::Ok)
            havePending = false;
        status = ReadStatus::Truncated;
    }
    if (havePending)
        take(pending);
    return status;
}

// Example: 10 characters and 3 fields per record give 10 / 3 + 1 = 4. The max guards against a
// zero or negative field count.
qsizetype mostRecords(QStringView text, int fieldsPerRecord) {
    return text.size() / std::max(fieldsPerRecord, 1) + 1;
}

RecordRead parseRecords(QStringView text, int fieldsPerRecord) {
    RecordRead result;
    // Each view points into `text`, so it is copied into a QString to outlive it.
    result.status = scanRecords(text, fieldsPerRecord, [&](std::span<const QStringView> fields) {
        Record record;
        record.reserve(fieldsPerRecord);
        for (QStringView f : fields)
            record.append(f.toString());
        result.records.append(std::move(record));
    });
    return result;
}

namespace {
bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}
bool isBlankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
} // namespace

// Example: "  -12.5 " is trimmed to "-12.5", the sign is skipped and three digits are counted, so
// it passes. ".", "+" and "1e3" fail, having no digits or leftover characters.
bool isNumberField(QStringView field) {
    qsizetype i = 0;
    qsizetype n = field.size();
    while (i < n && isBlankChar(field[i]))
        ++i;
    while (n > i && isBlankChar(field[n - 1]))
        --n;
    if (i < n && (field[i] == QLatin1Char('-') || field[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(field[i]))
        ++i, ++digits;
    if (i < n && field[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(field[i]))
            ++i, ++digits;
    }
    return digits > 0 && i == n;
}

int lineOf(QStringView text, qsizetype at) {
    at = std::clamp<qsizetype>(at, 0, text.size());
    return int(std::min<qsizetype>(text.first(at).count(QLatin1Char('\n')) + 1, INT_MAX));
}

LineScan scanLines(QStringView text, int fieldsPerRecord, const RecordSink& take) {
    LineScan scan;
    std::vector<QStringView> record;
    record.reserve(std::size_t(std::max(fieldsPerRecord, 1)));
    // Ctrl-Z closes the text in files written by old DOS-era tools.
    const qsizetype eof = text.indexOf(QChar(0x1A));
    if (eof >= 0)
        text = text.first(eof);
    qsizetype pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(pos, end - pos);
        // For a last line with no line feed, `end` is the text's size, so `pos` passes it and the
        // loop stops.
        pos = end + 1;
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Lines holding only blanks are skipped, but they still count in `lineNumber`, so a
        // reported line matches the file.
        if (splitPlainDigits(line, fieldsPerRecord, record)) {
            take(record);
        } else if (!line.trimmed().isEmpty()) {
            FieldReader reader(line);
            record.clear();
            QStringView field;
            bool numbers = true;
            // Up to one field more than needed is read, so an extra field shows without reading
            // the rest of the line. With 3 fields, "1,2,3,4" gives 4 and is Damaged.
            while (static_cast<int>(record.size()) <= fieldsPerRecord && reader.next(field)) {
                numbers = numbers && isNumberField(field);
                record.push_back(field);
            }
            if (static_cast<int>(record.size()) != fieldsPerRecord || reader.sawUnclosedQuote() ||
                !numbers) {
                scan.status = ReadStatus::Damaged;
                scan.line = lineNumber;
                return scan;
            }
            take(record);
        }
    }
    return scan;
}

RecordRead parseLines(QStringView text, int fieldsPerRecord) {
    RecordRead result;
    const LineScan scan = scanLines(text, fieldsPerRecord, [&](std::span<const QStringView> f) {
        Record record;
        record.reserve(fieldsPerRecord);
        for (QStringView v : f)
            record.append(v.toString());
        result.records.append(std::move(record));
    });
    result.status = scan.status;
    result.line = scan.line;
    return result;
}

} // namespace kazuna
