#include "core/common/recordfile.h"

#include "core/common/fieldreader.h"
#include "core/common/textrules.h"

#include "core/common/safesave.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <utility>

namespace kazuna {

namespace {
// What one pass over a file's bytes finds: a control character no text file holds, any byte
// above ASCII, and the first line far longer than any record.
struct ByteSurvey {
    bool text = true;
    bool ascii = true;
    int overlongLine = 0; // 1-based; 0 when none
};

ByteSurvey surveyBytes(const QByteArray& bytes) {
    ByteSurvey survey;
    unsigned char high = 0;
    qsizetype lineStart = 0;
    int lineNumber = 1;
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    // Eight bytes at a time while none of them is below 0x20: almost every byte of a file is a
    // digit or a comma, and only line ends need a closer look.
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Highs = 0x8080808080808080ULL;
    quint64 highWords = 0;
    qsizetype i = 0;
    while (i < size) {
        if (size - i >= 8) {
            quint64 word;
            std::memcpy(&word, data + i, 8);
            if ((((word - Ones * 0x20) & ~word) & Highs) == 0) {
                highWords |= word;
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(data[i++]);
        high |= c;
        if (c >= 0x20)
            continue;
        if (c == '\n') {
            if (i - 1 - lineStart > MaxLineLength && survey.overlongLine == 0)
                survey.overlongLine = lineNumber;
            lineStart = i;
            ++lineNumber;
        } else if (c != '\t' && c != '\r' && c != 0x1A) {
            survey.text = false;
        }
    }
    if (size - lineStart > MaxLineLength && survey.overlongLine == 0)
        survey.overlongLine = lineNumber;
    survey.ascii = high < 0x80 && (highWords & Highs) == 0;
    return survey;
}
} // namespace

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
        if (!reader.nextPlainLine(fieldsPerRecord, record)) {
            record.clear();
            while (static_cast<int>(record.size()) < fieldsPerRecord && reader.next(field))
                record.emplace_back(field.data(), field.size());
        }
        if (static_cast<int>(record.size()) < fieldsPerRecord) {
            status = ReadStatus::Truncated;
            break;
        }
        if (havePending)
            take(pending);
        std::swap(pending, record);
        havePending = true;
    }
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

qsizetype mostRecords(QStringView text, int fieldsPerRecord) {
    return text.size() / std::max(fieldsPerRecord, 1) + 1;
}

RecordRead parseRecords(QStringView text, int fieldsPerRecord) {
    RecordRead result;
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
        pos = end + 1;
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (splitPlainDigits(line, fieldsPerRecord, record)) {
            take(record);
        } else if (!line.trimmed().isEmpty()) {
            FieldReader reader(line);
            record.clear();
            QStringView field;
            bool numbers = true;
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

void checkDataContent(DataRead& read) {
    if (read.checked)
        return;
    read.checked = true;
    const ByteSurvey survey = surveyBytes(read.bytes);
    if (!survey.text) {
        read.status = ReadStatus::NotText;
        read.bytes.clear();
        return;
    }
    // A line far longer than any record is not one of our files; its text is not kept.
    if (survey.overlongLine > 0) {
        read.status = ReadStatus::TooLarge;
        read.line = survey.overlongLine;
        read.bytes.clear();
        return;
    }
    read.ascii = survey.ascii;
}

namespace {
// The checks of decodeDataText, leaving the bytes as they are.
DataRead checkDataBytes(QByteArray bytes) {
    DataRead result;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    result.checked = false;
    checkDataContent(result);
    return result;
}

QString decodedText(const QByteArray& bytes, bool ascii) {
    if (ascii)
        return QString::fromLatin1(bytes);
    // Any editor may save a data file as UTF-8 and a Japanese input method types full-width
    // digits: both still read as the numbers they show. Other bytes stay as they are, for the
    // readers to find as damage.
    // Stateless: a sequence cut off at the end is an error too, not bytes quietly dropped.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    for (QChar& c : text)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(u'0' + (c.unicode() - 0xFF10));
    return text;
}

TextRead textReadOf(const DataRead& data) {
    TextRead result;
    result.status = data.status;
    result.detail = data.detail;
    result.line = data.line;
    result.stamp = data.stamp;
    if (data.status == ReadStatus::Ok)
        result.text = data.text();
    return result;
}
} // namespace

namespace plain {
BlockMasks blockMasks(const char* p, qsizetype n, char next) {
    quint64 digits = 0, commas = 0, feeds = 0, returns = 0;
#if defined(__SSE2__)
    if (n == 64) {
        for (int k = 0; k < 4; ++k) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8('0' - 1)),
                                                _mm_cmplt_epi8(b, _mm_set1_epi8('9' + 1)));
            const auto bits = [k](__m128i m) {
                return quint64(quint16(_mm_movemask_epi8(m))) << (16 * k);
            };
            digits |= bits(digit);
            commas |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8(',')));
            feeds |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')));
            returns |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r')));
        }
    } else
#endif
    {
        for (qsizetype i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            const quint64 bit = quint64(1) << i;
            if (unsigned(c - '0') < 10u)
                digits |= bit;
            else if (c == ',')
                commas |= bit;
            else if (c == '\n')
                feeds |= bit;
            else if (c == '\r')
                returns |= bit;
        }
    }
    // A CR counts only right before a line feed, which for the block's last byte is the next
    // byte's.
    quint64 beforeFeed = feeds >> 1;
    if (n == 64 && next == '\n')
        beforeFeed |= quint64(1) << 63;
    const quint64 all = n == 64 ? ~quint64(0) : (quint64(1) << n) - 1;
    BlockMasks masks;
    masks.separators = commas | feeds;
    masks.bad = all & ~(digits | commas | feeds | (returns & beforeFeed));
    return masks;
}
} // namespace plain

