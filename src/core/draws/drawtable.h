#pragma once

#include "core/common/loto6.h"
#include "core/common/recordfile.h"

#include <QString>

#include <array>
#include <vector>

namespace kazuna {

inline const QString DrawFileName = QStringLiteral("OldData.dat");
inline const QString DrawImportFileName = QStringLiteral("kazuna_Data.txt");

// One draw: draw number, auxiliary value, six main numbers, bonus number. Fields are numbered
// 1..9 as the columns of the file and held as the text the reader returned.
struct DrawRecord {
    static constexpr int FieldCount = 9;
    std::array<QString, FieldCount> fields;

    QString& field(int n) { return fields[n - 1]; }
    const QString& field(int n) const { return fields[n - 1]; }
    // The numeric value of field n by the leading-number rule, fraction dropped.
    int number(int n) const;
    // Main number i (1..6) and the bonus.
    int main(int i) const { return number(2 + i); }
    int bonus() const { return number(9); }

    Record toRecord() const;
    static DrawRecord fromRecord(const Record& record);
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
