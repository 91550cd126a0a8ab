// Every window by its form name and its class name, for Windows::window() (the --show option
// and tests).
#include "gui/check/prizeamountswindow.h"
#include "gui/check/prizelistwindow.h"
#include "gui/check/winningcheckwindow.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/print/printoptionsdialog.h"
#include "gui/purchases/amountdetailswindow.h"
#include "gui/purchases/purchasecardwindow.h"
#include "gui/purchases/purchaseledgerwindow.h"
#include "gui/settings/optionsdialog.h"
#include "gui/settings/tipdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/splashwindow.h"
#include "gui/shell/windowregistry.h"
#include "gui/stats/appearancecountssecondpage.h"
#include "gui/stats/appearancecountswindow.h"
#include "gui/stats/intervalswindow.h"
#include "gui/stats/pastdatawindow.h"

#include <functional>
#include <tuple>

namespace kazuna {

QWidget* Windows::window(const QString& name) {
    static const std::tuple<const char*, const char*, std::function<QWidget*(Windows&)>> Catalog[] =
        {
            {"dedi6Main", "MainWindow", [](Windows& w) -> QWidget* { return w.get<MainWindow>(); }},
            {"frmSplash", "SplashWindow",
             [](Windows& w) -> QWidget* { return w.get<SplashWindow>(); }},
            {"frmSetOptions", "OptionsDialog",
             [](Windows& w) -> QWidget* { return w.get<OptionsDialog>(); }},
            {"frmTip", "TipDialog", [](Windows& w) -> QWidget* { return w.get<TipDialog>(); }},
            {"frmHaitou", "PrizeAmountsWindow",
             [](Windows& w) -> QWidget* { return w.get<PrizeAmountsWindow>(); }},
            {"frmHit", "WinningCheckWindow",
             [](Windows& w) -> QWidget* { return w.get<WinningCheckWindow>(); }},
            {"OldData", "DrawResultsWindow",
             [](Windows& w) -> QWidget* { return w.get<DrawResultsWindow>(); }},
            {"MyData", "PurchaseCardWindow",
             [](Windows& w) -> QWidget* { return w.get<PurchaseCardWindow>(); }},
            {"MyData2", "AmountDetailsWindow",
             [](Windows& w) -> QWidget* { return w.get<AmountDetailsWindow>(); }},
            // Page 1 of the appearance counts is drawn by page 2, so it comes with its companion.
            {"frmsumA", "AppearanceCountsWindow",
             [](Windows& w) -> QWidget* {
                 AppearanceCountsWindow* a = w.get<AppearanceCountsWindow>();
                 w.get<AppearanceCountsSecondPage>();
                 return a;
             }},
            {"frmsumB", "AppearanceCountsSecondPage",
             [](Windows& w) -> QWidget* { return w.get<AppearanceCountsSecondPage>(); }},
            {"frmSpace", "IntervalsWindow",
             [](Windows& w) -> QWidget* { return w.get<IntervalsWindow>(); }},
            {"frmSpace2", "PastDataWindow",
             [](Windows& w) -> QWidget* { return w.get<PastDataWindow>(); }},
            {"frmPrintOption", "PrintOptionsDialog",
             [](Windows& w) -> QWidget* { return w.get<PrintOptionsDialog>(); }},
            {"frmMyTable", "PurchaseLedgerWindow",
             [](Windows& w) -> QWidget* { return w.get<PurchaseLedgerWindow>(); }},
            {"frmHaitouTable", "PrizeListWindow",
             [](Windows& w) -> QWidget* { return w.get<PrizeListWindow>(); }},
        };
    // The readable class name is accepted as well as the form name.
    for (const auto& [formName, className, make] : Catalog)
        if (name == QLatin1String(formName) || name == QLatin1String(className))
            return make(*this);
    return nullptr;
}

} // namespace kazuna
