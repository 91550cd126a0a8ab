/*
 * Keeps draws in a compact form and moves them between memory and the draw file. A DrawRecord
 * holds each field as a small 16-bit number, or as its exact text when the field is anything else.
 * readDrawFile tries a fast reader of plain numbers first and falls back to the general text
 * reader, which stops at the first field that is not a number. writeDrawFile writes the table back
 * through the folder's save. importDrawFile replaces the draw file with the import file under the
 * rule in checkImportedDraw.
 */
#include "core/draws/drawtable.h"

#include "core/common/safesave.h"
#include "core/common/textrules.h"

#include <QDir>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kazuna {

namespace {
// The texts of the small numbers almost every field holds, made once and shared.
const QString& smallNumberText(int value) {
    // Built once on first use; callers pass only values 0..99.
    static const std::array<QString, 100> texts = [] {
        std::array<QString, 100> t;
        for (int i = 0; i < 100; ++i)
            t[std::size_t(i)] = QString::number(i);
        return t;
    }();
    return texts[std::size_t(value)];
}
} // namespace

// An Empty field gives an empty string and a Kept field its stored text. A plain value gives
// digits: 7 gives the shared "7", while 150 gives a new "150".
const QString DrawRecord::field(int n) const {
    const quint16 v = m_values[std::size_t(n - 1)];
    if (v == Empty)
        return {};
    if (v == Kept)
        return m_texts[n - 1];
    return v < 100 ? smallNumberText(v) : QString::number(v);
}

void DrawRecord::setPlain(int n, qint64 value) {
    // Larger or negative values go through setField as text, which calls back here only for values
    // up to MostPlain, so the two calls cannot loop.
    if (value >= 0 && value <= MostPlain) {
        m_values[std::size_t(n - 1)] = quint16(value);
        if (!m_texts.isEmpty())
            m_texts[n - 1].clear();
    } else {
        setField(n, QString::number(value));
    }
}

void DrawRecord::setField(int n, const QString& text) {
    const std::optional<qint64> v = plainDigits(text);
    // A leading zero keeps the text as it is: "07" stays "07" when written back, while "0" alone
    // is plain.
    if (v && *v <= MostPlain && (text.size() == 1 || text[0] != u'0')) {
        setPlain(n, *v);
        return;
    }
    if (text.isEmpty()) {
        m_values[std::size_t(n - 1)] = Empty;
        if (!m_texts.isEmpty())
            m_texts[n - 1].clear();
        return;
    }
    // The text list is created, with FieldCount entries, only when the first field is kept as
    // text, so all-plain records carry an empty list.
    m_values[std::size_t(n - 1)] = Kept;
    if (m_texts.isEmpty())
        m_texts.resize(FieldCount);
    m_texts[n - 1] = text;
}

void DrawRecord::setFields(const QStringList& texts) {
    // `value` gives an empty text for a missing entry, which makes that field Empty.
    for (int i = 0; i < FieldCount; ++i)
        setField(i + 1, texts.value(i));
}

qint64 DrawRecord::plainValue(int n) const {
    const quint16 v = m_values[std::size_t(n - 1)];
    if (v <= MostPlain)
        return v;
    if (v == Empty)
        return -1;
    // A kept text can still be plain when its number is above MostPlain: "70000" gives 70000.
    const QString& text = m_texts[n - 1];
    const std::optional<qint64> value = plainDigits(text);
    return value && (text.size() == 1 || text[0] != u'0') ? *value : -1;
}

