// Reading and writing the data files at the largest sizes the program takes.
// Run: QT_QPA_PLATFORM=offscreen build-bench/bench/bench_files
#include "benchenv.h"

#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"
#include "core/purchases/cardstore.h"

#include <QTest>

#include <memory>

using namespace kazuna;
using namespace kazuna::bench;

// Each slot times one file operation on the data in the environment's folder. The environment is
// built once in initTestCase and lasts until cleanupTestCase resets it.
class BenchFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void readDrawFile();
    void writeDrawFile();
    void readCardFiles();
    void writeCardFile();
    void writeResultFile();
    void readPrizeFile();

private:
    std::unique_ptr<BenchEnv> m_env;
};

void BenchFiles::initTestCase() {
    m_env = std::make_unique<BenchEnv>();
}

void BenchFiles::cleanupTestCase() {
    m_env.reset();
}

void BenchFiles::readDrawFile() {
    const QString path = m_env->path(DrawFileName);
    // The result of the last timed read is kept here, so the checks after the loop look at what
    // the benchmark itself returned.
    DrawFileRead read;
    QBENCHMARK {
        read = kazuna::readDrawFile(path);
    }
    QCOMPARE(read.status, ReadStatus::Ok);
    QCOMPARE(read.recordCount, Draws);
}

void BenchFiles::writeDrawFile() {
    // The table is read once before the loop, so only the write is timed.
    const DrawFileRead read = kazuna::readDrawFile(m_env->path(DrawFileName));
    QCOMPARE(read.recordCount, Draws);
    const QString path = m_env->path(QStringLiteral("written.dat"));
    bool ok = false;
    QBENCHMARK {
        ok = kazuna::writeDrawFile(path, read.table, read.recordCount);
    }
    QVERIFY(ok);
    // The written file must match the source file in bytes. This checks the record count and
    // layout, not the contents.
    QCOMPARE(QFileInfo(path).size(), QFileInfo(m_env->path(DrawFileName)).size());
}

// Both purchase files, as the purchase window reads them when it opens.
void BenchFiles::readCardFiles() {
    CardStore store;
    store.setFolder(m_env->dir());
    CardStore::LoadReport report;
    QBENCHMARK {
        report = store.load();
    }
    QCOMPARE(report.cards.status, ReadStatus::Ok);
    QCOMPARE(report.results.status, ReadStatus::Ok);
    QCOMPARE(int(store.cardCount()), Cards);
}

void BenchFiles::writeCardFile() {
    CardStore store;
    store.setFolder(m_env->dir());
    // Loaded once before the loop; each iteration saves the same cards again.
    store.load();
    QCOMPARE(int(store.cardCount()), Cards);
    bool ok = false;
    QBENCHMARK {
        ok = store.saveCards();
    }
    QVERIFY(ok);
}

void BenchFiles::writeResultFile() {
    CardStore store;
    store.setFolder(m_env->dir());
    store.load();
    QCOMPARE(int(store.cardCount()), Cards);
    bool ok = false;
    QBENCHMARK {
        ok = store.saveResults();
    }
    QVERIFY(ok);
}

void BenchFiles::readPrizeFile() {
    PrizeTable prizes;
    const QString path = m_env->path(PrizeFileName);
    // Starts as Missing rather than Ok, so the check below passes only on what load returned.
    ReadStatus status = ReadStatus::Missing;
    QBENCHMARK {
        status = prizes.load(path);
    }
    QCOMPARE(status, ReadStatus::Ok);
    // One prize line per draw.
    QCOMPARE(prizes.count(), Draws);
}

QTEST_MAIN(BenchFiles)
#include "bench_files.moc"
