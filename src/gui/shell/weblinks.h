#pragma once

#include "core/settings/option.h"

#include <QString>

class QWidget;

namespace kazuna {

class ProgramContext;

// The web commands of the main window. Each opens a page in the browser the user chose in the
// options window or, while none is chosen, in the desktop's default browser. The program fetches
// nothing itself; a chosen browser is started with the address as its one argument and nobody
// waits for it.
class WebLinks {
public:
    // `parent` owns the boxes shown here (the main window).
    WebLinks(ProgramContext& program, QWidget* parent);

    // The maker's home page ("URLMyHomePage"); while none is set, the help page about the program.
    void openMakerPage();
    // The lottery operator's Loto 6 page ("URLMizuhoBank").
    void openOfficialSite();
    // The help page ("URLHelp"); while none is set, the one shipped with the program.
    void openHelp();

    // Reads the browser setting into m_browserPath; empty means the desktop's default browser.
    void readBrowser();

private:
    // The browser path last read and the address last opened (or meant to be opened).
    QString m_browserPath;
    QString m_address;

    // The address the option holds, or its fallback while it is not set (absent, empty or one of
    // the retired made-up addresses); the fallback is then stored when `store` says so.
    QString addressSetting(const TextOption& option, bool store = true);
    // Opens `address`, read from the setting `key` (empty for the shipped help page).
    void open(const QString& address, const QString& key);
    void openShippedHelp();

    ProgramContext& m_program;
    QWidget* m_parent;
};

} // namespace kazuna
