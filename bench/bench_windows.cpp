// How long each window takes to open, from the click until it is painted, with the largest
// files the program takes. Run: QT_QPA_PLATFORM=offscreen build-bench/bench/bench_windows
#include "benchenv.h"

#include "gui/shell/mainwindow.h"
#include "gui/stats/appearancecountssecondpage.h"

#include <QTest>

#include <memory>

using namespace kazuna;
using namespace kazuna::bench;

namespace {
const char* const WindowNames[] = {"dedi6Main",  "OldData",       "frmHit",        "MyData",
                                   "MyData2",    "frmHaitou",     "frmsumA",       "frmsumB",
                                   "frmSpace",   "frmSpace2",     "frmSetOptions", "frmTip",
                                   "frmMyTable", "frmHaitouTable"};
constexpr int Runs = 5;
} // namespace

class BenchWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void load_data();
    void load();

private:
    QStringList loadedWindows();
    void startProgram();

    std::unique_ptr<BenchEnv> m_env;
    QByteArray m_drawImport;
    QByteArray m_cardImport;
};

void BenchWindows::initTestCase() {
    m_env = std::make_unique<BenchEnv>();
    m_drawImport = drawFile(Draws);
    m_cardImport = cardFile(Cards);
    startProgram();
}

void BenchWindows::cleanupTestCase() {
    m_env.reset();
}

// The program as the user has it before opening a window: the main window up and painted.
void BenchWindows::startProgram() {
    MainWindow* main = m_env->windows().main();
    if (!main->isVisible())
        showAndPaint(main);
}

QStringList BenchWindows::loadedWindows() {
    QStringList names;
    for (const char* name : WindowNames)
        if (m_env->windows().isLoaded(QLatin1String(name)))
            names << QLatin1String(name);
    return names;
}

void BenchWindows::load_data() {
    QTest::addColumn<QString>("window");
    // Windows the user opens this one from, loaded before the timing starts.
    QTest::addColumn<QStringList>("openedFrom");
    // The main window is timed from a fresh start, with or without the files to import.
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<bool>("imports");

    QTest::newRow("dedi6Main") << "dedi6Main" << QStringList() << true << false;
    QTest::newRow("dedi6Main importing both files") << "dedi6Main" << QStringList() << true << true;
    QTest::newRow("OldData") << "OldData" << QStringList() << false << false;
    QTest::newRow("frmHit") << "frmHit" << QStringList() << false << false;
    QTest::newRow("MyData") << "MyData" << QStringList() << false << false;
    QTest::newRow("MyData2") << "MyData2" << QStringList{"MyData"} << false << false;
    QTest::newRow("frmHaitou") << "frmHaitou" << QStringList() << false << false;
    // Opened from the main window, so the draw results window loads (hidden) with them.
    QTest::newRow("frmsumA and frmsumB") << "frmsumA" << QStringList() << false << false;
    QTest::newRow("frmSpace") << "frmSpace" << QStringList() << false << false;
    QTest::newRow("frmSpace2") << "frmSpace2" << QStringList() << false << false;
    QTest::newRow("frmSetOptions") << "frmSetOptions" << QStringList() << false << false;
    QTest::newRow("frmTip") << "frmTip" << QStringList() << false << false;
    QTest::newRow("frmMyTable") << "frmMyTable" << QStringList() << false << false;
    QTest::newRow("frmMyTable from MyData")
        << "frmMyTable" << QStringList{"MyData"} << false << false;
    QTest::newRow("frmHaitouTable") << "frmHaitouTable" << QStringList() << false << false;
}

void BenchWindows::load() {
    QFETCH(QString, window);
    QFETCH(QStringList, openedFrom);
    QFETCH(bool, fresh);
    QFETCH(bool, imports);

    QStringList before;
    const auto prepare = [&] {
        if (fresh) {
            m_env->stop();
            if (imports) {
                m_env->writeFile(QStringLiteral("kazuna_Data.txt"), m_drawImport);
                m_env->writeFile(QStringLiteral("kazuna_MyData.txt"), m_cardImport);
            }
        } else {
            startProgram();
            for (const QString& name : openedFrom)
                showAndPaint(m_env->windows().window(name));
        }
        before = fresh ? QStringList() : loadedWindows();
        m_env->boxes().problems.clear();
    };
    const auto open = [&] {
        // A start reads the draw history before the main window shows: it counts.
        if (fresh)
            m_env->restart();
        QWidget* w = m_env->windows().window(window);
        showAndPaint(w);
        // The appearance counts come as two pages.
        if (window == QLatin1String("frmsumA"))
            showAndPaint(m_env->windows().get<AppearanceCountsSecondPage>());
    };
    // Everything the opening loaded goes again, so every run starts from the same state.
    const auto closeNew = [&] {
        if (fresh)
            return;
        for (const QString& name : loadedWindows())
            if (!before.contains(name) && m_env->windows().isLoaded(name))
                closeAndDelete(m_env->windows().window(name));
    };

    const double ms = medianMs(Runs, prepare, open, closeNew);
    QVERIFY2(m_env->boxes().problems.isEmpty(), qPrintable(m_env->boxes().problems.join('\n')));
    if (imports)
        QVERIFY(!QFile::exists(m_env->path(QStringLiteral("kazuna_Data.txt"))));
    if (fresh)
        startProgram();
    for (const QString& name : openedFrom)
        if (m_env->windows().isLoaded(name))
            closeAndDelete(m_env->windows().window(name));
    QTest::setBenchmarkResult(ms, QTest::WalltimeMilliseconds);
}

QTEST_MAIN(BenchWindows)
#include "bench_windows.moc"
