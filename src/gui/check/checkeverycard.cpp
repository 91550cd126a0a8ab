#include "gui/check/checkeverycard.h"

#include "core/check/allcardscheck.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "gui/shell/programcontext.h"

#include <algorithm>

namespace kazuna {

void checkEveryCard(ProgramContext& program, QWidget* parent) {
    PurchaseBook& book = program.purchases();
    // Read from the files if no window has read it yet.
    if (!book.isLoaded())
        book.load();
    if (book.cardCount() < 1) {
        program.ask(parent, QStringLiteral("照合する購入カードがありません。"),
                    MsgIcon::Information);
        return;
    }
    DrawHistory& history = program.draws();
    // A draw registered or imported since the history was read is checked too.
    history.refresh();
    // The latest draw already held, as the winning check reckons it.
    const int latestHeld = DrawCalendar::latestCheckable(program.services().clock->today());
    const AllCardsCheck check = checkAllCards(book.store(), history.table(), history.drawCount(),
                                              latestHeld, history.prizes());
    // Stored as the single check stores a card's results; the windows showing them follow.
    if (!check.results.empty()) {
        book.setResults(check.results);
        if (!book.saveResults())
            program.ask(parent, writeFailureText(book.resultPath()), MsgIcon::Critical);
    }
    program.services().messageBox->ask(parent, QStringLiteral(" 全データ照合  "),
                                       allCardsSummaryText(check.summary), MsgIcon::None,
                                       MsgButtons::Ok);
}

} // namespace kazuna
