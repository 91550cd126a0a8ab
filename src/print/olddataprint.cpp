// The draw results window's printout: opening the print options, printing and previewing.
#include "drawhistory.h"
#include "drawprintout.h"
#include "drawresultswindow.h"
#include "makercontact.h"
#include "printjobs.h"
#include "printoptionsdialog.h"
#include "prizeamountswindow.h"
#include "windows.h"

#include <QLabel>

namespace kazuna {

namespace {
// The window's list as it shows it, and the prize amounts when the target asks for them.
DrawPrintSource printSource(const DrawResultsWindow& window, Windows& windows,
                            const PrintChoice& choice) {
    const DrawHistory& history = windows.draws();
    // The source starts from the whole history table and draw count, with empty shown rows and no
    // prizes; the rows and prizes are filled in below.
    DrawPrintSource source{history.table(), history.drawCount(), {}, nullptr};
    // Each entry points at one label array, so columns[c][r] is the label for main number c of
    // shown row r.
    QLabel* const* const columns[6] = {window.Label13, window.Label14, window.Label15,
                                       window.Label16, window.Label17, window.Label18};
    // The five shown rows are copied from the label texts, so the printout has what the window
    // displays rather than values taken again from the history.
    for (int r = 0; r < 5; ++r) {
        ShownDraw& row = source.shown[r];
        row.draw = window.Label11[r]->text();
        for (int c = 0; c < 6; ++c)
            row.mains[c] = columns[c][r]->text();
        row.bonus = window.Label19[r]->text();
    }
    // Prize amounts are attached only for the numbers-and-prizes target; for any other target
    // prizes stays null.
    if (choice.target == PrintChoice::NumbersAndPrizes)
        source.prizes = &history.prizes();
    return source;
}
} // namespace

void DrawResultsWindow::PrintOld_Click() {
    // Both windows are shown by name, the prize amounts first and then the print options.
    m_windows.show(QStringLiteral("frmHaitou"));
    m_windows.show(QStringLiteral("frmPrintOption"));
    // When no options dialog is loaded, loaded gives null and configuration is skipped.
    if (PrintOptionsDialog* options = m_windows.loaded<PrintOptionsDialog>())
        options->configureFor(PrintOptionsDialog::Source::Draws);
}

void DrawResultsWindow::PrintOut() {
    PrintOptionsDialog* options = m_windows.get<PrintOptionsDialog>();
    const MakerContact contact = makerContact(m_windows.settings());
    // Every copy reads the options again, as they stand.
    const bool printed = printCopies(m_windows, this, [&] {
        const PrintChoice choice = options->choice();
        return drawPrintout(printSource(*this, m_windows, choice), choice, PrintForm::Printed,
                            contact)
            .document(choice.font);
    });
    // After a cancel or a failed copy, the prize amounts and options windows both stay open.
    if (!printed)
        return;
    // The prize amounts window is closed only when it is loaded.
    if (PrizeAmountsWindow* prizes = m_windows.loaded<PrizeAmountsWindow>())
        prizes->close();
    options->close();
}

void DrawResultsWindow::PrintPreview() {
    PrintOptionsDialog* options = m_windows.get<PrintOptionsDialog>();
    // The choice is read once and used both for the prizes decision and for the printout.
    const PrintChoice choice = options->choice();
    options->showPreview(drawPrintout(printSource(*this, m_windows, choice), choice,
                                      PrintForm::Previewed, makerContact(m_windows.settings()))
                             .preview());
}

} // namespace kazuna
