#pragma once

#include <QLatin1String>

// Every window's form name: its object name, the name `--show`, the registry and the tests know it
// by. Spelled here once; windows and callers use these names.
namespace kazuna::forms {

inline constexpr QLatin1String Main("dedi6Main");
inline constexpr QLatin1String Splash("frmSplash");
inline constexpr QLatin1String Options("frmSetOptions");
inline constexpr QLatin1String Tip("frmTip");
inline constexpr QLatin1String DrawResults("OldData");
inline constexpr QLatin1String PurchaseCard("MyData");
inline constexpr QLatin1String AmountDetails("MyData2");
inline constexpr QLatin1String PurchaseLedger("frmMyTable");
inline constexpr QLatin1String WinningCheck("frmHit");
inline constexpr QLatin1String PrizeAmounts("frmHaitou");
inline constexpr QLatin1String PrizeList("frmHaitouTable");
inline constexpr QLatin1String AppearanceCounts("frmsumA");
inline constexpr QLatin1String AppearanceCountsSecondPage("frmsumB");
inline constexpr QLatin1String Intervals("frmSpace");
inline constexpr QLatin1String PastData("frmSpace2");
inline constexpr QLatin1String PrintOptions("frmPrintOption");

} // namespace kazuna::forms
