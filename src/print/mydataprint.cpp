// The purchase card window's printout: opening the print options, printing and previewing.
#include "makercontact.h"
#include "printjobs.h"
#include "printoptionsdialog.h"
#include "purchasecardwindow.h"
#include "purchaseprintout.h"
#include "windows.h"

#include <QDir>

namespace kazuna {

void PurchaseCardWindow::PrintMyData_Click() {
    if (m_windows.ending())
        return;
    PrintOptionsDialog* options = m_windows.get<PrintOptionsDialog>();
    options->show();
    options->raise();
    options->activateWindow();
    options->configureFor(PrintOptionsDialog::Source::Purchases);
}

namespace {
// What the printed results won is priced from the prize file as it is now.
PrizeTable printedPrizes(const Windows& windows) {
    PrizeTable prizes;
    prizes.load(QDir(windows.config().installFolder).filePath(PrizeFileName));
    return prizes;
}
} // namespace

void PurchaseCardWindow::PrintOut() {
    PrintOptionsDialog* options = m_windows.get<PrintOptionsDialog>();
    const MakerContact contact = makerContact(m_windows.settings());
    const PrizeTable prizes = printedPrizes(m_windows);
    // Every copy reads the options again, as they stand.
    const bool printed = printCopies(m_windows, this, [&] {
        const PrintChoice choice = options->choice();
        return purchasePrintout(m_book.store(), m_book.currentIndex(), choice, contact, &prizes)
            .document(choice.font);
    });
    if (printed)
        options->close();
}

void PurchaseCardWindow::PrintPreview() {
    PrintOptionsDialog* options = m_windows.get<PrintOptionsDialog>();
    const PrizeTable prizes = printedPrizes(m_windows);
    options->showPreview(purchasePrintout(m_book.store(), m_book.currentIndex(), options->choice(),
                                          makerContact(m_windows.settings()), &prizes)
                             .preview());
}

} // namespace kazuna
