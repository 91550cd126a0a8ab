#include "gui/check/checkeverycard.h"

#include "core/check/allcardscheck.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "gui/shell/windowregistry.h"

#include <algorithm>

namespace kazuna {

void checkEveryCard(Windows& windows, QWidget* parent) {
    PurchaseBook& book = windows.purchases();
    // Read from the files if no window has read it yet.
    if (!book.isLoaded())
        book.load();
    if (book.cardCount() < 1) {
        windows.ask(parent, QStringLiteral("照合する購入カードがありません。"),
                    MsgIcon::Information);
        return;
    }
    DrawHistory& history = windows.draws();
    // A draw registered or imported since the history was read is checked too.
    history.refresh();
    // The latest draw already held, as the winning check reckons it.
    const int latestHeld = DrawCalendar::latestCheckable(windows.services().clock->today());
    const AllCardsCheck check = checkAllCards(book.store(), history.table(), history.drawCount(),
                                              latestHeld, history.prizes());
    // Stored as the single check stores a card's results; the windows showing them follow.
    if (!check.results.empty()) {
        book.setResults(check.results);
        if (!book.saveResults())
            windows.ask(parent, writeFailureText(book.resultPath()), MsgIcon::Critical);
    }
    windows.services().messageBox->ask(parent, QStringLiteral(" 全データ照合  "),
                                       allCardsSummaryText(check.summary), MsgIcon::None,
                                       MsgButtons::Ok);
}

} // namespace kazuna
