#include "recordfile.h"

#include "fieldreader.h"
#include "textrules.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

RecordRead parseRecords(QStringView text, int fieldsPerRecord) {
    RecordRead result;
    result.status = ReadStatus::Ok;
    FieldReader reader(text);
    QString field;
    while (!reader.atEnd()) {
        Record record;
        record.reserve(fieldsPerRecord);
        while (record.size() < fieldsPerRecord && reader.next(field))
            record.append(field);
        if (record.size() < fieldsPerRecord) {
            result.status = ReadStatus::Truncated;
            break;
        }
        result.records.append(std::move(record));
    }
    if (reader.sawUnclosedQuote()) {
        // The field that swallowed the rest of the file cannot be trusted.
        if (result.status == ReadStatus::Ok && !result.records.isEmpty())
            result.records.removeLast();
        result.status = ReadStatus::Truncated;
    }
    return result;
}

RecordRead readRecords(const QString& path, int fieldsPerRecord) {
    RecordRead result;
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
    return parseRecords(QString::fromLatin1(bytes), fieldsPerRecord);
}

bool writeRecords(const QString& path, const QList<Record>& records, QString* error) {
    QByteArray out;
    out.reserve(records.size() * 40);
    for (const Record& record : records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                out.append(',');
            out.append(fieldAsWritten(record[i]).toLatin1());
        }
        out.append("\r\n");
    }
    QSaveFile file(path);
    // A short write (full disk, size limit) only shows when the buffer is flushed, and commit()
    // would rename the cut file over the old one, so the flush is checked first.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush() ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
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
    const RecordRead read = readRecords(importPath, fieldsPerRecord);
    if (read.status != ReadStatus::Ok) {
        outcome.reason = describeReadFailure(read);
        return outcome;
    }
    if (read.records.isEmpty()) {
        // Replacing a history with nothing would throw away every stored line.
        outcome.reason = QStringLiteral("データが１件もありません。");
        return outcome;
    }
    if (maxRecords >= 0 && read.records.size() > maxRecords) {
        // The program could not keep them all, nor save into a file that holds more.
        outcome.reason = QStringLiteral("データが多すぎます。（%1件まで）").arg(maxRecords);
        return outcome;
    }
    QString error;
    if (!writeRecords(targetPath, read.records, &error)) {
        outcome.reason =
            QStringLiteral("「%1」に書き込めません。").arg(QFileInfo(targetPath).fileName());
        return outcome;
    }
    outcome.kind = ImportOutcome::Imported;
    outcome.count = read.records.size();
    outcome.importFileKept = !QFile::remove(importPath);
    return outcome;
}

} // namespace kazuna
