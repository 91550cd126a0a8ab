// The program's peak memory with the largest files it takes: after the main window, after
// opening every window, and after using each of them once.
// Run: QT_QPA_PLATFORM=offscreen build-bench/bench/bench_memory
#include "benchenv.h"

#include "dedi6main.h"
#include "frmhit.h"
#include "frmspace2.h"
#include "mydata.h"
#include "olddata.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace kazuna;
using namespace kazuna::bench;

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
    for (const char* name : {"OldData", "frmHit", "MyData", "MyData2", "frmHaitou", "frmsumA",
                             "frmsumB", "frmSpace", "frmSpace2", "frmSetOptions", "frmTip"})
        showAndPaint(m_env->windows().window(QLatin1String(name)));
    QVERIFY2(m_env->boxes().problems.isEmpty(), qPrintable(m_env->boxes().problems.join('\n')));
    QTest::setBenchmarkResult(peakResidentBytes(), QTest::BytesAllocated);
}

void BenchMemory::peakAfterActions() {
    Windows& windows = m_env->windows();
    OldData* old = windows.get<OldData>();
    old->CmdAdd_Click();
    old->SUM_Data();
    frmSpace2* list = windows.get<frmSpace2>();
    list->Option1[1]->setChecked(true);
    QCoreApplication::processEvents();
    list->Check10->toggle();
    QCoreApplication::processEvents();
    MyData* card = windows.get<MyData>();
    card->ComMoney_Click();
    card->Rew1_Click();
    card->ComChg_Click();
    card->CmdAdd_Click();
    frmHit* hit = windows.get<frmHit>();
    hit->Check1->setChecked(true);
    hit->Hit_Click();
    card->ComDel_Click();
    QCoreApplication::processEvents();
    QVERIFY2(m_env->boxes().problems.isEmpty(), qPrintable(m_env->boxes().problems.join('\n')));
    QTest::setBenchmarkResult(peakResidentBytes(), QTest::BytesAllocated);
}

QTEST_MAIN(BenchMemory)
#include "bench_memory.moc"
