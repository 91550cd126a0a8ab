#pragma once

#include "gui/platform/services.h"

#include <QObject>
#include <QString>

#include <memory>

namespace kazuna {

class DrawHistory;
struct ArrivalOutcome;
class PurchaseBook;
class ResultsUpdater;
class SettingsStore;
class Windows;

// What every window works with: the two data owners of the data folder, the seams to the outside
// world, the settings, the folders, and the window registry through which windows reach each
// other. main() makes one for the run (a test makes one per test); each window is constructed
// with it.
class ProgramContext : public QObject {
    Q_OBJECT
public:
    struct Config {
        // The folder the program treats as its own: the data files live here.
        QString installFolder;
        // The read-only files shipped with the program (tips, help, the draw history it comes
        // with): "share/kazuna" of the installation, or of the build tree.
        QString shareFolder = {};
        // What the start has to tell the player on the status line (a lock taken over, a folder
        // that can only be read, settings that could not be used); empty when nothing.
        QString startNotice = {};
    };

    ProgramContext(Services services, SettingsStore& settings, Config config);
    ~ProgramContext() override;

    const Services& services() const { return m_services; }
    SettingsStore& settings() { return m_settings; }
    const Config& config() const { return m_config; }
    // The draw history of the data folder, shared by every window.
    DrawHistory& draws() { return *m_draws; }
    // The purchase history, one for every window; read from disk when the purchase window loads.
    PurchaseBook& purchases() { return *m_purchases; }
    // Results in and out: file import, download, exports. Made on first use.
    ResultsUpdater& results();
    // The windows of this run.
    Windows& windows() { return *m_windows; }

    // A message box titled "Kazuna".
    MsgAnswer ask(QWidget* parent, const QString& text, MsgIcon icon,
                  MsgButtons buttons = MsgButtons::Ok);

    // How many times the program has started, this start included; 0 until the start has
    // counted it.
    int openCount() const { return m_openCount; }
    void setOpenCount(int count) { m_openCount = count; }

Q_SIGNALS:
    // Draws came in and the cards covering them were checked and stored.
    void arrivalsChecked(const ArrivalOutcome& outcome);

private:
    Services m_services;
    SettingsStore& m_settings;
    Config m_config;
    std::unique_ptr<DrawHistory> m_draws;
    std::unique_ptr<PurchaseBook> m_purchases;
    // Declared after the owners: the windows go before the data they show.
    std::unique_ptr<Windows> m_windows;
    ResultsUpdater* m_results = nullptr;
    int m_openCount = 0;
};

} // namespace kazuna
