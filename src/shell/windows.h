#pragma once

#include "services.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace kazuna {

class SettingsStore;
class dedi6Main;
class frmSplash;

// The one place that owns the program's windows: one instance per window name, created and
// loaded on first touch (without being shown), forgotten when the window closes so the next
// touch loads it afresh.
class Windows : public QObject {
    Q_OBJECT
public:
    struct Config {
        // The folder the program treats as its own: the data files live here.
        QString installFolder;
    };

    Windows(Services services, SettingsStore& settings, Config config);
    ~Windows() override;

    const Services& services() const { return m_services; }
    SettingsStore& settings() { return m_settings; }
    const Config& config() const { return m_config; }

    dedi6Main* main();
    frmSplash* splash();

    // A window by its name ("dedi6Main", "OldData", …), loaded if need be; nullptr for an
    // unknown name.
    QWidget* window(const QString& name);
    // True when the named window is loaded.
    bool isLoaded(const QString& name) const;

    // A message box titled "Kazuna".
    MsgAnswer ask(QWidget* parent, const QString& text, MsgIcon icon,
                  MsgButtons buttons = MsgButtons::Ok);

    // Ends the program at once: every window goes, nothing is saved.
    void endProgram();
    bool ending() const { return m_ending; }

    // Splash state that outlives the splash window within one run.
    int splashTicks = 0;
    bool splashShownBefore = false;

Q_SIGNALS:
    void programEnded();

private:
    template <class W> W* touch(QPointer<W>& slot);
    QList<QWidget*> loadedWindows() const;

    Services m_services;
    SettingsStore& m_settings;
    Config m_config;
    bool m_ending = false;

    QPointer<dedi6Main> m_main;
    QPointer<frmSplash> m_splash;
};

} // namespace kazuna