qsizetype lineEnds(const QByteArray& bytes) {
    // Eight bytes at a time: a byte equal to a line feed becomes zero, and each zero byte sets
    // the high bit of its place (exactly: no carry crosses from one byte into the next).
    constexpr quint64 Feeds = 0x0A0A0A0A0A0A0A0AULL;
    constexpr quint64 Lows = 0x7F7F7F7F7F7F7F7FULL;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    qsizetype count = 0;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        const quint64 x = word ^ Feeds;
        const quint64 marks = ~(((x & Lows) + Lows) | x | Lows) >> 7;
        // One per marked byte, summed into the top byte (no popcount instruction is assumed).
        count += qsizetype((marks * 0x0101010101010101ULL) >> 56);
    }
    return count + std::count(p, end, '\n');
}

QString DataRead::text() const {
    if (status != ReadStatus::Ok)
        return {};
    if (!checked) {
        DataRead read = *this;
        checkDataContent(read);
        return read.text();
    }
    return decodedText(bytes, ascii);
}

TextRead decodeDataText(QByteArray bytes) {
    return textReadOf(checkDataBytes(std::move(bytes)));
}

DataRead readDataFile(const QString& path, qint64 maxBytes) {
    DataRead result = readDataBytes(path, true, maxBytes);
    checkDataContent(result);
    return result;
}

