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

// Screen readers speak the caption without its mnemonic marker and without the blanks that only
// spread it over the button ("閉　じる").
inline QString spokenCaption(QString caption) {
    caption.remove(QLatin1Char('&'));
    caption.remove(QChar(0x3000));
    return caption.simplified();
}

inline QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    QPushButton* b = named(new QPushButton(caption, parent), name);
    b->setAccessibleName(spokenCaption(caption));
    return b;
}

} // namespace kazuna
