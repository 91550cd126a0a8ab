#include "gui/shell/windowregistry.h"
#include "gui/shell/programcontext.h"

#include "gui/shell/mainwindow.h"
#include "gui/shell/splashwindow.h"

#include <QEvent>

namespace kazuna {

Windows::Windows(ProgramContext& program) : m_program(program) {}

Windows::~Windows() {
    for (QWidget* w : loadedWindows())
        delete w;
    for (const QPointer<QWidget>& w : std::as_const(m_closing))
        delete w.data();
}

MainWindow* Windows::main() {
    return get<MainWindow>();
}
SplashWindow* Windows::splash() {
    return get<SplashWindow>();
}

bool Windows::isLoaded(const QString& name) const {
    return !m_windows.value(name).isNull();
}

QWidget* Windows::loadedWindow(const QString& name) const {
    return m_windows.value(name).data();
}

void Windows::close(const QString& name) {
    if (QWidget* w = loadedWindow(name))
        w->close();
}

QWidget* Windows::show(const QString& name) {
    if (m_ending)
        return nullptr;
    QWidget* w = window(name);
    if (!w || m_ending)
        return nullptr;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
    return w;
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
        QString name;
        for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
            if (it.value() == window) {
                name = it.key();
                m_windows.erase(it);
                break;
            }
        }
        // Still owned until Qt's deferred delete; the registry no longer reaches it.
        m_closing.append(static_cast<QWidget*>(window));
        if (!name.isEmpty())
            Q_EMIT windowClosed(name);
    }
    return true;
}

void Windows::endProgram() {
    m_ending = true;
    for (QWidget* w : loadedWindows())
        w->hide();
    Q_EMIT programEnded();
}

} // namespace kazuna
