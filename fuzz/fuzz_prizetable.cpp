// The prize file "HitData2.dat": reading it, and the texts the prize window shows for its fields.

#include "core/draws/prizetable.h"
#include "fuzzsupport.h"

#include <QtEndian>

#include <cstring>

using namespace kazuna;
using namespace kazuna::fuzz;

// Uses the first eight input bytes as a number for groupedNumber, then the whole input, those
// bytes included, as the prize file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The grouping of any whole number reads back as that number.
    if (size >= 8) {
        qint64 value = 0;
        // memcpy reads the bytes in host order with no aligned load, so any 64-bit value,
        // negatives included, can arise.
        std::memcpy(&value, data, sizeof value);
        const QString grouped = groupedNumber(value);
        bool ok = false;
        // The copy is needed because remove changes the string; ok must be true as well.
        require(QString(grouped).remove(QLatin1Char(',')).toLongLong(&ok) == value && ok,
                "a grouped number is the number");
    }

    const QString path = scratchPath(PrizeFileName);
    writeBytes(path, inputOf(data, size));
    PrizeTable table;
    const ReadStatus status = table.load(path);
    require(status != ReadStatus::Missing, "the file is there");
    require(!table.has(0) && !table.has(table.count() + 1), "only draws 1..count are held");
    // At most 200 draws are walked.
    const int last = std::min(table.count(), 200);
    for (int draw = 1; draw <= last; ++draw) {
        for (int f = 1; f <= PrizeTable::FieldCount; ++f) {
            const QString field = table.field(draw, f);
            PrizeTable::amount(field);
            if (f >= PrizeTable::FirstShown && f <= PrizeTable::CarryOver)
                require(!table.shownText(draw, f).isEmpty(), "every prize box shows a text");
        }
    }
    require(table.field(table.count() + 1, 3).isEmpty(), "outside the table there is nothing");
    return 0;
}
