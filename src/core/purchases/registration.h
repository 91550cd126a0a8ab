#pragma once

#include "core/purchases/purchasecard.h"

#include <QString>

#include <functional>

namespace kazuna {

// The rules a card must meet before the purchase window registers it, and the texts the window
// derives from its entries. Entries are a card as the window shows it: list positions, -1 for a
// list without a choice.

// Why the entries cannot be registered, in the order the window asks.
enum class EntryProblem {
    None,
    BookFull,       // a new card, and the book holds as many as it can
    NoDraw,         // no draw number typed
    FirstLineOpen,  // line A has an empty place
    RepeatedNumber, // a line holds a number twice
};

struct EntryCheck {
    EntryProblem problem = EntryProblem::None;
    // For RepeatedNumber: the card field of the first of the two equal numbers.
    int field = 0;
};

// `drawTyped` is whether the draw box holds anything: a typed 0 is a draw number here.
// `between` runs between the comparisons of the duplicate check, which has always let the
// window take its events meanwhile.
EntryCheck checkEntries(const PurchaseCard& entries, bool drawTyped, bool newCard, bool bookFull,
                        const std::function<void()>& between = {});

// The field of the first of two equal numbers in a line, lines from A; the check ends at the
// first line with an empty place. 0 when no line repeats a number.
int firstRepeatedField(const PurchaseCard& entries, const std::function<void()>& between = {});

// The card to store: a list without a choice is stored as its first position.
PurchaseCard cardFromEntries(const PurchaseCard& entries);

// The draw span beside the draw box: "回" for one draw, else "回から N回まで" (N left out when
// no draw number is typed). `typed` is the box's text.
QString drawSpanText(const QString& typed, int drawsPosition);

// A draw number box takes digits only; blanks around them are harmless.
bool isDrawDigits(const QString& text);

} // namespace kazuna
