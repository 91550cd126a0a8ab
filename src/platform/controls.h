#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace kazuna {

// Controls carry their window's control name as object name, so other windows and tests find
// them by it.
template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

inline QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text = {}) {
    return named(new QLabel(text, parent), name);
}

inline QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    return named(new QPushButton(caption, parent), name);
}

} // namespace kazuna
