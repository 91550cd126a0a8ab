#include "core/draws/drawtable.h"

#include "core/common/textrules.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kazuna {

int DrawRecord::number(int n) const {
    const qint64 v = leadingInteger(field(n));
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
    for (int i = 0; i < FieldCount && i < record.size(); ++i)
        r.fields[i] = record[i];
    return r;
}

DrawFileRead readDrawFile(const QString& path) {
    DrawFileRead result;
    const TextRead file = readDataText(path);
    result.status = file.status;
    result.detail = file.detail;
    result.line = file.line;
    result.table.resize(1);
    if (file.status != ReadStatus::Ok)
        return result;
    // Straight into the table: a history of 30,000 draws holds 270,000 fields.
    result.table.reserve(static_cast<int>(std::min<qsizetype>(
        mostRecords(file.text, DrawRecord::FieldCount) + 1, std::numeric_limits<int>::max())));
    // Nearly every field is "0" or one of the numbers 1..43: each such text is made once and shared
    // by every field that holds it, which halves the memory of the table.
    std::array<QString, 100> common;
    const auto text = [&common](QStringView field) {
        const auto digit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
        const qsizetype n = field.size();
        if (n < 1 || n > 2 || !digit(field[0]) || !digit(field[n - 1]) ||
            (n == 2 && field[0] == QLatin1Char('0')))
            return field.toString();
        const int value = n == 1 ? field[0].unicode() - '0'
                                 : (field[0].unicode() - '0') * 10 + (field[1].unicode() - '0');
        QString& shared = common[value];
        if (shared.isNull())
            shared = field.toString();
        return shared;
    };
    // Every field of a stored draw is a number: anything else is damage, kept from the next save
    // rather than silently written back as 0. The draws before it are still shown.
    qsizetype damageAt = -1;
    const QStringView all = file.text;
    result.status =
        scanRecords(file.text, DrawRecord::FieldCount, [&](std::span<const QStringView> fields) {
            if (damageAt >= 0 || result.recordCount >= MaxDraws) {
                damageAt = std::max<qsizetype>(damageAt, 0);
                return;
            }
            for (QStringView f : fields) {
                if (!isNumberField(f)) {
                    damageAt = f.data() - all.data();
                    return;
                }
            }
            const int slot = ++result.recordCount;
            result.table.resize(slot + 1);
            DrawRecord& r = result.table[slot];
            for (int i = 0; i < DrawRecord::FieldCount; ++i)
                r.fields[i] = text(fields[i]);
        });
    if (damageAt >= 0 && result.recordCount >= MaxDraws) {
        result.status = ReadStatus::TooLarge;
    } else if (damageAt >= 0) {
        result.status = ReadStatus::Damaged;
        result.line = lineOf(all, damageAt);
    }
    return result;
}

bool writeDrawFile(const QString& path, const DrawTable& table, int count, QString* error) {
    QList<Record> records;
    records.reserve(count);
    for (int i = 1; i <= count && table.has(i); ++i)
        records.append(table[i].toRecord());
    return writeRecords(path, records, error);
}

namespace {
// A field that opens with a number ("1;0;2;8" as well) is taken as meant to be one.
bool startsLikeNumber(QStringView field) {
    field = field.trimmed();
    if (field.startsWith(QLatin1Char('-')) || field.startsWith(QLatin1Char('+')))
        field = field.sliced(1);
    if (field.startsWith(QLatin1Char('.')))
        field = field.sliced(1);
    return !field.isEmpty() && field[0].unicode() >= '0' && field[0].unicode() <= '9';
}
} // namespace

QString checkImportedDraw(std::span<const QStringView> fields, qsizetype index,
                          qsizetype& zeroFields) {
    for (int f = 0; f < DrawRecord::FieldCount; ++f) {
        if (!isNumberField(fields[f]) && startsLikeNumber(fields[f]))
            return QStringLiteral("「%1」は数字ではありません。").arg(fields[f].trimmed());
    }
    if (!isNumberField(fields[0]) || leadingNumber(fields[0]) != double(index))
        return QStringLiteral("第%1回のデータがありません。").arg(index);
    for (int f = 2; f < DrawRecord::FieldCount; ++f) {
        // A field with no number at all reads as 0, as it always has.
        if (!isNumberField(fields[f])) {
            ++zeroFields;
            continue;
        }
        const double n = leadingNumber(fields[f]);
        if (n < 1 || n > HighestNumber || n != std::floor(n))
            return QStringLiteral("%1は1～%2の数字ではありません。")
                .arg(fields[f].trimmed())
                .arg(HighestNumber);
    }
    if (!isNumberField(fields[1]))
        ++zeroFields;
    return {};
}

ImportOutcome importDrawFile(const QString& folder) {
    const QDir dir(folder);
    ImportRules rules;
    rules.fieldsPerRecord = DrawRecord::FieldCount;
    rules.maxRecords = MaxDraws;
    rules.check = checkImportedDraw;
    return importRecordFile(dir.filePath(DrawImportFileName), dir.filePath(DrawFileName), rules);
}

} // namespace kazuna
