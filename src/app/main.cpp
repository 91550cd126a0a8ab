#include "logo.h"
#include "mainwindow.h"
#include "settingsstore.h"
#include "splashwindow.h"
#include "startup.h"
#include "windows.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace kazuna;

namespace {
// Answering --help or taking a screenshot needs no screen: without one, draw off-screen instead of
// failing to start.
void useOffscreenWhenHeadless(int argc, char* argv[]) {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "-v" || a == "--version" ||
            a.startsWith("--screenshot")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return;
        }
    }
}
} // namespace

int main(int argc, char* argv[]) {
    useOffscreenWhenHeadless(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kazuna"));
    QApplication::setOrganizationName(QStringLiteral("Kazuna"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(KAZUNA_VERSION_MAJOR)
                                            .arg(KAZUNA_VERSION_MINOR)
                                            .arg(KAZUNA_VERSION_PATCH));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(kazunaLogo(64))));
    QGuiApplication::setDesktopFileName(QStringLiteral("kazuna"));

    const CommandLine cl = parseCommandLine(QApplication::arguments());
    if (cl.exitNow)
        return 0;
    if (!cl.error.isEmpty()) {
        std::fprintf(stderr, "kazuna: %s\nTry kazuna --help.\n", qPrintable(cl.error));
        return 2;
    }
    installJapanese(app);

    std::unique_ptr<SettingsStore> settings =
        cl.settingsFile.isEmpty() ? std::make_unique<SettingsStore>()
                                  : std::make_unique<SettingsStore>(cl.settingsFile);
    const QString programDir = QApplication::applicationDirPath();
    const QString folder =
        resolveInstallFolder(cl.dataDir, storedInstallFolder(*settings), programDir);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "kazuna: no writable folder for the data files.\n");
        return 1;
    }

    Windows windows(Services::real(cl.today), *settings,
                    Windows::Config{folder, resolveShareFolder(programDir)});
    QObject::connect(&windows, &Windows::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    if (!cl.screenshot.isEmpty()) {
        MainWindow* main = windows.main();
        QWidget* target = cl.show.isEmpty() ? main : windows.window(cl.show);
        if (!target) {
            std::fprintf(stderr, "kazuna: no window named %s.\n", qPrintable(cl.show));
            return 2;
        }
        if (target != main && cl.show != QLatin1String("frmSplash"))
            main->show();
        target->show();
        target->raise();
        // Let layouts settle and paint before the picture is taken.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (!target->grab().save(cl.screenshot, "PNG")) {
            std::fprintf(stderr, "kazuna: cannot write %s.\n", qPrintable(cl.screenshot));
            return 1;
        }
        return 0;
    }

    windows.splash()->show();
    return QApplication::exec();
}
