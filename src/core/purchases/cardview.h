#pragma once

#include "core/purchases/purchasecard.h"

#include <array>

namespace kazuna {

// Numbers of lines A..E, 1..43 each, 0 where a line has no number.
using CardLines = std::array<std::array<int, MainNumberCount>, CardLineCount>;

// What the purchase card window ("MyData") offers the other windows, which reach it through the
// registry (`windows.as<CardView>(forms::PurchaseCard)`) without knowing its class.
class CardView {
public:
    virtual ~CardView() = default;
    // The card as shown, edits not yet registered included. List positions are as chosen, -1 for
    // a list without a choice; line numbers are list positions too (position n is number n).
    virtual PurchaseCard shownCard() const = 0;
    // Frames line k (1..5 for A..E) for the winning check; any other k takes the frame away.
    virtual void highlightLine(int k) = 0;
    // Turns to a new, unregistered card holding `lines`; registering stays the player's step.
    // False while a registration is running.
    virtual bool startNewCard(const CardLines& lines) = 0;
};

} // namespace kazuna
