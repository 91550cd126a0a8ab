#pragma once

#include "core/common/recordfile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace kazuna {

inline const QString PrizeFileName = QStringLiteral("HitData2.dat");

// "#,##0": the whole number with a comma between every three digits, whatever the user's
// locale says ("1,884,619,690", "-1,000", "0").
QString groupedNumber(qint64 value);

// The prize amounts of every draw: record i holds draw i. Fields, numbered 1..14 as in the file:
// 3/4 winners and prize per winner of the 1st prize, 5/6 of the 2nd, … 11/12 of the 5th,
// 13 the carry-over. Fields 1, 2 and 14 are kept but not shown.
class PrizeTable {
public:
    static constexpr int FieldCount = 14;
    static constexpr int FirstShown = 3;
    static constexpr int CarryOver = 13;

    // Reads the file; a missing file gives an empty table and ReadStatus::Missing. A damaged
    // tail still leaves the complete records before it.
    ReadStatus load(const QString& path);
    void setRecords(const QList<Record>& records);

    int count() const { return static_cast<int>(m_values.size() / FieldCount); }
    bool has(qint64 draw) const { return draw >= 1 && draw <= count(); }

    // Field f (1..14) of draw `draw` as the file holds it; empty outside the table.
    QString field(qint64 draw, int f) const;
    // The amount a field stands for, as a 64-bit whole number. Plain whole numbers are taken
    // exactly; anything else by the leading-number rule, rounded.
    static qint64 amount(const QString& field);
    // amount(field(draw, f)) without copying the field out: the all-cards check prices every
    // winning line of every card.
    qint64 amountAt(qint64 draw, int f) const;

    // What the prize window shows for field f (3..13): the amount as "#,##0"; for an amount
    // of 0, "該当なし" (no winner) in fields 3..12 and "0" for the carry-over.
    static QString shownText(const QString& field, int f);
    QString shownText(qint64 draw, int f) const { return shownText(field(draw, f), f); }

    QString detail() const { return m_detail; }
    // The damaged or overlong line of the last load.
    int damagedLine() const { return m_line; }

private:
    void clear();
    // Appends one field: as its number when its text is exactly a plain number, else as text.
    void appendField(QStringView text);

    // FieldCount values per record. A full file holds nearly half a million fields, almost all
    // plain amounts: each is kept as its number, which gives back its text exactly. A field with
    // any other text holds -(i + 1) for its text m_texts[i].
    std::vector<qint64> m_values;
    QStringList m_texts;
    QString m_detail;
    int m_line = 0;
};

} // namespace kazuna
