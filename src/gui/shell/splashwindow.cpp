/*
 * Builds and runs the frameless start-up splash, which the Help menu reuses as the version box.
 * load() sizes the window, fills in the version text, shows the launch count only on later
 * showings, and starts Timer1. Each 100 ms tick adds to a counter kept in a SplashMemory child of
 * the window registry, so the count outlives this widget. After 25 ticks, at a key press or at a
 * click on the frame, finish() shows and raises the main window, closes the splash and, at
 * start-up only, may open the tip window.
 */
#include "gui/shell/splashwindow.h"

#include "core/settings/settingsstore.h"
#include "core/settings/tipfile.h"
#include "gui/platform/twips.h"
#include "gui/shell/formnames.h"
#include "gui/shell/logo.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kazuna {

namespace {
// Finds the SplashMemory that is a direct child of the registry and makes it on first use. As the
// registry's child it lives as long as the registry, so its counter and flag carry over between
// splash widgets within one run.
SplashMemory& memoryOf(Windows& windows) {
    auto* memory = windows.findChild<SplashMemory*>(QString(), Qt::FindDirectChildrenOnly);
    return memory ? *memory : *new SplashMemory(&windows);
}
} // namespace

SplashWindow::SplashWindow(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Kazuna"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    // Mouse releases on the frame reach eventFilter(), which closes the splash.
    Frame1->installEventFilter(this);

    lblProductName = new QLabel(QStringLiteral("製品名"), Frame1);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont big = lblProductName->font();
    big.setPointSize(20);
    big.setBold(true);
    lblProductName->setFont(big);
    lblVersion = new QLabel(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), Frame1);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    Label1 = new QLabel(QStringLiteral("～ロト６管理ソフト～"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    imgLogo = new QLabel(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(QPixmap::fromImage(kazunaLogo(48)));
    lblOpen1 = new QLabel(QStringLiteral("起動回数"), Frame1);
    lblOpen1->setObjectName(QStringLiteral("lblOpen1"));
    lblOpen2 = new QLabel(QStringLiteral("XXX"), Frame1);
    lblOpen2->setObjectName(QStringLiteral("lblOpen2"));
    // Clicks on the labels count as clicks on the frame.
    for (QLabel* l : {lblProductName, lblVersion, Label1, imgLogo, lblOpen1, lblOpen2})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // At 100 ms a tick and 25 ticks in tick(), a showing that runs its full course lasts about 2.5
    // seconds.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::tick);

    auto* top = new QHBoxLayout;
    top->addWidget(imgLogo);
    auto* names = new QVBoxLayout;
    names->addWidget(lblProductName);
    names->addWidget(Label1);
    top->addLayout(names, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblOpen1);
    bottom->addWidget(lblOpen2);
    bottom->addStretch(1);
    bottom->addWidget(lblVersion);
    auto* inner = new QVBoxLayout(Frame1);
    inner->addLayout(top);
    inner->addStretch(1);
    inner->addLayout(bottom);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(Frame1);
}

QString SplashWindow::versionText() {
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QString::number(KAZUNA_VERSION_MAJOR) + QLatin1Char('.') +
           QString::number(KAZUNA_VERSION_MINOR) + QLatin1Char('.') +
           QString::number(KAZUNA_VERSION_PATCH);
}

int SplashWindow::ticksSoFar(Windows& windows) {
    return memoryOf(windows).ticks;
}

void SplashWindow::load() {
    resize(twipsToPixelsX(4380), twipsToPixelsY(2580));
    lblVersion->setText(versionText());
    lblProductName->setText(QStringLiteral("Kazuna"));
    SplashMemory& memory = memoryOf(m_windows);
    // Only a showing after the first one is the version box, so only that one shows the launch
    // count; the first hides both labels.
    if (memory.shownBefore) {
        lblOpen1->setVisible(true);
        lblOpen2->setVisible(true);
        lblOpen2->setText(QString::number(m_program.openCount()));
    } else {
        lblOpen1->setVisible(false);
        lblOpen2->setVisible(false);
        lblOpen2->setText(QString());
    }
    memory.shownBefore = true;
    Timer1->start();
}

void SplashWindow::tick() {
    SplashMemory& memory = memoryOf(m_windows);
    ++memory.ticks;
    // Ticks carry over between showings. A splash closed by a key at tick 10 stops without a
    // reset, so the next showing closes after 15 more ticks.
    if (memory.ticks < 25)
        return;
    Timer1->stop();
    // The counter is reset only here, so after a full wait the next showing again waits all 25
    // ticks.
    memory.ticks = 0;
    finish();
}

void SplashWindow::finish() {
    // A key press or a click reaches finish() while the timer is still running, so it is stopped
    // here as well.
    Timer1->stop();
    QWidget* main = m_windows.window(forms::Main);
    // Only the start-up splash leads on to the tip of the day; the version box does not.
    const bool starting = !main->isVisible();
    main->show();
    main->raise();
    close();
    if (starting && tipAtStartup(m_program.settings()))
        m_windows.show(forms::Tip);
}

void SplashWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Window managers do not give the keyboard to a splash on their own, so a key press would go
    // to whatever window had it before; ask for it, so that any key closes the splash.
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    // Any key is taken as the request to close, and accepting it keeps it from going on to another
    // widget.
    event->accept();
    finish();
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame1 && event->type() == QEvent::MouseButtonRelease) {
        finish();
        // Returning true keeps the release from reaching the frame itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kazuna
