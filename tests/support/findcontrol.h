#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace kazuna::test {

// A window's control by its object name ("CmdAdd"), or by the name of a control array and an
// index ("Combo1", 3 for "Combo1(3)"). A control that is not there ends the test run with its
// name, rather than a crash somewhere later.
template <class T> T* ctl(const QWidget* window, const char* name) {
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("No control %s in %s", name, qPrintable(window->objectName()));
    return c;
}

template <class T> T* ctl(const QWidget* window, const char* base, int index) {
    const QString name = QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
    T* c = window->findChild<T*>(name);
    if (!c)
        qFatal("No control %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return c;
}

// The list for number i (0..5) of line k (1..5 for A..E) on the purchase card.
template <class T> T* cardList(const QWidget* window, int k, int i) {
    static const char* const lines[] = {"Combo1", "Combo2", "Combo4", "Combo5", "Combo6"};
    return ctl<T>(window, lines[qBound(1, k, 5) - 1], i);
}

} // namespace kazuna::test
