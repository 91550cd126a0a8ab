#pragma once

#include <QComboBox>

namespace kazuna {

// A drop-down list that can be locked: it stays enabled and readable but its choice cannot be
// changed by the user (a stored card is shown this way until the user asks to correct it).
// Changes made from code still work.
class LockableComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(bool locked READ isLocked WRITE setLocked)
public:
    using QComboBox::QComboBox;

    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    void showPopup() override {
        if (!m_locked)
            QComboBox::showPopup();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (!m_locked)
            QComboBox::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!m_locked)
            QComboBox::keyPressEvent(e);
    }
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* e) override {
        if (!m_locked)
            QComboBox::wheelEvent(e);
    }
#endif

private:
    bool m_locked = false;
};

} // namespace kazuna