DataRead readDataBytes(const QString& path, bool stamp, qint64 maxBytes) {
    DataRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = ReadStatus::Missing;
        return result;
    }
    if (info.isDir()) {
        result.status = ReadStatus::Unreadable;
        result.detail = QStringLiteral("folder");
        return result;
    }
    // A pipe or a device would block the read or never end; only plain files are opened.
    if (!info.isFile()) {
        result.status = ReadStatus::NotAFile;
        return result;
    }
    if (info.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Unreadable;
        result.detail = file.errorString();
        return result;
    }
    // Read no more than the bound even if the file grows meanwhile. A read of n bytes takes a
    // buffer of n bytes first: sized by what the file holds, a small file costs a small buffer.
    QByteArray bytes = file.read(info.size() + 1);
    while (bytes.size() <= maxBytes && !file.atEnd() && file.error() == QFileDevice::NoError)
        bytes += file.read(std::min<qint64>(1 << 20, maxBytes + 1 - bytes.size()));
    if (file.error() != QFileDevice::NoError) {
        result.status = ReadStatus::Unreadable;
        result.detail = file.errorString();
        return result;
    }
    if (bytes.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    if (stamp)
        result.stamp = stampOf(path, bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    result.checked = false;
    return result;
}

TextRead readDataText(const QString& path, qint64 maxBytes) {
    return textReadOf(readDataFile(path, maxBytes));
}

RecordRead readRecords(const QString& path, int fieldsPerRecord) {
    const TextRead file = readDataText(path);
    if (file.status != ReadStatus::Ok) {
        RecordRead result;
        result.status = file.status;
        result.detail = file.detail;
        result.line = file.line;
        return result;
    }
    return parseRecords(file.text, fieldsPerRecord);
}

namespace {
// Text that fieldAsWritten() would give back unchanged: a plain whole number, short enough to be
// exact. It is copied as it is, which spares the conversion for almost every field.
bool isPlainWhole(QStringView text) {
    const qsizetype sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digits = text.size() - sign;
    if (digits < 1 || digits > 15)
        return false;
    if (text[sign] == QLatin1Char('0') && (digits > 1 || sign == 1))
        return false; // a leading zero, or "-0"
    for (qsizetype i = sign; i < text.size(); ++i)
        if (text[i].unicode() < '0' || text[i].unicode() > '9')
            return false;
    return true;
}

// The file's bytes are gathered in a std::string: appending a byte or two at a time is what it is
// quick at, and a full card file has more than a million fields.
void appendField(std::string& out, QStringView text) {
    if (isPlainWhole(text)) {
        const std::size_t at = out.size();
        out.resize(at + std::size_t(text.size()));
        char* p = out.data() + at;
        for (QChar c : text)
            *p++ = static_cast<char>(c.unicode());
    } else {
        out.append(fieldAsWritten(text.toString()).toStdString());
    }
}

void appendRecord(std::string& out, std::span<const QStringView> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        appendField(out, fields[i]);
    }
    out.append("\r\n");
}

bool replaceFile(const QString& path, std::string_view out, QString* error) {
    // Through the folder's save: a kill leaves the old or the new file, never a stray copy, and
    // the old version goes to the backups.
    return saveFile(path, QByteArray(out.data(), qsizetype(out.size())), error) !=
           SaveResult::Failed;
}
} // namespace

bool writeRecords(const QString& path, const QList<Record>& records, QString* error) {
    std::string out;
    out.reserve(records.size() * 40);
    for (const Record& record : records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                out.push_back(',');
            appendField(out, record[i]);
        }
        out.append("\r\n");
    }
    return replaceFile(path, out, error);
}

namespace {
// Digits are written straight into the buffer, with room made for a whole record at a time.
// `fields(i)` is record i's values and their number.
template <class Fields>
QByteArray recordsText(qsizetype count, int fieldsPerRecord, Fields fields,
                       qsizetype sizeHint = 0) {
    constexpr int MostDigits = 20; // a sign and nineteen digits
    const qsizetype recordRoom = qsizetype(std::max(fieldsPerRecord, 1)) * (MostDigits + 1) + 2;
    QByteArray out;
    // Room for the text as large as it is expected to be: made once, not step by step.
    if (sizeHint > 0)
        out.resize(sizeHint + recordRoom);
    qsizetype used = 0;
    for (qsizetype r = 0; r < count; ++r) {
        if (out.size() - used < recordRoom)
            out.resize(std::max(out.size() * 2, used + recordRoom));
        char* p = out.data() + used;
        const auto [values, n] = fields(r);
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                *p++ = ',';
            // Nearly every field of the card and result files is a number below 100.
            const qint64 v = values[i];
            if (v >= 0 && v < 10) {
                *p++ = char('0' + v);
            } else if (v >= 10 && v < 100) {
                *p++ = char('0' + v / 10);
                *p++ = char('0' + v % 10);
            } else {
                p = std::to_chars(p, p + MostDigits, v).ptr;
            }
        }
        *p++ = '\r';
        *p++ = '\n';
        used = p - out.data();
    }
    out.resize(used);
    return out;
}
} // namespace

QByteArray numberRecordsText(const std::vector<qint64>& values, int fieldsPerRecord) {
    const qsizetype perRecord = std::max(fieldsPerRecord, 1);
    const qsizetype total = qsizetype(values.size());
    return recordsText((total + perRecord - 1) / perRecord, fieldsPerRecord, [&](qsizetype r) {
        const qsizetype first = r * perRecord;
        return std::pair(values.data() + first, std::min(perRecord, total - first));
    });
}

