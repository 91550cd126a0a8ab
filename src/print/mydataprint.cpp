// The purchase card window's printout: opening the print options, printing and previewing.
#include "makercontact.h"
#include "printjobs.h"
#include "printoptionsdialog.h"
#include "purchasecardwindow.h"
#include "purchaseprintout.h"
#include "windows.h"

namespace kazuna {

void PurchaseCardWindow::PrintMyData_Click() {
    // Once the window set reports it is ending, no options dialog is fetched or shown.
    if (m_windows.ending())
        return;
    PrintOptionsDialog* options = m_windows.get<PrintOptionsDialog>();
    options->show();
    options->raise();
    options->activateWindow();
    options->configureFor(PrintOptionsDialog::Source::Purchases);
}

void PurchaseCardWindow::PrintOut() {
    PrintOptionsDialog* options = m_windows.get<PrintOptionsDialog>();
    // The maker contact is read once from the settings and shared by every copy.
    const MakerContact contact = makerContact(m_windows.settings());
    // Every copy reads the options again, as they stand.
    const bool printed = printCopies(m_windows, this, [&] {
        const PrintChoice choice = options->choice();
        return purchasePrintout(m_book.store(), m_book.currentIndex(), choice, contact)
            .document(choice.font);
    });
    // The options dialog closes only when every copy printed; after a cancel or a failed copy it
    // stays open.
    if (printed)
        options->close();
}

void PurchaseCardWindow::PrintPreview() {
    PrintOptionsDialog* options = m_windows.get<PrintOptionsDialog>();
    // The preview uses the same printout as printing, for the book's current card and the current
    // choice, but it does not ask for copies.
    options->showPreview(purchasePrintout(m_book.store(), m_book.currentIndex(), options->choice(),
                                          makerContact(m_windows.settings()))
                             .preview());
}

} // namespace kazuna
