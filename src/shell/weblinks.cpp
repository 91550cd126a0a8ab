#include "weblinks.h"

#include "drawcalendar.h"
#include "optionsdialog.h"
#include "settingsstore.h"
#include "webaddress.h"
#include "webdefaults.h"
#include "windows.h"

namespace kazuna {

WebLinks::WebLinks(Windows& windows, QWidget* parent) : m_windows(windows), m_parent(parent) {}

QString WebLinks::addressSetting(const QString& key, const QString& fallback) {
    SettingsStore& settings = m_windows.settings();
    QString address = settings.read(SettingsStore::Settings, key);
    if (address.isEmpty()) {
        address = fallback;
        settings.save(SettingsStore::Settings, key, address);
    }
    return address;
}

void WebLinks::Yoruka_Click() {
    open(addressSetting(WebSettings::HomePageKey, WebSettings::DefaultHomePage));
}

void WebLinks::dkb_Click() {
    open(addressSetting(WebSettings::OfficialSiteKey, WebSettings::DefaultOfficialSite));
}

void WebLinks::OnHelp_Click() {
    open(addressSetting(WebSettings::HelpKey, defaultHelpAddress()));
}

void WebLinks::download_Click() {
    const QDate latest = DrawCalendar::latestHeld(m_windows.services().clock->today()).date;
    const QString home = addressSetting(WebSettings::HomePageKey, WebSettings::DefaultHomePage);
    open(dataArchiveAddress(home, latest));
}

void WebLinks::GetBrow() {
    BrowserPath = m_windows.settings().read(SettingsStore::Settings, WebSettings::BrowserKey);
    if (!BrowserPath.isEmpty())
        return;
    m_windows.services().messageBox->ask(m_parent, QStringLiteral("設定"),
                                         QStringLiteral("標準で使用するブラウザーを設定します。"),
                                         MsgIcon::Warning, MsgButtons::Ok);
    OptionsDialog* options = m_windows.get<OptionsDialog>();
    options->show();
    options->raise();
    options->activateWindow();
}

void WebLinks::open(const QString& address) {
    Address = address;
    GetBrow();
    if (BrowserPath.isEmpty() || Address.isEmpty())
        return;
    // The address is handed over as one argument, never through a shell, so no address can
    // become a command. A browser that does not start is not reported: the user sees that no
    // page opened and checks the browser in the options window.
    m_windows.services().launcher->startDetached(BrowserPath, {Address});
}

} // namespace kazuna
