// Every window by its name, for Windows::window() (the --show option and tests).
#include "dedi6main.h"
#include "frmhaitou.h"
#include "frmhit.h"
#include "frmprintoption.h"
#include "frmsetoptions.h"
#include "frmspace.h"
#include "frmspace2.h"
#include "frmsplash.h"
#include "frmsuma.h"
#include "frmsumb.h"
#include "frmtip.h"
#include "mydata.h"
#include "mydata2.h"
#include "olddata.h"
#include "windows.h"

#include <functional>
#include <utility>

namespace kazuna {

// Scans the table in order and calls the maker of the first entry whose name equals the argument
// exactly, case included. Each maker fetches its window through get<>. A name that is not in the
// table gives nullptr.
QWidget* Windows::window(const QString& name) {
    // Static, so the table is built on the first call only. The makers take the Windows as an
    // argument instead of capturing this, so one table serves every instance.
    static const std::pair<const char*, std::function<QWidget*(Windows&)>> Catalog[] = {
        {"dedi6Main", [](Windows& w) -> QWidget* { return w.get<dedi6Main>(); }},
        {"frmSplash", [](Windows& w) -> QWidget* { return w.get<frmSplash>(); }},
        {"frmSetOptions", [](Windows& w) -> QWidget* { return w.get<frmSetOptions>(); }},
        {"frmTip", [](Windows& w) -> QWidget* { return w.get<frmTip>(); }},
        {"frmHaitou", [](Windows& w) -> QWidget* { return w.get<frmHaitou>(); }},
        {"frmHit", [](Windows& w) -> QWidget* { return w.get<frmHit>(); }},
        {"OldData", [](Windows& w) -> QWidget* { return w.get<OldData>(); }},
        {"MyData", [](Windows& w) -> QWidget* { return w.get<MyData>(); }},
        {"MyData2", [](Windows& w) -> QWidget* { return w.get<MyData2>(); }},
        // Page 1 of the appearance counts is drawn by page 2, so it comes with its companion.
        {"frmsumA",
         [](Windows& w) -> QWidget* {
             frmsumA* a = w.get<frmsumA>();
             // Fetched only so that the companion exists; the window returned is still page 1.
             w.get<frmsumB>();
             return a;
         }},
        {"frmsumB", [](Windows& w) -> QWidget* { return w.get<frmsumB>(); }},
        {"frmSpace", [](Windows& w) -> QWidget* { return w.get<frmSpace>(); }},
        {"frmSpace2", [](Windows& w) -> QWidget* { return w.get<frmSpace2>(); }},
        {"frmPrintOption", [](Windows& w) -> QWidget* { return w.get<frmPrintOption>(); }},
    };
    // Each entry's name is Latin-1 text, compared with the requested QString.
    for (const auto& [windowName, make] : Catalog)
        if (name == QLatin1String(windowName))
            return make(*this);
    return nullptr;
}

} // namespace kazuna
