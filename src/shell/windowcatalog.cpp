// Every window by its name, for Windows::window() (the --show option and tests).
#include "dedi6main.h"
#include "frmsplash.h"
#include "mydata.h"
#include "mydata2.h"
#include "windows.h"

#include <functional>
#include <utility>

namespace kazuna {

QWidget* Windows::window(const QString& name) {
    static const std::pair<const char*, std::function<QWidget*(Windows&)>> Catalog[] = {
        {"dedi6Main", [](Windows& w) -> QWidget* { return w.get<dedi6Main>(); }},
        {"frmSplash", [](Windows& w) -> QWidget* { return w.get<frmSplash>(); }},
        {"MyData", [](Windows& w) -> QWidget* { return w.get<MyData>(); }},
        {"MyData2", [](Windows& w) -> QWidget* { return w.get<MyData2>(); }},
    };
    for (const auto& [windowName, make] : Catalog)
        if (name == QLatin1String(windowName))
            return make(*this);
    return nullptr;
}

} // namespace kazuna
