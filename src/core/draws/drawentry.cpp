/*
 * Turns the seven typed fields of one draw into a stored draw record. checkDrawEntry looks at
 * every field for emptiness first, then for range, then for repeats, so the reported problem is
 * the first of the earliest kind. enteredDraw should only see entries that passed it.
 */
#include "core/draws/drawentry.h"

#include "core/common/textrules.h"

namespace kazuna {

namespace {

// The value of a field when it is a whole number written in digits only, else 0.
int wholeNumber(const QString& typed) {
    const QString t = toHalfWidth(typed).trimmed();
    // More than four characters fails at once; for example "０７" becomes "07", which gives 7.
    if (t.isEmpty() || t.size() > 4)
        return 0;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return t.toInt();
}
} // namespace

QString checkedEntryField(const QString& typed) {
    const QString converted = toHalfWidth(typed);
    // leadingNumber skips blanks, so "4 4" reads as 44 and the field is cleared.
    return leadingNumber(converted) > HighestNumber ? QString() : converted;
}

EntryProblem checkDrawEntry(const DrawEntry& entry) {
    EntryProblem problem;
    for (int i = 0; i < DrawnNumberCount; ++i) {
        if (entry[i].trimmed().isEmpty()) {
            problem.kind = EntryProblem::Missing;
            problem.field = i + 1;
            return problem;
        }
    }
    for (int i = 0; i < DrawnNumberCount; ++i) {
        const int n = wholeNumber(entry[i]);
        if (n < 1 || n > HighestNumber) {
            problem.kind = EntryProblem::NotANumber;
            problem.field = i + 1;
            problem.text = entry[i];
            return problem;
        }
    }
    // Indexing by n is in bounds only because the loop above already held every value to 1..43.
    bool seen[HighestNumber + 1] = {};
    for (int i = 0; i < DrawnNumberCount; ++i) {
        const int n = wholeNumber(entry[i]);
        if (seen[n]) {
            problem.kind = EntryProblem::Repeated;
            problem.field = i + 1;
            problem.number = n;
            return problem;
        }
        seen[n] = true;
    }
    return problem;
}

QString storedEntryField(const QString& typed) {
    return fieldAsWritten(toHalfWidth(typed));
}

DrawRecord enteredDraw(int number, const DrawEntry& entry) {
    DrawRecord r;
    r.setPlain(1, number);
    r.setPlain(2, 0);
    // The seven numbers go to fields 3 through 9.
    for (int f = 1; f <= DrawnNumberCount; ++f)
        r.setField(2 + f, storedEntryField(entry[f - 1]));
    return r;
}

} // namespace kazuna
