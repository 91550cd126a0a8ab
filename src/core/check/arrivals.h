#pragma once

#include "core/check/arrivalcheck.h"

#include <QString>

namespace kazuna {

class DrawHistory;
class PurchaseBook;

struct ArrivalOutcome {
    ArrivalCheck check;
    // Why the results or the marks of the told wins could not be saved; empty when they were.
    QString error;
};

// Draws first..last have come in: checks every card covering them against the history, stores
// the cards' results as the check of every card does, and marks the new wins told (seen when the
// player is shown them at once). The book is read first when no window has read it.
ArrivalOutcome checkArrivals(PurchaseBook& book, const DrawHistory& history, int first, int last,
                             bool seen);

} // namespace kazuna
