#pragma once

#include "core/common/loto6.h"
#include "core/draws/drawtable.h"

#include <QString>

#include <array>

namespace kazuna {

// The seven numbers typed for one draw: main numbers 1..6, then the bonus number.
using DrawEntry = std::array<QString, DrawnNumberCount>;

// What an entry field keeps when it loses focus: the typed text with full-width characters made
// half-width, or nothing when its value is above 43.
QString checkedEntryField(const QString& typed);

// Why a typed draw cannot be registered. Fields are numbered 1..6 (main numbers) and 7 (bonus).
struct EntryProblem {
    enum Kind {
        None,
        Missing,    // a field is empty
        NotANumber, // not a whole number, or outside 1..43
        Repeated,   // the same number twice among the seven
    } kind = None;
    int field = 0;  // the first field at fault (NotANumber, Repeated: its second occurrence)
    QString text;   // that field's text as typed (NotANumber)
    int number = 0; // the repeated number (Repeated)
};

// A draw with a 0, a number above 43 or a repeated number would skew every statistic and every
// winning check made from the history, so such an entry is refused as a whole.
EntryProblem checkDrawEntry(const DrawEntry& entry);

// The text stored for a field that passed checkDrawEntry: plain digits, half-width, no leading
// zero ("０７" becomes "7"), the same text the draw file will hold.
QString storedEntryField(const QString& typed);

// The record stored for an entry that passed checkDrawEntry as draw `number`: the number, an
// auxiliary value of 0 (a corrected draw loses whatever it carried), the seven stored fields.
DrawRecord enteredDraw(int number, const DrawEntry& entry);

} // namespace kazuna
