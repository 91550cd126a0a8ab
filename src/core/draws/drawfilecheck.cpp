/*
 * Checks the draw file and the prize file in `dir`, reporting every problem through `c` without
 * changing either file. Each file is read only when `c.text` yields its text, and `c.records`
 * hands the callback one record at a time with its fields, its position and its line. A draw must
 * carry its own position as its number, a number in its second field, main and bonus numbers from
 * 1 to HighestNumber, no main number twice and a bonus that is not among the mains. Every prize
 * field must be a number of zero or more.
 */
#include "core/draws/drawfilecheck.h"

#include "core/common/loto6.h"
#include "core/common/textrules.h"
#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"

namespace kazuna {

void checkDrawFiles(const QDir& dir, FileCheck& c) {
    if (const auto text = c.text(dir, DrawFileName)) {
        c.records(
            DrawFileName, *text, DrawRecord::FieldCount,
            [&](std::span<const QStringView> f, qsizetype index, int line) {
                // A range from `index` to `index` means the draw number must equal the record's
                // position: the third record must say 3.
                if (!c.inRange(f[0], double(index), double(index)))
                    c.add(DrawFileName, line,
                          QStringLiteral("第%1回のはずの回号が「%2」です。")
                              .arg(index)
                              .arg(f[0].trimmed()));
                if (!isNumberField(f[1]))
                    c.add(DrawFileName, line,
                          QStringLiteral("「%1」は数字ではありません。").arg(f[1].trimmed()));
                // Bit n is set once main number n has been seen, so a repeat is found with one
                // test.
                quint64 mains = 0;
                for (int i = 2; i < DrawRecord::FieldCount; ++i) {
                    if (!c.inRange(f[i], 1, HighestNumber)) {
                        c.add(DrawFileName, line,
                              QStringLiteral("「%1」は1～%2の数字ではありません。")
                                  .arg(f[i].trimmed())
                                  .arg(HighestNumber));
                        // A value outside 1..HighestNumber gets no bit, so it is neither compared
                        // nor remembered.
                        continue;
                    }
                    const int n = int(leadingNumber(f[i]));
                    const quint64 bit = quint64(1) << n;
                    // The last field is the bonus: it is only compared with the mains, never added
                    // to them.
                    if (i == DrawRecord::FieldCount - 1) {
                        if (mains & bit)
                            c.add(DrawFileName, line,
                                  QStringLiteral("ボーナス数字「%1」が本数字と同じです。").arg(n));
                    } else if (mains & bit) {
                        // A main number such as 12 appearing in both the third and the fifth field
                        // is reported once, when its second copy is reached.
                        c.add(DrawFileName, line,
                              QStringLiteral("本数字「%1」が2回あります。").arg(n));
                    }
                    if (i < DrawRecord::FieldCount - 1)
                        mains |= bit;
                }
            });
    }

    if (const auto text = c.text(dir, PrizeFileName)) {
        c.records(
            PrizeFileName, *text, PrizeTable::FieldCount,
            [&](std::span<const QStringView> f, qsizetype index, int line) {
                if (!c.inRange(f[0], double(index), double(index)))
                    c.add(PrizeFileName, line,
                          QStringLiteral("第%1回のはずの回号が「%2」です。")
                              .arg(index)
                              .arg(f[0].trimmed()));
                // The draw number in the first field is checked again here as an amount.
                for (QStringView field : f)
                    if (!isNumberField(field) || leadingNumber(field) < 0) {
                        c.add(PrizeFileName, line,
                              QStringLiteral("「%1」は金額ではありません。").arg(field.trimmed()));
                        // Only the first bad field of a line is reported, so each prize line gives
                        // at most one such message.
                        break;
                    }
            });
    }
}

} // namespace kazuna
