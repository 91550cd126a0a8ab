#include "recordfile.h"

#include "fieldreader.h"
#include "textrules.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace kazuna {

namespace {
bool looksLikeText(const QByteArray& bytes) {
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != 0x1A)
            return false;
    }
    return true;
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
        while (static_cast<int>(record.size()) < fieldsPerRecord && reader.next(field))
            record.emplace_back(field.data(), field.size());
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

TextRead readDataText(const QString& path) {
    TextRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = ReadStatus::Missing;
        return result;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Unreadable;
        result.detail = info.isDir() ? QStringLiteral("folder") : file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = ReadStatus::Unreadable;
        result.detail = file.errorString();
        return result;
    }
    if (!looksLikeText(bytes)) {
        result.status = ReadStatus::NotText;
        return result;
    }
    result.status = ReadStatus::Ok;
    result.text = QString::fromLatin1(bytes);
    return result;
}

RecordRead readRecords(const QString& path, int fieldsPerRecord) {
    const TextRead file = readDataText(path);
    if (file.status != ReadStatus::Ok) {
        RecordRead result;
        result.status = file.status;
        result.detail = file.detail;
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
    QSaveFile file(path);
    const auto size = static_cast<qint64>(out.size());
    // A short write (full disk, size limit) only shows when the buffer is flushed, and commit()
    // would rename the cut file over the old one, so the flush is checked first.
    if (!file.open(QIODevice::WriteOnly) || file.write(out.data(), size) != size || !file.flush() ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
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

bool writeNumberRecords(const QString& path, const std::vector<qint64>& values, int fieldsPerRecord,
                        QString* error) {
    // Digits are written straight into the buffer, with room made for a whole record at a time.
    constexpr int MostDigits = 20; // a sign and nineteen digits
    const std::size_t perRecord = std::size_t(std::max(fieldsPerRecord, 1));
    const qsizetype recordRoom = qsizetype(perRecord) * (MostDigits + 1) + 2;
    QByteArray out;
    qsizetype used = 0;
    for (std::size_t first = 0; first < values.size(); first += perRecord) {
        if (out.size() - used < recordRoom)
            out.resize(std::max(out.size() * 2, used + recordRoom));
        char* p = out.data() + used;
        const std::size_t last = std::min(first + perRecord, values.size());
        for (std::size_t i = first; i < last; ++i) {
            if (i > first)
                *p++ = ',';
            p = std::to_chars(p, p + MostDigits, values[i]).ptr;
        }
        *p++ = '\r';
        *p++ = '\n';
        used = p - out.data();
    }
    out.resize(used);
    return replaceFile(path, std::string_view(out.constData(), std::size_t(used)), error);
}

QString describeReadFailure(const RecordRead& read) {
    switch (read.status) {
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
    }
    return {};
}

ImportOutcome importRecordFile(const QString& importPath, const QString& targetPath,
                               int fieldsPerRecord, qsizetype maxRecords) {
    ImportOutcome outcome;
    if (!QFileInfo::exists(importPath))
        return outcome;

    outcome.kind = ImportOutcome::Failed;
    // The import is converted as it is read: nothing but the new file's text is kept.
    const TextRead file = readDataText(importPath);
    RecordRead read;
    read.status = file.status;
    read.detail = file.detail;
    std::string out;
    if (file.status == ReadStatus::Ok) {
        out.reserve(file.text.size());
        read.status = scanRecords(file.text, fieldsPerRecord, [&](std::span<const QStringView> f) {
            appendRecord(out, f);
            ++outcome.count;
        });
    }
    if (read.status != ReadStatus::Ok) {
        outcome.reason = describeReadFailure(read);
        outcome.count = 0;
        return outcome;
    }
    if (outcome.count == 0) {
        // Replacing a history with nothing would throw away every stored line.
        outcome.reason = QStringLiteral("データが１件もありません。");
        return outcome;
    }
    if (maxRecords >= 0 && outcome.count > maxRecords) {
        // The program could not keep them all, nor save into a file that holds more.
        outcome.reason = QStringLiteral("データが多すぎます。（%1件まで）").arg(maxRecords);
        outcome.count = 0;
        return outcome;
    }
    QString error;
    if (!replaceFile(targetPath, out, &error)) {
        outcome.reason =
            QStringLiteral("「%1」に書き込めません。").arg(QFileInfo(targetPath).fileName());
        outcome.count = 0;
        return outcome;
    }
    outcome.kind = ImportOutcome::Imported;
    outcome.importFileKept = !QFile::remove(importPath);
    return outcome;
}

} // namespace kazuna
