/*
 * Runs print jobs. printCopies asks the printing service for a copy count and prints each copy
 * from a newly built document, stopping at the first failure with an error message. printPurchases
 * and purchasePreview build the purchase printout for the book's current card, using the maker
 * contact from the settings.
 */
#include "printjobs.h"

#include "makercontact.h"
#include "purchasebook.h"
#include "purchaseprintout.h"
#include "services.h"
#include "windows.h"

namespace kazuna {

bool printCopies(Windows& windows, QWidget* parent, const std::function<PrintDocument()>& build) {
    Printing& printing = *windows.services().printing;
    const std::optional<int> copies = printing.chooseCopies(parent);
    if (!copies)
        return false;
    // With 3 copies chosen, build runs three times, so an option changed between copies shows in
    // the later ones.
    for (int copy = 1; copy <= *copies; ++copy) {
        // The first failed copy is reported and ends the loop; any earlier copies were already
        // printed.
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

bool printPurchases(Windows& windows, QWidget* parent, const std::function<PrintChoice()>& choice) {
    const PurchaseBook& book = windows.purchases();
    const MakerContact contact = makerContact(windows.settings());
    // Every copy reads the options again, as they stand.
    return printCopies(windows, parent, [&] {
        const PrintChoice c = choice();
        return purchasePrintout(book.store(), book.currentIndex(), c, contact).document(c.font);
    });
}

QString purchasePreview(Windows& windows, const PrintChoice& choice) {
    const PurchaseBook& book = windows.purchases();
    return purchasePrintout(book.store(), book.currentIndex(), choice,
                            makerContact(windows.settings()))
        .preview();
}

} // namespace kazuna
