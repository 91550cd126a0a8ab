#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace kazuna::test {

struct ControlNames {
    int reachable = 0;   // controls a player can reach
    QStringList unnamed; // object names of those a screen reader has no name for
};

// Walks the shown controls of `window`. A control is named by its accessible name, its own
// caption (buttons, check boxes) or a label whose buddy it is. Parts of a compound control (a
// table's scroll bars, a combo box's list) belong to that control and are not counted.
inline ControlNames controlNames(QWidget* window) {
    const auto isControl = [](QWidget* w) {
        return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
               qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
               qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractScrollArea*>(w);
    };
    const auto isPartOfAnother = [&](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (isControl(p))
                return true;
        return false;
    };
    QStringList labelled;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && !l->text().trimmed().isEmpty())
            labelled << l->buddy()->objectName();
    ControlNames out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isControl(w) || !w->isVisibleTo(window) || isPartOfAnother(w))
            continue;
        ++out.reachable;
        QString name = w->accessibleName();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            name += b->text();
        if (name.trimmed().isEmpty() && !labelled.contains(w->objectName()))
            out.unnamed << w->objectName();
    }
    return out;
}

} // namespace kazuna::test
