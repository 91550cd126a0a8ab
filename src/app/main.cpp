#include "app/handoff.h"
#include "app/handoffserver.h"
#include "app/jobs.h"
#include "app/programstart.h"
#include "app/startup.h"
#include "core/common/folderlock.h"
#include "core/common/safesave.h"
#include "core/datafolder/folderverify.h"
#include "core/draws/drawhistory.h"
#include "core/results/exportfile.h"
#include "core/settings/settingsstore.h"
#include "gui/shell/formnames.h"
#include "gui/shell/logo.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/splashwindow.h"
#include "gui/shell/windowregistry.h"

#include <QApplication>
#include <QBuffer>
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
        if (a == "-h" || a == "--help" || a == "-v" || a == "--version" || a == "--verify" ||
            a.startsWith("--screenshot") || a == "--update" || a.startsWith("--import-results") ||
            a.startsWith("--export-history") || a.startsWith("--export-statistics") ||
            a.startsWith("--export-cards")) {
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
    // Nobody may be at the screen for a picture, a check or a job: boxes go to standard error
    // then.
    const bool unattended = !cl.screenshot.isEmpty() || cl.verify || isCommandLineJob(cl);
    // A mistyped folder would otherwise be made, and a job would "update" a folder nobody uses.
    if (cl.verify || isCommandLineJob(cl)) {
        if (const QString missing = missingDataDirText(cl.dataDir); !missing.isEmpty()) {
            std::fprintf(stderr, "kazuna: %s\n", qPrintable(missing));
            return 2;
        }
    }
    const QString folder =
        resolveInstallFolder(cl.dataDir, storedInstallFolder(*settings), programDir);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "kazuna: no writable folder for the data files.\n");
        return 1;
    }
    const Services::Boxes boxes = unattended ? Services::Boxes::Console : Services::Boxes::Screen;
    Services services = Services::real(cl.today, boxes);
    if (!unattended) {
        // A save without a backup only when the player says so; a job or a picture refuses.
        setBackupFailureHandler([box = services.messageBox.get()](const QString& reason) {
            return box->ask(nullptr, QStringLiteral("Kazuna"),
                            QStringLiteral("バックアップを作れませんでした。%1\n"
                                           "バックアップなしで保存しますか？")
                                .arg(reason),
                            MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes;
        });
    }
    // The timer's update while the program is open: the program holding the folder listens for
    // it and does the update itself. Asking first leaves the lock and its recovery to whoever
    // holds the folder.
    if (cl.update) {
        if (const std::optional<int> status =
                handOffUpdate(folder, resultsAddress(cl, *settings), *services.notifier))
            return *status;
    }
    // Before any file of the folder is read or written.
    const HeldFolder held = holdDataFolder(folder, *services.messageBox);
    if (!held.usable)
        return 1;
    QString notice = held.notice;
    if (!settings->problem().isEmpty())
        notice = (notice.isEmpty() ? QString() : notice + QLatin1Char(' ')) + settings->problem();
    if (unattended && !notice.isEmpty())
        std::fprintf(stderr, "kazuna: %s\n", qPrintable(notice));
    if (cl.verify) {
        const QStringList problems = verifyDataFolder(folder);
        for (const QString& p : problems)
            std::fprintf(stdout, "%s\n", qPrintable(p));
        return problems.isEmpty() ? 0 : 1;
    }

    const QString share = resolveShareFolder(programDir);
    if (isCommandLineJob(cl)) {
        if (!held.readOnly)
            DrawHistory::installShippedHistory(folder, share);
        return runCommandLineJob(cl, folder, *settings, *services.notifier);
    }

    ProgramContext program(services, *settings, ProgramContext::Config{folder, share, notice});
    Windows& windows = program.windows();
    // The start runs as the main window is first made: after the splash, or for the picture.
    ProgramStart start(program);
    QObject::connect(&windows, &Windows::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    HandOffServer handOff(program);
    if (cl.screenshot.isEmpty() && !handOff.listen())
        std::fprintf(stderr, "kazuna: %s\n",
                     qPrintable(QStringLiteral("更新の受け付けを始められませんでした。")));

    if (!cl.screenshot.isEmpty()) {
        MainWindow* main = windows.main();
        QWidget* target = cl.show.isEmpty() ? main : windows.window(cl.show);
        if (!target) {
            std::fprintf(stderr, "kazuna: no window named %s.\n", qPrintable(cl.show));
            return 2;
        }
        if (target != main && cl.show != forms::Splash)
            main->show();
        target->show();
        target->raise();
        // Let layouts settle and paint before the picture is taken.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // As every export: a picture cut short by a full disk is a failure, and a data file
        // of the folder is never the place for it.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!target->grab().save(&buffer, "PNG")) {
            std::fprintf(stderr, "kazuna: cannot take the picture of %s.\n", qPrintable(cl.show));
            return 1;
        }
        const ExportWrite written = writeExport(cl.screenshot, png, folder);
        if (!written.ok()) {
            std::fprintf(stderr, "kazuna: %s\n", qPrintable(written.error));
            return written.status == ExportWrite::Refused ? 2 : 1;
        }
        return 0;
    }

    windows.splash()->show();
    return QApplication::exec();
}
