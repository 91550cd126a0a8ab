// Every window by its name, for Windows::window() (the --show option and tests).
#include "dedi6main.h"
#include "frmhaitou.h"
#include "frmprintoption.h"
#include "frmsetoptions.h"
#include "frmsplash.h"
#include "frmtip.h"
#include "mydata.h"
#include "mydata2.h"
#include "olddata.h"
#include "windows.h"

#include <functional>
#include <utility>

namespace kazuna {

QWidget* Windows::window(const QString& name) {
    static const std::pair<const char*, std::function<QWidget*(Windows&)>> Catalog[] = {
        {"dedi6Main", [](Windows& w) -> QWidget* { return w.get<dedi6Main>(); }},
        {"frmSplash", [](Windows& w) -> QWidget* { return w.get<frmSplash>(); }},
        {"frmSetOptions", [](Windows& w) -> QWidget* { return w.get<frmSetOptions>(); }},
        {"frmTip", [](Windows& w) -> QWidget* { return w.get<frmTip>(); }},
        {"frmHaitou", [](Windows& w) -> QWidget* { return w.get<frmHaitou>(); }},
        {"OldData", [](Windows& w) -> QWidget* { return w.get<OldData>(); }},
        {"MyData", [](Windows& w) -> QWidget* { return w.get<MyData>(); }},
        {"MyData2", [](Windows& w) -> QWidget* { return w.get<MyData2>(); }},
        {"frmPrintOption", [](Windows& w) -> QWidget* { return w.get<frmPrintOption>(); }},
    };
    for (const auto& [windowName, make] : Catalog)
        if (name == QLatin1String(windowName))
            return make(*this);
    return nullptr;
}

} // namespace kazuna
