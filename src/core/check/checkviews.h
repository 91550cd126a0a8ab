#pragma once

#include "core/settings/option.h"

#include <QString>

namespace kazuna {

// What the check subsystem's windows offer the other windows, which reach them through the
// registry (`windows.showAs<PrizeAmountsView>(forms::PrizeAmounts)`) without knowing their classes.

// The prize amounts window ("frmHaitou").
class PrizeAmountsView {
public:
    virtual ~PrizeAmountsView() = default;
    // Shows the draw as typed, enlarged, as if it had been typed and "表　示" pressed.
    virtual void showDraw(const QString& draw) = 0;
};

// Whether the winning check opens in history mode (checking the card the purchase window shows).
inline constexpr BoolOption HistoryModeOption{CheckListSection, QLatin1String("HitCheck1"), false};

// The winning check ("frmHit").
class WinningCheckView {
public:
    virtual ~WinningCheckView() = default;
    // Compares the purchase window's card (true) or a typed line, as ticking the box does.
    virtual void setHistoryMode(bool history) = 0;
};

} // namespace kazuna
