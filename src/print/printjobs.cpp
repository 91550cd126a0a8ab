#include "printjobs.h"

#include "services.h"
#include "windows.h"

namespace kazuna {

bool printCopies(Windows& windows, QWidget* parent, const std::function<PrintDocument()>& build) {
    Printing& printing = *windows.services().printing;
    const std::optional<int> copies = printing.chooseCopies(parent);
    if (!copies)
        return false;
    for (int copy = 1; copy <= *copies; ++copy) {
        if (!printing.print(build())) {
            windows.ask(
                parent,
                QStringLiteral("印刷できませんでした。\nプリンターの設定を確かめてください。"),
                MsgIcon::Critical);
            return false;
        }
    }
    return true;
}

} // namespace kazuna
