// Records to files: whole files written as the program writes them, lines edited in place, and
// the import files taken in.
#include "core/common/recordfile.h"

#include "core/common/safesave.h"
#include "core/common/textrules.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

namespace kazuna {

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
