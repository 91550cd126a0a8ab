// The program's peak memory with the largest files it takes: after the main window, after
// opening every window, and after using each of them once.
// Run: QT_QPA_PLATFORM=offscreen build-bench/bench/bench_memory
#include "benchenv.h"

#include "gui/check/winningcheckwindow.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/purchases/purchasecardwindow.h"
#include "gui/shell/mainwindow.h"
#include "gui/stats/pastdatawindow.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace kazuna;

// A control of a window, found by its object name.
template <class T> T* part(QWidget* window, const char* name) {
    // findChild searches every descendant by object name. Q_ASSERT stops a debug build on a wrong
    // name, while a release build hands null back to the caller.
    T* control = window->findChild<T*>(QLatin1String(name));
    Q_ASSERT(control);
    return control;
}
using namespace kazuna::bench;

// The three slots share one environment and run in declaration order, so each figure also holds
// whatever the slots before it loaded. The peak resident size is reported through QTest as
// BytesAllocated.
class BenchMemory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // In this order: the peak only grows.
    void peakMainWindow();
    void peakEveryWindow();
    void peakAfterActions();

private:
    std::unique_ptr<BenchEnv> m_env;
};

void BenchMemory::initTestCase() {
    m_env = std::make_unique<BenchEnv>();
}

void BenchMemory::cleanupTestCase() {
    m_env.reset();
}

void BenchMemory::peakMainWindow() {
    showAndPaint(m_env->windows().main());
    QTest::setBenchmarkResult(peakResidentBytes(), QTest::BytesAllocated);
}

void BenchMemory::peakEveryWindow() {
    // Each window is named as the registry knows it. Each is shown and painted, so its widgets and
    // data are loaded before the peak is read.
    for (const char* name : {"OldData", "frmHit", "MyData", "MyData2", "frmHaitou", "frmsumA",
                             "frmsumB", "frmSpace", "frmSpace2", "frmSetOptions", "frmTip"})
        showAndPaint(m_env->windows().window(QLatin1String(name)));
    // A problem recorded by the message boxes during the openings fails the slot before any figure
    // is reported.
    QVERIFY2(m_env->boxes().problems.isEmpty(), qPrintable(m_env->boxes().problems.join('\n')));
    QTest::setBenchmarkResult(peakResidentBytes(), QTest::BytesAllocated);
}

void BenchMemory::peakAfterActions() {
    Windows& windows = m_env->windows();
    DrawResultsWindow* old = windows.get<DrawResultsWindow>();
    old->registerEntry();
    windows.show(QStringLiteral("frmsumB"));
    PastDataWindow* list = windows.get<PastDataWindow>();
    // Option1(1) switches the past data list to its matrix view and Check10 flips its order.
    // Events are processed after each change, so both rebuilds count toward the peak.
    part<QRadioButton>(list, "Option1(1)")->setChecked(true);
    QCoreApplication::processEvents();
    part<QCheckBox>(list, "Check10")->toggle();
    QCoreApplication::processEvents();
    PurchaseCardWindow* card = windows.get<PurchaseCardWindow>();
    // The purchase card steps follow one another on the same window: details opened, a page back,
    // a correction registered, the check run, then the delete.
    card->showAmountDetails();
    card->showPreviousCard();
    card->startCorrection();
    card->registerCard();
    WinningCheckWindow* hit = windows.get<WinningCheckWindow>();
    hit->setHistoryMode(true);
    hit->runCheck();
    // The delete comes after the check because it removes a card the earlier steps worked on.
    card->deleteCard();
    QCoreApplication::processEvents();
    QVERIFY2(m_env->boxes().problems.isEmpty(), qPrintable(m_env->boxes().problems.join('\n')));
    QTest::setBenchmarkResult(peakResidentBytes(), QTest::BytesAllocated);
}

QTEST_MAIN(BenchMemory)
#include "bench_memory.moc"
