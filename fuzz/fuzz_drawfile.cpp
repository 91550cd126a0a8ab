// The draw file "OldData.dat": reading it into the table, the statistics over it, writing it
// back, and replacing it from the import file "kazuna_Data.txt".

#include "core/common/textrules.h"
#include "core/draws/drawtable.h"
#include "core/stats/drawstatistics.h"
#include "fuzzsupport.h"

#include <QDir>
#include <QFileInfo>

using namespace kazuna;
using namespace kazuna::fuzz;

namespace {
// A one-record history in the draw file's line format: the file an import must leave untouched
// when it fails.
const QByteArray Stored = "1,0,1,2,3,4,5,6,7\r\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes = inputOf(data, size);

    const QString path = scratchPath(DrawFileName);
    writeBytes(path, bytes);
    // The bytes are read first as the history itself.
    const DrawFileRead read = readDrawFile(path);
    require(read.table.slotCount() == read.recordCount + 1, "the table keeps its spare slot");
    for (int i = 1; i <= read.recordCount; ++i) {
        const DrawRecord& r = read.table[i];
        // Every accessor is called on every record only so that a crash in any of them ends the
        // run.
        for (int n = 1; n <= DrawRecord::FieldCount; ++n)
            r.number(n);
        for (int m = 1; m <= 6; ++m)
            r.main(m);
        r.bonus();
    }
    // The input length's parity picks with or without the bonus, so both modes are exercised.
    const bool withBonus = size % 2 == 0;
    const DrawStatistics all = computeDrawStatistics(read.table, 1, read.recordCount, withBonus);
    for (int n = 1; n <= HighestNumber; ++n) {
        require(all.appearances[n] >= 0 && all.appearances[n] <= read.recordCount,
                "a count is within the draws");
        require(all.seenBefore[n] <= all.lastSeen[n],
                "the second-to-last draw comes before the last");
        require(all.appearances[n] <= all.mostAppearances, "the largest count is the largest");
    }
    // A second range, starting where statisticsFirstDraw puts it; its result is computed but not
    // checked.
    computeDrawStatistics(read.table, statisticsFirstDraw(read.recordCount, true, 5),
                          read.recordCount, withBonus);

    // What was read is written back whole and reads back as its numbers.
    if (read.status == ReadStatus::Ok || read.status == ReadStatus::Truncated) {
        const QString copy = scratchPath(QStringLiteral("copy.dat"));
        require(writeDrawFile(copy, read.table, read.recordCount), "the table is written");
        const DrawFileRead again = readDrawFile(copy);
        require(again.status == ReadStatus::Ok && again.recordCount == read.recordCount,
                "the written file reads back whole");
        for (int i = 1; i <= read.recordCount; ++i)
            for (int n = 1; n <= DrawRecord::FieldCount; ++n)
                require(again.table[i].field(n) == fieldAsWritten(read.table[i].field(n)),
                        "a written field reads back as its number");
    }

    // The same bytes as an import: either the history is replaced and the import file is gone,
    // or nothing changes at all.
    const QString folder = freshFolder(QStringLiteral("import"));
    const QDir dir(folder);
    // The known history sits beside the import, so a failed import can be compared byte for byte.
    writeBytes(dir.filePath(DrawFileName), Stored);
    writeBytes(dir.filePath(DrawImportFileName), bytes);
    const ImportOutcome outcome = importDrawFile(folder);
    if (outcome.kind == ImportOutcome::Imported) {
        require(!QFileInfo::exists(dir.filePath(DrawImportFileName)), "the import is consumed");
        const DrawFileRead imported = readDrawFile(dir.filePath(DrawFileName));
        require(imported.status == ReadStatus::Ok && imported.recordCount == outcome.count,
                "the imported history reads back whole");
    } else {
        require(outcome.kind == ImportOutcome::Failed, "an import file is there");
        require(!outcome.reason.isEmpty(), "a failed import says why");
        require(readBytes(dir.filePath(DrawFileName)) == Stored, "a failed import changes nothing");
        require(readBytes(dir.filePath(DrawImportFileName)) == bytes, "a failed import is kept");
    }
    return 0;
}
