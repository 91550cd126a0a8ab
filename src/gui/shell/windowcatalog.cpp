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

namespace kazuna {

namespace {

// A window the catalog makes: its form name, its class name and how it is made.
struct Entry {
    QLatin1String formName;
    const char* className;
    QWidget* (*make)(Windows&);
};

template <class W> QWidget* make(Windows& w) {
    return w.get<W>();
}

// The class name without its namespace, as a reader writes it on the command line.
template <class W>
constexpr Entry entry(const char* className, QWidget* (*how)(Windows&) = make<W>) {
    return {W::FormName, className, how};
}

} // namespace

QWidget* Windows::window(const QString& name) {
    static const Entry Catalog[] = {
        entry<MainWindow>("MainWindow"),
        entry<SplashWindow>("SplashWindow"),
        entry<OptionsDialog>("OptionsDialog"),
        entry<TipDialog>("TipDialog"),
        entry<PrizeAmountsWindow>("PrizeAmountsWindow"),
        entry<WinningCheckWindow>("WinningCheckWindow"),
        entry<DrawResultsWindow>("DrawResultsWindow"),
        entry<PurchaseCardWindow>("PurchaseCardWindow"),
        entry<AmountDetailsWindow>("AmountDetailsWindow"),
        // Page 1 of the appearance counts is drawn by page 2, so it comes with its companion.
        entry<AppearanceCountsWindow>("AppearanceCountsWindow",
                                      [](Windows& w) -> QWidget* {
                                          AppearanceCountsWindow* a =
                                              w.get<AppearanceCountsWindow>();
                                          w.get<AppearanceCountsSecondPage>();
                                          return a;
                                      }),
        entry<AppearanceCountsSecondPage>("AppearanceCountsSecondPage"),
        entry<IntervalsWindow>("IntervalsWindow"),
        entry<PastDataWindow>("PastDataWindow"),
        entry<PrintOptionsDialog>("PrintOptionsDialog"),
        entry<PurchaseLedgerWindow>("PurchaseLedgerWindow"),
        entry<PrizeListWindow>("PrizeListWindow"),
    };
    // The readable class name is accepted as well as the form name.
    for (const Entry& e : Catalog)
        if (name == e.formName || name == QLatin1String(e.className))
            return e.make(*this);
    return nullptr;
}

} // namespace kazuna
