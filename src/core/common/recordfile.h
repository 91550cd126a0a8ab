#pragma once

#include "core/common/safesave.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <bit>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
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
    Damaged,    // a line that is not a record: wrong number of fields, an open quote, not a number
    NotAFile,   // a pipe, a device or a socket: never opened, a read could wait for ever
    TooLarge,   // more than any file of ours holds, or a line far longer than any record
};

// Bounds far above any file the program writes (32,767 records of a few hundred bytes), low
// enough that a wrong file is refused before it is read into memory.
inline constexpr qint64 MaxDataFileBytes = 64LL * 1024 * 1024;
inline constexpr qsizetype MaxLineLength = 16 * 1024;

struct RecordRead {
    ReadStatus status = ReadStatus::Missing;
    QList<Record> records; // every complete record, even when the status reports a fault
    QString detail;        // system error text for Unreadable
    int line = 0;          // the first damaged or overlong line (1-based), when there is one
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

// One record per line, split at its commas (quotes honoured within the line); blank lines are
// skipped. A line with another number of fields, an unclosed quote or a field that is not a
// number stops the scan: the status is Damaged and `line` names it; the records before it have
// been handed to `take`.
struct LineScan {
    ReadStatus status = ReadStatus::Ok;
    int line = 0;
};
LineScan scanLines(QStringView text, int fieldsPerRecord, const RecordSink& take);
RecordRead parseLines(QStringView text, int fieldsPerRecord);

// A field as our files hold it: a decimal number with an optional sign and fraction, blanks
// around it allowed.
bool isNumberField(QStringView field);
// The 1-based line of `text` that position `at` lies on.
int lineOf(QStringView text, qsizetype at);

// The text of a data file, checked as readRecords checks it; empty unless the status is Ok.
// A UTF-8 byte order mark is skipped; a file in UTF-8 is decoded as such and its full-width
// digits become plain digits, anything else is taken byte for byte. Files that are not regular
// files, larger than `maxBytes` or with a line longer than MaxLineLength are refused unread.
struct TextRead {
    ReadStatus status = ReadStatus::Missing;
    QString text;
    QString detail;
    int line = 0; // the overlong line for TooLarge
    // The stamp of the bytes read, when the file could be read at all.
    std::optional<FileStamp> stamp;
};
TextRead readDataText(const QString& path, qint64 maxBytes = MaxDataFileBytes);
// The same checks and decoding for bytes already read.
TextRead decodeDataText(QByteArray bytes);

// What readDataText reads and checks, before the bytes become text: the readers of our own
// files take the bytes straight when they are the plain lines our saves write (see
// readPlainRecords), and decode them only when they are not.
struct DataRead {
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes; // without a byte order mark; empty unless the status is Ok
    bool ascii = true;
    // Whether the content was checked (see checkDataContent); only the bytes of an Ok file are
    // unchecked, and only when readDataBytes read them.
    bool checked = true;
    QString detail;
    int line = 0;
    std::optional<FileStamp> stamp;
    // The bytes as readDataText gives them (checked first if they were not).
    QString text() const;
};
DataRead readDataFile(const QString& path, qint64 maxBytes = MaxDataFileBytes);
// The same read, leaving the checks of the content (text, line lengths) for checkDataContent,
// and the stamp (a hash over every byte) for those who compare it: bytes that readPlainRecords
// takes whole need none of those checks, since they hold nothing but digits, commas and line ends
// in short lines.
DataRead readDataBytes(const QString& path, bool stamp, qint64 maxBytes = MaxDataFileBytes);
// The checks readDataFile makes on what readDataBytes read; the status tells the outcome.
void checkDataContent(DataRead& read);

// The number of line ends in `bytes`: room to make for the records of a file of one per line.
qsizetype lineEnds(const QByteArray& bytes);

namespace plain {
// The kinds of the bytes of one block of up to 64: bit i for byte i.
struct BlockMasks {
    quint64 separators = 0; // a comma or a line feed
    quint64 bad = 0;        // anything but a digit, a comma, a line feed or a CR before a line feed
};
// The masks of the `n` (1..64) bytes at `p`; a CR at the block's end is judged by `next`, the
// byte after the block (0 when there is none).
BlockMasks blockMasks(const char* p, qsizetype n, char next);

// The value of the `length` (1..18) digits at `p`; when eight bytes can be read there, the first
// eight at once, with no branch on the length.
inline quint64 digitsValue(const char* p, qsizetype length, bool wide) {
    if (!wide || length > 8) {
        quint64 value = 0;
        for (qsizetype i = 0; i < length; ++i)
            value = value * 10 + quint64(p[i] - '0');
        return value;
    }
    quint64 word;
    std::memcpy(&word, p, 8);
    // The digits moved to the top, behind leading zeros, then combined in pairs, fours, eights.
    quint64 v = (word - 0x3030303030303030ULL) << (64 - 8 * length);
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    return quint32(v);
}
} // namespace plain

// Reads bytes in which every line is exactly `fieldsPerRecord` whole numbers of 1 to 18 plain
// digits with no leading zero ("0" itself aside), between single commas, each line ended by LF
// or CR LF: the lines our own saves write. Each line's numbers are written where `place()`
// says (asked once a line, before its first number), then `take()` is called, which returns
// false to stop. Returns false as soon as the
// bytes are anything else or `take` stops, having handed over the lines before: the caller then
// starts again with the general reader, which knows every other rule. A field of such a line is
// exactly the decimal text of its number, so nothing the general reader would keep is lost.
template <class Place, class Take>
bool readPlainRecordsInPlace(const QByteArray& bytes, int fieldsPerRecord, Place&& place,
                             Take&& take) {
    if (fieldsPerRecord < 1 || fieldsPerRecord > 64)
        return false;
    // Our saves end every line, the last one too.
    if (bytes.isEmpty())
        return true;
    if (bytes.back() != '\n')
        return false;
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    // The separators of 64 bytes are found at once, and the fields between them are taken one
    // after the other without waiting for each other: no field's length holds up the next.
    const char* fieldStart = data;
    int f = 0;
    qint64* values = place();
    for (qsizetype base = 0; base < size; base += 64) {
        const qsizetype n = std::min<qsizetype>(64, size - base);
        const char next = base + n < size ? data[base + n] : '\0';
        const plain::BlockMasks masks = plain::blockMasks(data + base, n, next);
        if (masks.bad != 0)
            return false;
        for (quint64 m = masks.separators; m != 0; m &= m - 1) {
            const char* const at = data + base + std::countr_zero(m);
            const bool lineEnd = *at == '\n';
            const char* const fieldEnd = lineEnd && at > fieldStart && at[-1] == '\r' ? at - 1 : at;
            const qsizetype length = fieldEnd - fieldStart;
            // Judged without a branch on the length, which varies from field to field: "05" and
            // "0" differ only in it. (The byte at fieldStart is there even for an empty field.)
            const bool leadingZero = (length > 1) & (*fieldStart == '0');
            if ((length <= 0) | (length > 18) | leadingZero)
                return false;
            values[f] =
                qint64(plain::digitsValue(fieldStart, length, data + size - fieldStart >= 8));
            fieldStart = at + 1;
            if (!lineEnd) {
                if (++f == fieldsPerRecord)
                    return false;
                continue;
            }
            if (f + 1 != fieldsPerRecord)
                return false;
            f = 0;
            if (!take())
                return false;
            if (fieldStart != data + size)
                values = place();
        }
    }
    return true;
}

// The same, each line's numbers handed to `take(const qint64*)`.
template <class Take>
bool readPlainRecords(const QByteArray& bytes, int fieldsPerRecord, Take&& take) {
    qint64 values[64];
    return readPlainRecordsInPlace(
        bytes, fieldsPerRecord, [&values]() -> qint64* { return values; },
        [&] { return take(static_cast<const qint64*>(values)); });
}

// Writes every record as one line: each field as its plain decimal value, single commas, CR LF
// after every line. The file is replaced atomically, so a failed write leaves the old file as it
// was. Returns false and a reason on failure.
bool writeRecords(const QString& path, const QList<Record>& records, QString* error = nullptr);
// The text writeNumberRecords writes.
QByteArray numberRecordsText(const std::vector<qint64>& values, int fieldsPerRecord);
// The same for `count` records of `fieldsPerRecord` values each, record i at `record(i)`: no copy
// of all the values is made first.
QByteArray numberRecordsText(qsizetype count, int fieldsPerRecord,
                             const std::function<const qint64*(qsizetype)>& record);
// The same text in pieces of about 64 KB, one a call (see ContentPieces): a save can write a
// file of megabytes without holding its text. `record` must stay valid while the pieces are made.
std::function<bool(QByteArray& out)>
numberRecordsPieces(qsizetype count, int fieldsPerRecord,
                    std::function<const qint64*(qsizetype)> record);
// The same for records of whole numbers, given record after record in one list.
bool writeNumberRecords(const QString& path, const std::vector<qint64>& values, int fieldsPerRecord,
                        QString* error = nullptr);

// The bytes of a data file of records with some records changed and some appended: `lines` maps a
// record number (1-based) to its new line without the line end; numbers past the last record are
// appended in order, each ended by CR LF. Every other line stays byte for byte, whatever odd but
// readable text it holds; only a line the changed record shares with another record is written
// again, with the fields that record held. Nothing when the bytes are not complete records.
std::optional<QByteArray> editRecordLines(const QByteArray& bytes, int fieldsPerRecord,
                                          const std::map<int, QByteArray>& lines);

// A short Japanese explanation of a failed read, for message boxes.
QString describeReadFailure(const RecordRead& read);
QString describeReadFailure(ReadStatus status, int line = 0);

struct ImportOutcome {
    enum Kind { NoImportFile, Imported, Failed } kind = NoImportFile;
    qsizetype count = 0;
    qsizetype zeroFields = 0;    // fields that held no number at all and were read as 0
    QString reason;              // why it failed (Japanese), when kind == Failed
    bool importFileKept = false; // imported, but the import file could not be deleted
};

// How an import file is laid out and what each record must hold.
struct ImportRules {
    int fieldsPerRecord = 1;
    qsizetype maxRecords = -1; // no bound when negative
    bool onePerLine = false;   // else a record may run on to the next line
    // Checks record `index` (1-based); returns why it is wrong, or an empty text. May count
    // fields read as 0 in `zeroFields`.
    std::function<QString(std::span<const QStringView> fields, qsizetype index,
                          qsizetype& zeroFields)>
        check;
};

// Replaces `targetPath` wholesale with the records of `importPath`, then deletes the import file.
// The import is read and checked completely first; if it cannot be read completely, breaks a
// rule (the reason names the first bad line), holds no record or more than `maxRecords`, or the
// target cannot be written, nothing is changed and both files stay.
ImportOutcome importRecordFile(const QString& importPath, const QString& targetPath,
                               const ImportRules& rules);

} // namespace kazuna
