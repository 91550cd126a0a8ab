/*
 * Moves draws between the draw file's text records and the DrawTable, where slot i holds draw i
 * and slot 0 stays empty. Reading, writing and importing all go through the shared record
 * routines, with DrawRecord::FieldCount fields per record.
 */
#include "drawtable.h"

#include "textrules.h"

#include <QDir>

#include <limits>

namespace kazuna {

int DrawRecord::number(int n) const {
    const qint64 v = leadingInteger(field(n));
    // leadingInteger gives a qint64, so a value outside int's range is pinned to the largest or
    // smallest int rather than cut down.
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

Record DrawRecord::toRecord() const {
    return Record(fields.begin(), fields.end());
}

DrawRecord DrawRecord::fromRecord(const Record& record) {
    DrawRecord r;
    // Fields past FieldCount are dropped, and a short record leaves its last fields at their
    // defaults.
    for (int i = 0; i < FieldCount && i < record.size(); ++i)
        r.fields[i] = record[i];
    return r;
}

DrawFileRead readDrawFile(const QString& path) {
    const RecordRead read = readRecords(path, DrawRecord::FieldCount);
    DrawFileRead result;
    result.status = read.status;
    result.detail = read.detail;
    result.recordCount = static_cast<int>(read.records.size());
    // Three records give four slots, 0..3, with draw 1 at index 1.
    result.table.resize(result.recordCount + 1);
    for (int i = 0; i < result.recordCount; ++i)
        result.table[i + 1] = DrawRecord::fromRecord(read.records[i]);
    return result;
}

bool writeDrawFile(const QString& path, const DrawTable& table, int count, QString* error) {
    QList<Record> records;
    records.reserve(count);
    // Stops at count or at the first slot the table lacks, whichever comes first.
    for (int i = 1; i <= count && table.has(i); ++i)
        records.append(table[i].toRecord());
    return writeRecords(path, records, error);
}

ImportOutcome importDrawFile(const QString& folder) {
    const QDir dir(folder);
    return importRecordFile(dir.filePath(DrawImportFileName), dir.filePath(DrawFileName),
                            DrawRecord::FieldCount);
}

} // namespace kazuna
