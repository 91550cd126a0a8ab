#pragma once

#include <QString>

class QWidget;

namespace kazuna {

class Windows;

// The web commands of the main window: each opens a page in the browser the user chose in the
// options window. The program fetches nothing itself; it starts the browser with the address as
// its one argument and does not wait for it.
class WebLinks {
public:
    // `parent` owns the boxes shown here (the main window).
    WebLinks(Windows& windows, QWidget* parent);

    // The maker's home page ("URLMyHomePage").
    void Yoruka_Click();
    // The lottery operator's official site ("URLMizuhoBank").
    void dkb_Click();
    // The online help page ("URLHelp").
    void OnHelp_Click();
    // The archive of the draw data up to the latest draw before the coming one.
    void download_Click();

    // Reads the browser setting into BrowserPath. When none is set, says so and opens the options
    // window so that the user can choose one; the command that asked then opens nothing.
    void GetBrow();

    // The browser path last read and the address last opened (or meant to be opened).
    QString BrowserPath;
    QString Address;

private:
    // The stored address under `key`; an empty one is replaced by `fallback`, which is stored.
    QString addressSetting(const QString& key, const QString& fallback);
    void open(const QString& address);

    Windows& m_windows;
    QWidget* m_parent;
};

} // namespace kazuna
