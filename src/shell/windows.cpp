#include "windows.h"

#include "dedi6main.h"
#include "frmsplash.h"

namespace kazuna {

Windows::Windows(Services services, SettingsStore& settings, Config config)
    : m_services(std::move(services)), m_settings(settings), m_config(std::move(config)) {}

Windows::~Windows() {
    for (QWidget* w : loadedWindows())
        delete w;
}

template <class W> W* Windows::touch(QPointer<W>& slot) {
    if (!slot) {
        auto* w = new W(*this);
        w->setAttribute(Qt::WA_DeleteOnClose);
        slot = w;
        w->load();
    }
    return slot;
}

dedi6Main* Windows::main() {
    return touch(m_main);
}
frmSplash* Windows::splash() {
    return touch(m_splash);
}

QWidget* Windows::window(const QString& name) {
    if (name == QLatin1String("dedi6Main"))
        return main();
    if (name == QLatin1String("frmSplash"))
        return splash();
    return nullptr;
}

bool Windows::isLoaded(const QString& name) const {
    if (name == QLatin1String("dedi6Main"))
        return !m_main.isNull();
    if (name == QLatin1String("frmSplash"))
        return !m_splash.isNull();
    return false;
}

QList<QWidget*> Windows::loadedWindows() const {
    QList<QWidget*> list;
    for (QWidget* w : {static_cast<QWidget*>(m_splash), static_cast<QWidget*>(m_main)})
        if (w)
            list.append(w);
    return list;
}

MsgAnswer Windows::ask(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons) {
    return m_services.messageBox->ask(parent, QStringLiteral("Kazuna"), text, icon, buttons);
}

void Windows::endProgram() {
    m_ending = true;
    for (QWidget* w : loadedWindows())
        w->hide();
    Q_EMIT programEnded();
}

} // namespace kazuna
