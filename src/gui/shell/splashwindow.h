#pragma once

#include "gui/shell/formnames.h"

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace kazuna {

class ProgramContext;
class Windows;

// The start-up splash, shown again from the Help menu as the version box (then with the launch
// count). It closes itself after 25 ticks of 100 ms, or at a key press or a click.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::Splash;

    explicit SplashWindow(ProgramContext& program);
    void load();

    static QString versionText();
    // The ticks the splash has counted towards closing, kept between its showings in one run.
    static int ticksSoFar(Windows& windows);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void finish();

    QFrame* Frame1;
    QLabel* lblProductName;
    QLabel* lblVersion;
    QLabel* Label1;
    QLabel* imgLogo;
    QLabel* lblOpen1;
    QLabel* lblOpen2;
    QTimer* Timer1;

    ProgramContext& m_program;
    Windows& m_windows;
};

// What the splash keeps between its showings within one run: the ticks counted so far (a splash
// closed early only waits out the rest next time) and whether it was shown before (the version
// box then shows the launch count). It lives as long as the window registry.
class SplashMemory : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int ticks = 0;
    bool shownBefore = false;
};

} // namespace kazuna
