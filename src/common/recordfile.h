#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace kazuna {

using Record = QStringList;

enum class ReadStatus {
    Ok,
    Missing,    // no file at the path: an expected state, not an error
    Unreadable, // a folder, no permission, an I/O error
    NotText,    // control bytes that no text file of ours holds
    Truncated,  // the last record stops short of its fields, or a quote is never closed
};

struct RecordRead {
    ReadStatus status = ReadStatus::Missing;
    QList<Record> records; // every complete record, even when the status reports a fault
    QString detail;        // system error text for Unreadable
};

// Splits text into records of `fieldsPerRecord` fields with FieldReader, testing for the end
// before each record.
RecordRead parseRecords(QStringView text, int fieldsPerRecord);
RecordRead readRecords(const QString& path, int fieldsPerRecord);

// What parseRecords does, without keeping anything: `take` gets the fields of every complete
// record, in order, as views into `text`. Returns the status parseRecords would report.
using RecordSink = std::function<void(std::span<const QStringView> fields)>;
ReadStatus scanRecords(QStringView text, int fieldsPerRecord, const RecordSink& take);

// The most records of `fieldsPerRecord` fields the text can hold (every field takes at least a
// separator), to make room for them before reading.
qsizetype mostRecords(QStringView text, int fieldsPerRecord);

// The text of a data file, checked as readRecords checks it; empty unless the status is Ok.
struct TextRead {
    ReadStatus status = ReadStatus::Missing;
    QString text;
    QString detail;
};
TextRead readDataText(const QString& path);

// Writes every record as one line: each field as its plain decimal value, single commas, CR LF
// after every line. The file is replaced atomically, so a failed write leaves the old file as it
// was. Returns false and a reason on failure.
bool writeRecords(const QString& path, const QList<Record>& records, QString* error = nullptr);
// The same for records of whole numbers, given record after record in one list.
bool writeNumberRecords(const QString& path, const std::vector<qint64>& values, int fieldsPerRecord,
                        QString* error = nullptr);

// A short Japanese explanation of a failed read, for message boxes.
QString describeReadFailure(const RecordRead& read);

struct ImportOutcome {
    enum Kind { NoImportFile, Imported, Failed } kind = NoImportFile;
    qsizetype count = 0;
    QString reason;              // why it failed (Japanese), when kind == Failed
    bool importFileKept = false; // imported, but the import file could not be deleted
};

// Replaces `targetPath` wholesale with the records of `importPath`, then deletes the import file.
// The import is read and checked completely first; if it cannot be read completely, holds no
// record or more than `maxRecords` (when that is not negative), or the target cannot be
// written, nothing is changed.
ImportOutcome importRecordFile(const QString& importPath, const QString& targetPath,
                               int fieldsPerRecord, qsizetype maxRecords = -1);

} // namespace kazuna