QByteArray numberRecordsText(qsizetype count, int fieldsPerRecord,
                             const std::function<const qint64*(qsizetype)>& record) {
    return recordsText(count, fieldsPerRecord, [&](qsizetype r) {
        return std::pair(record(r), qsizetype(fieldsPerRecord));
    });
}

std::function<bool(QByteArray& out)>
numberRecordsPieces(qsizetype count, int fieldsPerRecord,
                    std::function<const qint64*(qsizetype)> record) {
    constexpr qsizetype PieceBytes = 64 * 1024;
    const qsizetype perPiece =
        std::max<qsizetype>(1, PieceBytes / (4 * std::max(fieldsPerRecord, 1)));
    return [next = qsizetype(0), count, fieldsPerRecord, record = std::move(record),
            perPiece](QByteArray& out) mutable {
        if (next >= count)
            return false;
        const qsizetype first = next;
        const qsizetype records = std::min(perPiece, count - first);
        out.append(recordsText(
            records, fieldsPerRecord,
            [&](qsizetype r) { return std::pair(record(first + r), qsizetype(fieldsPerRecord)); },
            PieceBytes));
        next = first + records;
        return true;
    };
}

bool writeNumberRecords(const QString& path, const std::vector<qint64>& values, int fieldsPerRecord,
                        QString* error) {
    const QByteArray out = numberRecordsText(values, fieldsPerRecord);
    return replaceFile(path, std::string_view(out.constData(), std::size_t(out.size())), error);
}

std::optional<QByteArray> editRecordLines(const QByteArray& bytes, int fieldsPerRecord,
                                          const std::map<int, QByteArray>& lines) {
    const QByteArray bom = bytes.startsWith("\xEF\xBB\xBF") ? bytes.first(3) : QByteArray();
    const QByteArray body = bytes.sliced(bom.size());
    const TextRead file = decodeDataText(body);
    if (file.status != ReadStatus::Ok)
        return std::nullopt;
    // Decoding keeps every line break where it was, so a record's lines in the text are its lines
    // in the bytes.
    const QStringView text = file.text;
    struct Span {
        int first = 0; // 0-based lines
        int last = 0;
        std::vector<QStringView> fields;
    };
    std::vector<Span> records;
    qsizetype scanned = 0;
    int line = 0;
    const auto lineAt = [&](const QChar* at) {
        const qsizetype pos = at ? std::clamp<qsizetype>(at - text.data(), 0, text.size()) : 0;
        for (; scanned < pos; ++scanned)
            if (text[scanned] == QLatin1Char('\n'))
                ++line;
        return line;
    };
    const ReadStatus status =
        scanRecords(text, fieldsPerRecord, [&](std::span<const QStringView> f) {
            Span span;
            span.first = lineAt(f.front().data() ? f.front().data() : text.data() + scanned);
            const QStringView last = f.back();
            span.last = lineAt(last.data() ? last.data() + last.size() : text.data() + scanned);
            span.fields.assign(f.begin(), f.end());
            records.push_back(std::move(span));
        });
    if (status != ReadStatus::Ok)
        return std::nullopt;

    // Where each line of the bytes starts; the last entry is the end.
    std::vector<qsizetype> starts{0};
    for (qsizetype i = 0; i < body.size(); ++i)
        if (body[i] == '\n')
            starts.push_back(i + 1);
    if (starts.back() != body.size())
        starts.push_back(body.size());
    const auto lineBytes = [&](int from, int to) { // lines from..to, with their ends
        const qsizetype a = starts[std::min<std::size_t>(std::size_t(from), starts.size() - 1)];
        const qsizetype b = starts[std::min<std::size_t>(std::size_t(to) + 1, starts.size() - 1)];
        return body.sliced(a, b - a);
    };

    const int count = int(records.size());
    QByteArray out = bom;
    out.reserve(bytes.size() + qsizetype(lines.size()) * 64);
    int copiedTo = 0; // lines before this one are in `out`
    auto it = lines.lower_bound(1);
    while (it != lines.end() && it->first <= count) {
        // The records sharing a line with the changed one are written again with it.
        int a = it->first - 1;
        int b = a;
        while (a > 0 && records[a - 1].last >= records[a].first)
            --a;
        while (b + 1 < count && records[b + 1].first <= records[b].last)
            ++b;
        out += lineBytes(copiedTo, records[a].first - 1);
        for (int r = a; r <= b; ++r) {
            const auto changed = lines.find(r + 1);
            if (changed != lines.end()) {
                out += changed->second;
            } else {
                QByteArray kept;
                for (QStringView f : records[r].fields)
                    kept += (kept.isEmpty() ? "" : ",") + f.toUtf8();
                out += kept;
            }
            out += "\r\n";
        }
        copiedTo = records[b].last + 1;
        while (it != lines.end() && it->first <= b + 1)
            ++it;
    }
    out += lineBytes(copiedTo, int(starts.size()));
    for (; it != lines.end(); ++it) {
        if (out.size() > bom.size() && !out.endsWith('\n'))
            out += "\r\n";
        out += it->second + "\r\n";
    }
    return out;
}

