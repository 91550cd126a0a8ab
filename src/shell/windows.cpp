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

QString Windows::nameOf(const QMetaObject& meta) {
    const QString full = QString::fromLatin1(meta.className());
    return full.mid(full.lastIndexOf(QLatin1Char(':')) + 1);
}

dedi6Main* Windows::main() {
    return get<dedi6Main>();
}
frmSplash* Windows::splash() {
    return get<frmSplash>();
}

bool Windows::isLoaded(const QString& name) const {
    return !m_windows.value(name).isNull();
}

QList<QWidget*> Windows::loadedWindows() const {
    QList<QWidget*> list;
    for (const QPointer<QWidget>& w : m_windows)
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
