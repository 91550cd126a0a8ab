// A cold start of the program, to its main window's first picture, against the cold start of a
// bare Qt Widgets program whose window has the same size, a menu bar and eight buttons: what the
// program's start costs beyond what any Qt window costs. Both run as fresh processes, in turns,
// in the same run; the program reads the history it ships (2,130 draws).
// Run: QT_QPA_PLATFORM=offscreen build-bench/bench/bench_start
#include "benchenv.h"

#include "app/programstart.h"
#include "app/startup.h"
#include "gui/platform/twips.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

extern char** environ;

using namespace kazuna;
using namespace kazuna::bench;

namespace {
constexpr int Runs = 9;

// The bare program's window: a menu bar with a few menus and eight buttons.
void showBareWindow(QMainWindow& window) {
    for (const char* menu : {"ﾒﾆｭｰ", "ｵﾌﾟｼｮﾝ", "ﾍﾙﾌﾟ"}) {
        QMenu* m = window.menuBar()->addMenu(QString::fromUtf8(menu));
        for (int i = 0; i < 6; ++i)
            m->addAction(QStringLiteral("項目 %1").arg(i + 1));
    }
    auto* central = new QWidget(&window);
    auto* grid = new QGridLayout(central);
    for (int i = 0; i < 8; ++i)
        grid->addWidget(new QPushButton(QStringLiteral("ボタン %1").arg(i + 1), central), i / 2,
                        i % 2);
    window.setCentralWidget(central);
    window.resize(twipsToPixelsX(4300), twipsToPixelsY(3560));
    showAndPaint(&window);
}

// A child process: starts as the program does (or as the bare program), and ends as soon as the
// first picture is painted. The end is not part of a start.
int runChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString what = QString::fromLocal8Bit(argv[2]);
    if (what == QLatin1String("bare")) {
        QMainWindow window;
        showBareWindow(window);
    } else {
        installJapanese(app);
        const QString folder = QString::fromLocal8Bit(argv[3]);
        SettingsStore settings(QDir(folder).filePath(QStringLiteral("Kazuna.ini")));
        ProgramContext program(
            Services::real(QDate(2026, 8, 22), Services::Boxes::Console), settings,
            ProgramContext::Config{folder, QStringLiteral(KAZUNA_RESOURCES_DIR)});
        ProgramStart start(program);
        showAndPaint(program.windows().main());
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
};

// Runs this program again as a child and waits for it.
Cost startChild(const QStringList& arguments) {
    std::vector<QByteArray> args{QFile::encodeName(QCoreApplication::applicationFilePath()),
                                 QByteArrayLiteral("--child")};
    for (const QString& a : arguments)
        args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", argv[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("the child start failed: %s", qPrintable(arguments.join(' ')));
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return {double(timer.nsecsElapsed()) / 1e6, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

class BenchStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void start_data();
    void start();
    // The program's start divided by the bare program's.
    void startRatio();

private:
    QTemporaryDir m_dir;
    double m_program = 0;
    double m_bare = 0;
};

void BenchStart::initTestCase() {
    QVERIFY(m_dir.isValid());
    for (const char* name : {"OldData.dat", "HitData2.dat"})
        QVERIFY(QFile::copy(QStringLiteral(KAZUNA_RESOURCES_DIR "/history/") + name,
                            m_dir.filePath(QLatin1String(name))));
    // On a busy machine the clock on the wall measures the other programs too: with
    // KAZUNA_BENCH_CPU=1 the figures are the CPU time the starts spent instead.
    const bool cpu = qEnvironmentVariableIntValue("KAZUNA_BENCH_CPU") == 1;
    const auto figure = [cpu](const Cost& c) { return cpu ? c.cpuMs : c.wallMs; };
    // One of each untimed: the first start reads fonts and libraries from the disk.
    startChild({QStringLiteral("program"), m_dir.path()});
    startChild({QStringLiteral("bare")});
    std::vector<double> program;
    std::vector<double> bare;
    for (int i = 0; i < Runs; ++i) {
        program.push_back(figure(startChild({QStringLiteral("program"), m_dir.path()})));
        bare.push_back(figure(startChild({QStringLiteral("bare")})));
    }
    m_program = median(program);
    m_bare = median(bare);
}

void BenchStart::start_data() {
    QTest::addColumn<bool>("bare");
    QTest::newRow("program to its first painted main window") << false;
    QTest::newRow("bare Qt program, menu bar and eight buttons") << true;
}

void BenchStart::start() {
    QFETCH(bool, bare);
    QTest::setBenchmarkResult(bare ? m_bare : m_program, QTest::WalltimeMilliseconds);
}

void BenchStart::startRatio() {
    QVERIFY(m_bare > 0);
    // In hundredths, for the table: 130 is 1.3 times the bare program's start.
    QTest::setBenchmarkResult(100.0 * m_program / m_bare, QTest::Events);
}

int main(int argc, char* argv[]) {
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    BenchStart bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_start.moc"
