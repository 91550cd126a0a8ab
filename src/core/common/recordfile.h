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
// The run of digits that starts at `p`, when at least eight bytes are there: its length (0 to 7,
// or 8 for eight digits or more) and, for 1 to 8, the value of those digits. Eight bytes at once
// and no branch on the length: a field of one digit and one of two cost the same.
inline int digitRun(const char* p, quint64& value) {
    quint64 word;
    std::memcpy(&word, p, 8);
    // Per byte: the digit, or a byte with its high bit set (below '0' it wraps, above '9' the
    // added 0x76 carries into it). The first such byte is exact: the bytes before it are digits
    // and neither borrow nor carry. Later bytes may be wrong, and are not looked at.
    const quint64 t = word - 0x3030303030303030ULL;
    const quint64 stop = (t | (t + 0x7676767676767676ULL)) & 0x8080808080808080ULL;
    const int length = stop == 0 ? 8 : std::countr_zero(stop) >> 3;
    if (length == 0)
        return 0;
    // The digits moved to the top, behind leading zeros, then combined pairwise.
    quint64 v = length < 8 ? t << (64 - 8 * length) : t;
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    value = quint32(v);
    return length;
}
} // namespace plain

// Reads bytes in which every line is exactly `fieldsPerRecord` whole numbers of 1 to 18 plain
// digits with no leading zero ("0" itself aside), between single commas, each line ended by LF
// or CR LF: the lines our own saves write. Each line's numbers go to `take(const qint64*)`,
// which returns false to stop. Returns false as soon as the
// bytes are anything else or `take` stops, having handed over the lines before: the caller then
// starts again with the general reader, which knows every other rule. A field of such a line is
// exactly the decimal text of its number, so nothing the general reader would keep is lost.
template <class Take>
bool readPlainRecords(const QByteArray& bytes, int fieldsPerRecord, Take&& take) {
    qint64 values[64];
    if (fieldsPerRecord < 1 || fieldsPerRecord > 64)
        return false;
    // Our saves end every line, the last one too: with a line end as the last byte no scan below
    // can run past it, and no byte needs a bound check of its own.
    if (bytes.isEmpty())
        return true;
    if (bytes.back() != '\n')
        return false;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    // Where eight bytes can still be read at once.
    const char* const wide = end - 8;
    while (p < end) {
        for (int f = 0; f < fieldsPerRecord; ++f) {
            const char* const start = p;
            quint64 value = 0; // unsigned: a run of too many digits wraps, and is refused below
            if (p <= wide) {
                const int length = plain::digitRun(p, value);
                if (length == 0)
                    return false;
                p += length;
            }
            // Past eight digits, or near the end: one digit at a time.
            while (static_cast<unsigned char>(*p - '0') < 10)
                value = value * 10 + quint64(*p++ - '0');
            const auto digits = p - start;
            if (digits == 0 || digits > 18 || (digits > 1 && *start == '0'))
                return false;
            values[f] = qint64(value);
            if (f + 1 < fieldsPerRecord) {
                if (*p != ',')
                    return false;
                ++p;
            }
        }
        if (*p == '\r')
            ++p;
        if (*p != '\n')
            return false;
        ++p;
        if (!take(static_cast<const qint64*>(values)))
            return false;
    }
    return true;
}

// Writes every record as one line: each field as its plain decimal value, single commas, CR LF
// after every line. The file is replaced atomically, so a failed write leaves the old file as it
// was. Returns false and a reason on failure.
bool writeRecords(const QString& path, const QList<Record>& records, QString* error = nullptr);
// The text writeNumberRecords writes.
QByteArray numberRecordsText(const std::vector<qint64>& values, int fieldsPerRecord);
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
