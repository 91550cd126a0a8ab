#pragma once

#include "core/common/loto6.h"
#include "core/common/recordfile.h"

#include <QString>

#include <array>

namespace kazuna {

inline constexpr int CardLineCount = 5; // lines A..E
inline constexpr int ResultSlotCount = 5;

// One line of a card: six numbers 1..43, 0 where no number was chosen.
struct CardLine {
    std::array<qint64, MainNumberCount> numbers{};

    // None of the six is 0.
    bool complete() const;
    // Ascending with neighbour swaps, so empty places (0) come first.
    void sort();
};

// One purchase card: the 38 numeric fields of a line of MyData.txt, numbered 1..38 as
// the columns of the file. Date, quantity and continuation are stored as positions in the window's
// choice lists, not as calendar values or counts.
struct PurchaseCard {
    static constexpr int FieldCount = 38;
    enum Field {
        Number = 1,      // 1-based position when the card was last saved
        YearPos = 2,     // 0 = 2000
        Draw = 3,        // first draw, 0 = not given
        MonthPos = 4,    // 0 = January
        DayPos = 5,      // 0 = day 1
        Continuous = 36, // 1 = continuous purchase
        UnitsPos = 37,   // 0 = 1 unit per line
        DrawsPos = 38,   // 0 = 1 draw
    };
    std::array<qint64, FieldCount> fields{};

    qint64& field(int n) { return fields[n - 1]; }
    qint64 field(int n) const { return fields[n - 1]; }

    // Line k (1..5 for A..E) occupies fields 6k..6k+5.
    static int firstFieldOf(int k) { return 6 * k; }
    CardLine line(int k) const;
    void setLine(int k, const CardLine& line);

    // The last line, from E back to A, whose first number is set; 0 when none.
    int linesUsed() const;
    qint64 units() const;
    qint64 draws() const;
    // LinePrice × lines used × units × draws.
    qint64 amount() const;

    Record toRecord() const;
    static PurchaseCard fromRecord(const Record& record);
};

// The stored outcome of the winning check for one card: the 15 fields of a line of
// MyData2.txt.
struct CardResult {
    static constexpr int FieldCount = 15;
    enum Field { Number = 1, Checked = 2, CheckType = 3, FirstCode = 4 };
    std::array<qint64, FieldCount> fields{};

    qint64& field(int n) { return fields[n - 1]; }
    qint64 field(int n) const { return fields[n - 1]; }
    bool checked() const { return field(Checked) != 0; }
    // The prize rank code of slot 1..5: 0 not checked yet, 1..5 prize, 6 no prize.
    qint64 code(int slot) const { return field(FirstCode - 1 + slot); }

    Record toRecord() const;
    static CardResult fromRecord(const Record& record);
};

// How a result code is shown: its text and colour.
struct ResultLook {
    enum class Colour { Grey, Red, ButtonText };
    QString text;
    Colour colour = Colour::ButtonText;
};
ResultLook resultLook(qint64 code);

// The numbers of one card as the printout writes them.
struct PrintNumbers {
    // Two-digit texts; "0" from the first empty place on.
    std::array<std::array<QString, MainNumberCount>, CardLineCount> text;
    // Lines before the line holding the first empty place; 5 when the card has none.
    int linesUsed = CardLineCount;
};
PrintNumbers printNumbers(const PurchaseCard& card);

// LinePrice × lines × units × draws, kept within range for values from a damaged file.
qint64 purchaseAmount(qint64 lines, qint64 units, qint64 draws);

// The amount as the purchase windows and printout show it: currency text and ".-".
QString amountText(qint64 yen);

// The card number and the counter of stored cards as the purchase windows show them.
QString cardNumberText(int index);
QString cardCounterText(int count);

} // namespace kazuna
