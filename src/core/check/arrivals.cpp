/*
 * Runs the arrival check on the purchase book and records it: the book is loaded if not yet read,
 * and when any card was judged its results are stored and the new wins marked told before one
 * save, whose failure only fills error.
 */
#include "core/check/arrivals.h"

#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"

namespace kazuna {

ArrivalOutcome checkArrivals(PurchaseBook& book, const DrawHistory& history, int first, int last,
                             bool seen) {
    ArrivalOutcome out;
    if (!book.isLoaded())
        book.load();
    const PreparedDraws draws(history.table(), history.drawCount());
    out.check = checkArrivedDraws(book.store(), cardKeys(book.store()), draws, history.prizes(),
                                  first, last, book.wins());
    if (out.check.results.empty())
        return out;
    book.setResults(out.check.results);
    book.markTold(out.check.toldPairs(), seen);
    if (!book.saveResults())
        out.error = saveFailureText(book, book.resultPath());
    return out;
}

} // namespace kazuna
