// The purchase card window's printout: opening the print options, printing and previewing.
#include "frmprintoption.h"
#include "makercontact.h"
#include "mydata.h"
#include "printjobs.h"
#include "purchaseprintout.h"
#include "windows.h"

namespace kazuna {

void MyData::PrintMyData_Click() {
    if (m_windows.ending())
        return;
    frmPrintOption* options = m_windows.get<frmPrintOption>();
    options->show();
    options->raise();
    options->activateWindow();
    options->configureFor(frmPrintOption::Source::Purchases);
}

void MyData::PrintOut() {
    frmPrintOption* options = m_windows.get<frmPrintOption>();
    const MakerContact contact = makerContact(m_windows.settings());
    // Every copy reads the options again, as they stand.
    const bool printed = printCopies(m_windows, this, [&] {
        const PrintChoice choice = options->choice();
        return purchasePrintout(Store, Store.index, choice, contact).document(choice.font);
    });
    if (printed)
        options->close();
}

void MyData::PrintPreview() {
    frmPrintOption* options = m_windows.get<frmPrintOption>();
    options->showPreview(
        purchasePrintout(Store, Store.index, options->choice(), makerContact(m_windows.settings()))
            .preview());
}

} // namespace kazuna
