#include "windows.h"

#include "dedi6main.h"
#include "frmsplash.h"

#include <QEvent>

namespace kazuna {

Windows::Windows(Services services, SettingsStore& settings, Config config)
    : m_services(std::move(services)), m_settings(settings), m_config(std::move(config)) {}

Windows::~Windows() {
    for (QWidget* w : loadedWindows())
        delete w;
    for (const QPointer<QWidget>& w : std::as_const(m_closing))
        delete w.data();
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

// A closed window is deleted only when control returns to the event loop. It must be forgotten
// at once, so that a handler touching it again right after closing it gets a freshly loaded
// window rather than one about to vanish. The close event is handed to the window here so that
// its answer (accepted or refused) is known.
bool Windows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    QObject* window = watched;
    window->event(event);
    if (event->isAccepted()) {
        for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
            if (it.value() == window) {
                m_windows.erase(it);
                break;
            }
        }
        // Still owned until Qt's deferred delete; the registry no longer reaches it.
        m_closing.append(static_cast<QWidget*>(window));
    }
    return true;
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
