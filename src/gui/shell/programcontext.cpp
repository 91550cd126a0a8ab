#include "gui/shell/programcontext.h"

#include "core/check/arrivals.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "gui/results/resultsupdater.h"
#include "gui/shell/windowregistry.h"

namespace kazuna {

ProgramContext::ProgramContext(Services services, SettingsStore& settings, Config config)
    : m_services(std::move(services)), m_settings(settings), m_config(std::move(config)),
      m_draws(std::make_unique<DrawHistory>(m_config.installFolder)),
      m_purchases(std::make_unique<PurchaseBook>()), m_windows(std::make_unique<Windows>(*this)) {
    m_draws->refresh();
    m_purchases->setFolder(m_config.installFolder);
    // Whatever brought the draws in, the cards covering them are checked at once; the main
    // window tells the player.
    connect(m_draws.get(), &DrawHistory::drawsArrived, this, [this](int first, int last) {
        Q_EMIT arrivalsChecked(checkArrivals(*m_purchases, *m_draws, first, last, false));
    });
}

ProgramContext::~ProgramContext() {
    // The windows and the results helper go first: they follow the owners' signals.
    m_windows.reset();
    delete m_results;
}

ResultsUpdater& ProgramContext::results() {
    if (!m_results)
        m_results = new ResultsUpdater(*this);
    return *m_results;
}

MsgAnswer ProgramContext::ask(QWidget* parent, const QString& text, MsgIcon icon,
                              MsgButtons buttons) {
    return m_services.messageBox->ask(parent, QStringLiteral("Kazuna"), text, icon, buttons);
}

} // namespace kazuna
