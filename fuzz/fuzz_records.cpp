// The one field and record reader of every data file, the record writer, and the rule that turns
// a field into the number written back.

#include "core/common/fieldreader.h"
#include "core/common/recordfile.h"
#include "core/common/textrules.h"
#include "fuzzsupport.h"

using namespace kazuna;
using namespace kazuna::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int fieldsPerRecord = 1 + data[0] % 40;
    const QByteArrayView bytes = inputOf(data + 1, size - 1);
    const QString text = QString::fromLatin1(bytes);

    // The reader ends, and every field it returns is a piece of the text.
    FieldReader reader(text);
    QString field;
    qsizetype fields = 0;
    while (reader.next(field)) {
        require(++fields <= text.size() + 1, "the field reader moves on");
        require(field.size() <= text.size(), "a field lies within the text");
    }
    require(reader.atEnd(), "the field reader ends at the end");

    // Records hold exactly their fields; a damaged tail is reported, never half a record.
    const RecordRead parsed = parseRecords(text, fieldsPerRecord);
    require(parsed.status == ReadStatus::Ok || parsed.status == ReadStatus::Truncated,
            "text parses as records or as a cut-off file");
    for (const Record& r : parsed.records)
        require(r.size() == fieldsPerRecord, "a record has all its fields");

    // Every field is written as its number, and that number reads back as written.
    for (const Record& r : parsed.records) {
        for (const QString& f : r) {
            const QString written = fieldAsWritten(f);
            require(fieldAsWritten(written) == written, "a written number reads back the same");
            require(!written.isEmpty() && !written.contains(QLatin1Char(',')),
                    "a written number is one plain field");
            twoDigit(written);
            twoDigit(static_cast<int>(leadingInteger(f)));
            toHalfWidth(f);
        }
    }

    // The same bytes as a file: what was read is written and reads back field for field.
    const QString path = scratchPath(QStringLiteral("records.txt"));
    writeBytes(path, bytes);
    // A file is its bytes decoded: a byte order mark skipped, UTF-8 and full-width digits read.
    const RecordRead read = readRecords(path, fieldsPerRecord);
    const TextRead decoded = decodeDataText(bytes.toByteArray());
    if (decoded.status != ReadStatus::Ok) {
        require(read.status == decoded.status, "a file that is not our text is refused as such");
        return 0;
    }
    const RecordRead expected = parseRecords(decoded.text, fieldsPerRecord);
    require(read.status == expected.status && read.records.size() == expected.records.size(),
            "a file reads as its text");
    const QString copy = scratchPath(QStringLiteral("copy.txt"));
    require(writeRecords(copy, read.records), "records are written");
    const RecordRead again = readRecords(copy, fieldsPerRecord);
    require(again.status == ReadStatus::Ok, "a written file reads cleanly");
    require(again.records.size() == read.records.size(), "a written file keeps every record");
    for (qsizetype i = 0; i < read.records.size(); ++i)
        for (int f = 0; f < fieldsPerRecord; ++f)
            require(again.records[i][f] == fieldAsWritten(read.records[i][f]),
                    "a written field reads back as its number");
    return 0;
}
