#pragma once

#include "core/check/cardmoney.h"
#include "core/check/claims.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace kazuna {

class ProgramContext;
struct ArrivalOutcome;

// The main window's lines about money: wins the player has not seen yet, what is still to be
// collected and by when, and the carry-over into the next draw. Follows the owners; tells the
// player of the wins found whenever draws come in.
class WinsPanel : public QWidget {
    Q_OBJECT
public:
    WinsPanel(ProgramContext& program, QWidget* parent);

    // Shows the lines once the window has been painted: the first picture needs none of them,
    // and reading every card and pricing every win would only delay it.
    void load();
    void refresh();
    // Shows the wins not seen yet in one box; they are seen then.
    void showUnseen();

Q_SIGNALS:
    // A one-line message for the status line.
    void status(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tell(const ArrivalOutcome& outcome);
    void markSeen();
    // A refresh once the current event is handled, however many changes it made.
    void refreshSoon();
    // The draws and prizes the wins are priced from, prepared once per change of the history.
    const MoneyBasis& basis();

    ProgramContext& m_program;
    std::shared_ptr<const MoneyBasis> m_basis;
    // Every win of every card, as last worked out, and the version of the book's store it was
    // worked out from (the history's changes clear it with the basis).
    const std::vector<CardWin>& wins();
    void dropCard(int card, quint64 versionBefore);
    std::optional<quint64> m_winsFrom;
    std::vector<CardWin> m_wins;
    bool m_refreshPending = false;
    QPushButton* m_unseen;
    QLabel* m_unclaimed;
    QLabel* m_carryOver;
};

} // namespace kazuna