QString describeReadFailure(const RecordRead& read) {
    return describeReadFailure(read.status, read.line);
}

QString describeReadFailure(ReadStatus status, int line) {
    switch (status) {
    case ReadStatus::Ok:
        return {};
    case ReadStatus::Missing:
        return QStringLiteral("ファイルが見つかりません。");
    case ReadStatus::Unreadable:
        return QStringLiteral("ファイルを読み込めません。");
    case ReadStatus::NotText:
        return QStringLiteral("データファイルの形式ではありません。");
    case ReadStatus::Truncated:
        return QStringLiteral("最後のデータが途中で切れています。");
    case ReadStatus::Damaged:
        return QStringLiteral("%1行目が壊れています。").arg(line);
    case ReadStatus::NotAFile:
        return QStringLiteral("通常のファイルではありません。");
    case ReadStatus::TooLarge:
        return line > 0 ? QStringLiteral("%1行目が長すぎます。").arg(line)
                        : QStringLiteral("ファイルが大きすぎます。");
    }
    return {};
}

ImportOutcome importRecordFile(const QString& importPath, const QString& targetPath,
                               const ImportRules& rules) {
    ImportOutcome outcome;
    const QFileInfo info(importPath);
    if (!info.exists() && !info.isSymLink())
        return outcome;

    outcome.kind = ImportOutcome::Failed;
    // The import is converted as it is read: nothing but the new file's text is kept. Every
    // record is checked before anything is replaced.
    const TextRead file = readDataText(importPath);
    RecordRead read;
    read.status = file.status;
    read.detail = file.detail;
    read.line = file.line;
    std::string out;
    QString broken;
    if (file.status == ReadStatus::Ok) {
        out.reserve(file.text.size());
        const QStringView text = file.text;
        const auto take = [&](std::span<const QStringView> f) {
            if (!broken.isEmpty())
                return;
            ++outcome.count;
            if (rules.check) {
                const QString why = rules.check(f, outcome.count, outcome.zeroFields);
                if (!why.isEmpty()) {
                    broken = QStringLiteral("%1行目：%2")
                                 .arg(lineOf(text, f.front().data() - text.data()))
                                 .arg(why);
                    return;
                }
            }
            appendRecord(out, f);
        };
        if (rules.onePerLine) {
            const LineScan scan = scanLines(text, rules.fieldsPerRecord, take);
            read.status = scan.status;
            read.line = scan.line;
        } else {
            read.status = scanRecords(text, rules.fieldsPerRecord, take);
        }
    }
    const auto fail = [&](const QString& reason) {
        outcome.reason = reason;
        outcome.count = 0;
        outcome.zeroFields = 0;
        return outcome;
    };
    if (!broken.isEmpty())
        return fail(broken);
    if (read.status != ReadStatus::Ok)
        return fail(describeReadFailure(read));
    if (outcome.count == 0) {
        // Replacing a history with nothing would throw away every stored line.
        return fail(QStringLiteral("データが１件もありません。"));
    }
    if (rules.maxRecords >= 0 && outcome.count > rules.maxRecords) {
        // The program could not keep them all, nor save into a file that holds more.
        return fail(QStringLiteral("データが多すぎます。（%1件まで）").arg(rules.maxRecords));
    }
    QString error;
    if (!replaceFile(targetPath, out, &error))
        return fail(
            QStringLiteral("「%1」に書き込めません。").arg(QFileInfo(targetPath).fileName()));
    outcome.kind = ImportOutcome::Imported;
    outcome.importFileKept = !QFile::remove(importPath);
    return outcome;
}

} // namespace kazuna
