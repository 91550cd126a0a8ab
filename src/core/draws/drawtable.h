#pragma once

#include "core/common/loto6.h"
#include "core/common/recordfile.h"

#include <QString>

#include <array>
#include <vector>

namespace kazuna {

inline const QString DrawFileName = QStringLiteral("OldData.dat");
inline const QString DrawImportFileName = QStringLiteral("kazuna_Data.txt");
// Why no draw after MaxDraws can be registered: "登録できるのは第32767回までです。"
QString drawLimitText();

// One draw: draw number, auxiliary value, six main numbers, bonus number. Fields are numbered
// 1..9 as the columns of the file and keep the text the file holds.
class DrawRecord {
public:
    static constexpr int FieldCount = 9;

    // The text of field n, as the file holds it.
    const QString field(int n) const; // const: an assignment to it would be lost
    void setField(int n, const QString& text);
    // Fields 1.. in order, from a list of texts (missing ones empty).
    void setFields(const QStringList& texts);
    // Field n as the plain decimal text of `value` (0 or more), as our saves write it.
    void setPlain(int n, qint64 value);
    // The number field n holds when its text is exactly the plain decimal of a whole number (no
    // blanks, sign, point or leading zero; "0" itself is plain), as our saves write it; -1 for
    // any other text, the empty one included.
    qint64 plainValue(int n) const;
    // The numeric value of field n by the leading-number rule, fraction dropped.
    int number(int n) const;
    // Main number i (1..6) and the bonus.
    int main(int i) const { return number(2 + i); }
    int bonus() const { return number(9); }

    Record toRecord() const;
    static DrawRecord fromRecord(const Record& record);

private:
    // A history at the limit holds 32,767 draws and nearly every field is a small plain number:
    // such a field is kept as that number, two bytes instead of a string of its own. Any other
    // text (a sign, blanks, leading zeros, a fraction, a large number) is kept as it is.
    static constexpr quint16 Empty = 0xFFFE;
    static constexpr quint16 Kept = 0xFFFF; // the text is in m_texts
    static constexpr quint16 MostPlain = 0xFFFD;
    std::array<quint16, FieldCount> m_values{Empty, Empty, Empty, Empty, Empty,
                                             Empty, Empty, Empty, Empty};
    QStringList m_texts; // FieldCount texts once any field is kept as text
};

// The draws, 1-based: slot i holds draw i. The table keeps one spare slot after the stored
// draws, where the draw being entered is assembled.
class DrawTable {
public:
    // Number of slots (stored draws plus the spare one).
    int slotCount() const { return static_cast<int>(m_slots.size()); }
    // Grows or shrinks to `slots` slots, keeping the contents of those that remain.
    void resize(int slots) { m_slots.resize(slots > 0 ? slots : 0); }
    void reserve(int slots) { m_slots.reserve(slots > 0 ? slots : 0); }

    DrawRecord& operator[](int i) { return m_slots[i - 1]; }
    const DrawRecord& operator[](int i) const { return m_slots[i - 1]; }
    bool has(int i) const { return i >= 1 && i <= slotCount(); }

private:
    std::vector<DrawRecord> m_slots;
};

struct DrawFileRead {
    ReadStatus status = ReadStatus::Missing;
    int recordCount = 0; // complete records read (the table holds recordCount + 1 slots)
    DrawTable table;
    QString detail;
    int line = 0; // the damaged line
};

// Reads a draw file into a table with its spare slot. A file with a damaged tail still yields
// its complete records; the status says what was wrong.
DrawFileRead readDrawFile(const QString& path);

// Rewrites the whole draw file with records 1..count of the table, atomically.
bool writeDrawFile(const QString& path, const DrawTable& table, int count,
                   QString* error = nullptr);

// Replaces OldData.dat in `folder` by the records of kazuna_Data.txt and deletes the import file.
// The import must hold draws 1..n in order with every main and bonus number in 1..43; a field
// with no number at all still reads as 0 (counted in the outcome).
ImportOutcome importDrawFile(const QString& folder);
// The rule each imported draw (record `index`) must meet: empty when it does, else why not.
QString checkImportedDraw(std::span<const QStringView> fields, qsizetype index,
                          qsizetype& zeroFields);

} // namespace kazuna
