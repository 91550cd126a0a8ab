#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace kazuna {

class MainWindow;
class ProgramContext;
class SplashWindow;

// The one place that owns the program's windows: one instance per window name, created and
// loaded on first touch (without being shown), forgotten when the window closes so the next
// touch loads it afresh.
//
// A window class W is constructed as W(ProgramContext&), names itself `W::FormName` (from
// formnames.h) in the constructor, and has a public `void load()` that runs its load step. The
// registry only makes, finds and forgets windows; what they work with is the context's.
class Windows : public QObject {
    Q_OBJECT
public:
    // Made by the program's context, which the windows are constructed with.
    explicit Windows(ProgramContext& program);
    ~Windows() override;

    // The window of class W, created and loaded if it is not loaded.
    template <class W> W* get();
    // The window of class W when it is loaded, else nullptr (does not load it).
    template <class W> W* loaded() const;

    MainWindow* main();
    SplashWindow* splash();

    // A window by its name ("dedi6Main", "OldData", …), loaded if need be; nullptr for an
    // unknown name. The names are listed in windowcatalog.cpp.
    QWidget* window(const QString& name);
    bool isLoaded(const QString& name) const;
    // Shows a window by its name, loading it if need be, and brings it forward. Nothing is shown
    // while the program ends (loading a window may end it); nullptr then or for an unknown name.
    QWidget* show(const QString& name);
    // The window `name` when it is loaded, else nullptr (does not load it).
    QWidget* loadedWindow(const QString& name) const;
    // Closes the window `name` when it is loaded.
    void close(const QString& name);

    // A window seen through the narrow interface I it offers the other windows (declared in its
    // subsystem's logic headers), so that they need not know its class: `as` loads it unseen,
    // `showAs` shows it as show() does. nullptr when there is no such window or it went away.
    template <class I> I* as(const QString& name) { return dynamic_cast<I*>(window(name)); }
    template <class I> I* showAs(const QString& name) { return dynamic_cast<I*>(show(name)); }

    // Ends the program at once: every window goes, nothing is saved.
    void endProgram();
    bool ending() const { return m_ending; }

Q_SIGNALS:
    void programEnded();
    // A window was made and loaded, before anyone shows it; `name` is its form name.
    void windowLoaded(const QString& name, QWidget* window);
    // A window was closed and forgotten; `name` is its form name.
    void windowClosed(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> loadedWindows() const;

    ProgramContext& m_program;
    bool m_ending = false;
    QHash<QString, QPointer<QWidget>> m_windows;
    QList<QPointer<QWidget>> m_closing;
};

template <class W> W* Windows::get() {
    const QString name = W::FormName;
    QPointer<QWidget>& slot = m_windows[name];
    if (!slot) {
        auto* w = new W(m_program);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->installEventFilter(this);
        slot = w;
        w->load();
        Q_EMIT windowLoaded(name, w);
    }
    return static_cast<W*>(slot.data());
}

template <class W> W* Windows::loaded() const {
    return static_cast<W*>(m_windows.value(W::FormName).data());
}

} // namespace kazuna
