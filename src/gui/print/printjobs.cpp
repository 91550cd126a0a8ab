/*
 * Runs print jobs and text previews for the purchase book and the draw history. Both printouts go
 * through printCopies, which shows the printer dialog once and then asks its builder for a fresh
 * document for each copy. Because of this, options read from the dialog while printing reach the
 * later copies. Previews build the same printouts as text without touching the printer. Purchase
 * printouts refresh the draw history first, so that won prizes are priced from the current prize
 * file.
 */
#include "gui/print/printjobs.h"

#include "core/common/loto6.h"
#include "core/common/textrules.h"
#include "core/draws/drawhistory.h"
#include "core/print/drawprintout.h"
#include "core/print/purchaseprintout.h"
#include "core/purchases/purchasebook.h"
#include "core/settings/makercontact.h"
#include "gui/platform/services.h"
#include "gui/shell/programcontext.h"

namespace kazuna {

bool printCopies(ProgramContext& program, QWidget* parent,
                 const std::function<PrintDocument()>& build) {
    Printing& printing = *program.services().printing;
    const std::optional<int> copies = printing.chooseCopies(parent);
    if (!copies)
        return false;
    // Zero copies prints nothing and still returns true.
    for (int copy = 1; copy <= *copies; ++copy) {
        // The first job that fails is reported and ends the loop, so copies already printed stay
        // printed and the remaining ones are never built.
        if (!printing.print(build())) {
            program.ask(
                parent,
                QStringLiteral("印刷できませんでした。\nプリンターの設定を確かめてください。"),
                MsgIcon::Critical);
            return false;
        }
    }
    return true;
}

bool printPurchases(ProgramContext& program, QWidget* parent,
                    const std::function<PrintChoice()>& choice) {
    const PurchaseBook& book = program.purchases();
    const MakerContact contact = makerContact(program.settings());
    // What the printed results won is priced from the prize file as it is now.
    program.draws().refresh();
    const MoneyBasis money(program.draws());
    // Every copy reads the options again, as they stand.
    return printCopies(program, parent, [&] {
        const PrintChoice c = choice();
        return purchasePrintout(book.store(), book.currentIndex(), c, contact, &money)
            .document(c.font);
    });
}

QString purchasePreview(ProgramContext& program, const PrintChoice& choice) {
    const PurchaseBook& book = program.purchases();
    program.draws().refresh();
    const MoneyBasis money(program.draws());
    return purchasePrintout(book.store(), book.currentIndex(), choice,
                            makerContact(program.settings()), &money)
        .preview();
}

namespace {
DrawPrintSource drawSource(const DrawHistory& history, int listEnd, const PrintChoice& choice) {
    DrawPrintSource source{history.table(), history.drawCount(), {}, nullptr};
    // The shown rows are draws listEnd-4 through listEnd. For example, listEnd 12 shows draws 8 to
    // 12. A listEnd below 5 or beyond drawCount leaves all five rows default.
    if (listEnd >= 5 && listEnd <= history.drawCount()) {
        for (int r = 0; r < 5; ++r) {
            const DrawRecord& d = history.draw(listEnd - 4 + r);
            ShownDraw& row = source.shown[r];
            // Field 1 goes to the row's draw, fields 3 onward to the main numbers, and field 9 to
            // the bonus, each number passed through twoDigit.
            row.draw = d.field(1);
            for (int c = 0; c < MainNumberCount; ++c)
                row.mains[c] = twoDigit(d.field(3 + c));
            row.bonus = twoDigit(d.field(9));
        }
    }
    // Prize data is attached only for the numbers-and-prizes target; every other target keeps the
    // null pointer set above.
    if (choice.target == PrintChoice::NumbersAndPrizes)
        source.prizes = &history.prizes();
    return source;
}
} // namespace

bool printDraws(ProgramContext& program, QWidget* parent, int listEnd,
                const std::function<PrintChoice()>& choice) {
    const DrawHistory& history = program.draws();
    const MakerContact contact = makerContact(program.settings());
    // Every copy reads the options again, as they stand.
    return printCopies(program, parent, [&] {
        const PrintChoice c = choice();
        return drawPrintout(drawSource(history, listEnd, c), c, PrintForm::Printed, contact)
            .document(c.font);
    });
}

QString drawPreview(ProgramContext& program, int listEnd, const PrintChoice& choice) {
    return drawPrintout(drawSource(program.draws(), listEnd, choice), choice, PrintForm::Previewed,
                        makerContact(program.settings()))
        .preview();
}

} // namespace kazuna