int DrawRecord::number(int n) const {
    const quint16 plain = m_values[std::size_t(n - 1)];
    if (plain <= MostPlain)
        return plain;
    if (plain == Empty)
        return 0;
    // A value beyond the int range is clamped to the nearest int limit.
    const qint64 v = leadingInteger(m_texts[n - 1]);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

Record DrawRecord::toRecord() const {
    Record record;
    record.reserve(FieldCount);
    for (int n = 1; n <= FieldCount; ++n)
        record.append(field(n));
    return record;
}

DrawRecord DrawRecord::fromRecord(const Record& record) {
    DrawRecord r;
    r.setFields(record);
    return r;
}

namespace {
// The general reader, for files our saves did not write: every rule of the record reader.
void readDrawText(const QString& all, DrawFileRead& result) {
    // Every field of a stored draw is a number: anything else is damage, kept from the next save
    // rather than silently written back as 0. The draws before it are still shown.
    qsizetype damageAt = -1;
    result.status =
        scanRecords(all, DrawRecord::FieldCount, [&](std::span<const QStringView> fields) {
            // Once damage is found or MaxDraws records are stored, later records are skipped. Any
            // record past the limit marks damage at offset 0.
            if (damageAt >= 0 || result.recordCount >= MaxDraws) {
                damageAt = std::max<qsizetype>(damageAt, 0);
                return;
            }
            for (QStringView f : fields) {
                if (!isNumberField(f)) {
                    // The offset of the bad field in the whole text, turned into a line number
                    // below.
                    damageAt = f.data() - all.data();
                    return;
                }
            }
            const int slot = ++result.recordCount;
            // The table grows by one slot per record and always keeps recordCount + 1 slots, the
            // last one spare.
            result.table.resize(slot + 1);
            DrawRecord& r = result.table[slot];
            for (int i = 0; i < DrawRecord::FieldCount; ++i)
                r.setField(i + 1, fields[i].toString());
        });
    // Records beyond MaxDraws make the file TooLarge rather than Damaged, and no line is given.
    if (damageAt >= 0 && result.recordCount >= MaxDraws) {
        result.status = ReadStatus::TooLarge;
    } else if (damageAt >= 0) {
        result.status = ReadStatus::Damaged;
        result.line = lineOf(all, damageAt);
    }
}
} // namespace

DrawFileRead readDrawFile(const QString& path) {
    DrawFileRead result;
    DataRead file = readDataBytes(path, false);
    result.status = file.status;
    result.detail = file.detail;
    result.line = file.line;
    // The spare slot is there even when the file is missing or cannot be read.
    result.table.resize(1);
    if (file.status != ReadStatus::Ok)
        return result;
    // Straight into the table, with room for every line and the spare slot.
    result.table.reserve(static_cast<int>(
        std::min<qsizetype>(lineEnds(file.bytes) + 2, std::numeric_limits<int>::max())));
    const bool plain = readPlainRecords(file.bytes, DrawRecord::FieldCount, [&](const qint64* v) {
        // Returning false stops the fast reader at the limit.
        if (result.recordCount >= MaxDraws)
            return false;
        const int slot = ++result.recordCount;
        result.table.resize(slot + 1);
        DrawRecord& r = result.table[slot];
        for (int i = 0; i < DrawRecord::FieldCount; ++i)
            r.setPlain(i + 1, v[i]);
        return true;
    });
    if (plain)
        return result;
    // Whatever the fast reader stored is discarded, and the general reader starts again from the
    // first record.
    result.recordCount = 0;
    result.table.resize(1);
    checkDataContent(file);
    result.status = file.status;
    result.line = file.line;
    if (file.status != ReadStatus::Ok)
        return result;
    readDrawText(file.text(), result);
    return result;
}

QString drawLimitText() {
    return QStringLiteral("登録できるのは第%1回までです。").arg(MaxDraws);
}

bool writeDrawFile(const QString& path, const DrawTable& table, int count, QString* error) {
    // Each field as writeRecords writes it: a plain number as its digits, any other text as its
    // value written plainly.
    QByteArray out;
    // Roughly 32 bytes per record are reserved, and a negative count reserves nothing.
    out.reserve(qsizetype(std::max(count, 0)) * 32);
    char digits[24];
    // Stops at the table's last slot even when `count` is larger.
    for (int i = 1; i <= count && table.has(i); ++i) {
        const DrawRecord& record = table[i];
        for (int n = 1; n <= DrawRecord::FieldCount; ++n) {
            if (n > 1)
                out += ',';
            const qint64 plain = record.plainValue(n);
            // Plain values are written with to_chars, with no locale and no string made. Other
            // texts are written as fieldAsWritten gives them, in Latin-1.
            if (plain >= 0)
                out.append(digits,
                           std::to_chars(digits, digits + sizeof digits, plain).ptr - digits);
            else
                out += fieldAsWritten(record.field(n)).toLatin1();
        }
        // Every record ends with CR LF.
        out += "\r\n";
    }
    // Through the folder's save: a kill leaves the old or the new file, and the old version goes
    // to the backups.
    return saveFile(path, out, error) != SaveResult::Failed;
}

namespace {
// A field that opens with a number ("1;0;2;8" as well) is taken as meant to be one.
bool startsLikeNumber(QStringView field) {
    // "+5", ".5" and "-.5" count as starting like a number; "abc" does not.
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
    // A field that starts like a number but is not a valid number field rejects the whole import.
    // Fields with no number at all pass this loop.
    for (int f = 0; f < DrawRecord::FieldCount; ++f) {
        if (!isNumberField(fields[f]) && startsLikeNumber(fields[f]))
            return QStringLiteral("「%1」は数字ではありません。").arg(fields[f].trimmed());
    }
    // Record 5 whose first field says 4 is reported as "第5回のデータがありません".
    if (!isNumberField(fields[0]) || leadingNumber(fields[0]) != double(index))
        return QStringLiteral("第%1回のデータがありません。").arg(index);
    for (int f = 2; f < DrawRecord::FieldCount; ++f) {
        // A field with no number at all reads as 0, as it always has.
        if (!isNumberField(fields[f])) {
            ++zeroFields;
            continue;
        }
        const double n = leadingNumber(fields[f]);
        // "44" is rejected when it exceeds HighestNumber, "0" is below 1 and "3.5" is not whole.
        if (n < 1 || n > HighestNumber || n != std::floor(n))
            return QStringLiteral("%1は1～%2の数字ではありません。")
                .arg(fields[f].trimmed())
                .arg(HighestNumber);
    }
    // The second field is only counted when it holds no number; its value is not checked.
    if (!isNumberField(fields[1]))
        ++zeroFields;
    return {};
}

ImportOutcome importDrawFile(const QString& folder) {
    const QDir dir(folder);
    // The draw rules are handed to importRecordFile, which reads the import file and writes the
    // draw file in the same folder.
    ImportRules rules;
    rules.fieldsPerRecord = DrawRecord::FieldCount;
    rules.maxRecords = MaxDraws;
    rules.check = checkImportedDraw;
    return importRecordFile(dir.filePath(DrawImportFileName), dir.filePath(DrawFileName), rules);
}

} // namespace kazuna
