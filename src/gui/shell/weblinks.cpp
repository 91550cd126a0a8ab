#include "gui/shell/weblinks.h"

#include "core/settings/settingsstore.h"
#include "core/settings/webaddress.h"
#include "core/settings/webdefaults.h"
#include "gui/shell/programcontext.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kazuna {

WebLinks::WebLinks(ProgramContext& program, QWidget* parent)
    : m_program(program), m_parent(parent) {}

QString WebLinks::addressSetting(const TextOption& option, bool store) {
    SettingsStore& settings = m_program.settings();
    const QString address = settings.value(option);
    if (store && !settings.isSet(option))
        settings.store(option, address);
    return address;
}

void WebLinks::openMakerPage() {
    const QString home = addressSetting(WebSettings::HomePage);
    if (home.isEmpty())
        openShippedHelp();
    else
        open(home, WebSettings::HomePage.key);
}

void WebLinks::openOfficialSite() {
    open(addressSetting(WebSettings::OfficialSite), WebSettings::OfficialSite.key);
}

void WebLinks::openHelp() {
    // The shipped page's address depends on where the program is installed, so it is never
    // stored: a moved installation still finds its own page.
    const QString help = addressSetting(WebSettings::Help, false);
    if (help.isEmpty())
        openShippedHelp();
    else
        open(help, WebSettings::Help.key);
}

void WebLinks::readBrowser() {
    m_browserPath = m_program.settings().value(WebSettings::Browser);
}

void WebLinks::openShippedHelp() {
    const QString path = shippedHelpPath(m_program.config().shareFolder);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_address.clear();
        m_program.ask(
            m_parent,
            QStringLiteral("ヘルプ「%1」が見つかりません。")
                .arg(QDir::toNativeSeparators(path.isEmpty() ? WebSettings::HelpPageFile : path)),
            MsgIcon::Critical);
        return;
    }
    open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(), QString());
}

void WebLinks::open(const QString& address, const QString& key) {
    m_address = address;
    readBrowser();
    // Only web pages and files are opened: anything else could start some other program through
    // the desktop, or reach a browser as one of its options.
    if (!isOpenableAddress(m_address)) {
        m_program.ask(m_parent,
                      QStringLiteral("設定「%1」のアドレス「%2」は開けません。\n"
                                     "http://、https:// または file: で始まるアドレスを"
                                     "「ｵﾌﾟｼｮﾝ」で設定してください。")
                          .arg(key, m_address),
                      MsgIcon::Warning);
        return;
    }
    if (m_browserPath.isEmpty()) {
        if (!m_program.services().launcher->openUrl(QUrl(m_address)))
            m_program.ask(m_parent,
                          QStringLiteral("「%1」を開けませんでした。\n"
                                         "このデスクトップには既定のブラウザーがないようです。"
                                         "「標準ﾌﾞﾗｳｻﾞｰの設定」でブラウザーを選んでください。")
                              .arg(m_address),
                          MsgIcon::Warning);
        return;
    }
    // The address is handed over as one argument, never through a shell, so no address can
    // become a command.
    if (!m_program.services().launcher->startDetached(m_browserPath, {m_address}))
        m_program.ask(m_parent,
                      QStringLiteral("ブラウザー「%1」を起動できませんでした。\n"
                                     "「標準ﾌﾞﾗｳｻﾞｰの設定」を確かめてください。")
                          .arg(QDir::toNativeSeparators(m_browserPath)),
                      MsgIcon::Warning);
}

} // namespace kazuna
