// Results in and out at the formats' limits: a results file of 2,200 draws merged into a history
// of 2,130, and each export over the largest history and card book the program takes.
// Run: QT_QPA_PLATFORM=offscreen build-bench/bench/bench_results
#include "benchenv.h"

#include "core/draws/drawhistory.h"
#include "core/draws/resultsfile.h"
#include "core/purchases/purchasebook.h"
#include "core/purchases/purchasefiles.h"
#include "core/results/cardexport.h"
#include "core/results/exportfile.h"
#include "core/results/historyfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;
using namespace kazuna::bench;

namespace {

// The merge adds Incoming minus Stored draws: 2,200 − 2,130 = 70.
constexpr int Stored = 2130;
constexpr int Incoming = 2200;

// A failing QVERIFY or QCOMPARE here returns from this helper only, but QTest still records the
// failure, so the slot fails.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// initTestCase fills m_full with the largest files and builds m_results once. The slots read from
// m_full and write to m_out, and both folders go when the object is destroyed.
class BenchResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mergeResultsFile();
    void exportHistory();
    void exportStatistics();
    void exportCards();

private:
    QTemporaryDir m_full; // the largest history and card book
    QTemporaryDir m_out;
    QByteArray m_results; // 2,200 draws in the public layout, with prizes
};

void BenchResults::initTestCase() {
    writeFile(QDir(m_full.path()).filePath(DrawFileName), drawFile(Draws));
    writeFile(QDir(m_full.path()).filePath(PrizeFileName), prizeFile(Draws));
    writeFile(QDir(m_full.path()).filePath(CardFileName), cardFile(Cards));
    writeFile(QDir(m_full.path()).filePath(ResultFileName), resultFile(Cards));
    // A folder that lasts only for this setup holds 2,200 draws. They are loaded and exported, so
    // m_results is the exporter's own output.
    QTemporaryDir source;
    writeFile(QDir(source.path()).filePath(DrawFileName), drawFile(Incoming));
    writeFile(QDir(source.path()).filePath(PrizeFileName), prizeFile(Incoming));
    DrawHistory history(source.path());
    history.reload();
    m_results = kazuna::exportHistory(history);
}

// Read, planned, and the 70 new draws and prize lines saved as one pair.
void BenchResults::mergeResultsFile() {
    // Before each run the stored files are rewritten and the history reloaded, untimed. Every
    // timed merge therefore starts from 2,130 draws and adds the same 70.
    QTemporaryDir dir;
    const QString draws = QDir(dir.path()).filePath(DrawFileName);
    const QString prizes = QDir(dir.path()).filePath(PrizeFileName);
    const QByteArray storedDraws = drawFile(Stored);
    const QByteArray storedPrizes = prizeFile(Stored);
    std::unique_ptr<DrawHistory> history;
    ResultsMerge merged;
    const double ms = medianMs(
        5,
        [&] {
            writeFile(draws, storedDraws);
            writeFile(prizes, storedPrizes);
            history = std::make_unique<DrawHistory>(dir.path());
            history->reload();
        },
        [&] { merged = history->merge(parseResults(m_results).draws, false); });
    QVERIFY2(merged.ok(), qPrintable(merged.summary()));
    // Checked after the last run: 70 draws added, and the history now holds 2,200.
    QCOMPARE(merged.addedCount, Incoming - Stored);
    QCOMPARE(history->drawCount(), Incoming);
    QTest::setBenchmarkResult(ms, QTest::WalltimeMilliseconds);
}

void BenchResults::exportHistory() {
    DrawHistory history(m_full.path());
    history.reload();
    const QString path = QDir(m_out.path()).filePath(QStringLiteral("history.csv"));
    ExportWrite w;
    QBENCHMARK {
        w = writeExport(path, kazuna::exportHistory(history), m_full.path());
    }
    QVERIFY2(w.ok(), qPrintable(w.error));
    QCOMPARE(history.drawCount(), Draws);
}

void BenchResults::exportStatistics() {
    DrawHistory history(m_full.path());
    history.reload();
    const QString path = QDir(m_out.path()).filePath(QStringLiteral("statistics.csv"));
    ExportWrite w;
    QBENCHMARK {
        w = writeExport(path, kazuna::exportStatistics(history, 0), m_full.path());
    }
    QVERIFY2(w.ok(), qPrintable(w.error));
}

void BenchResults::exportCards() {
    DrawHistory history(m_full.path());
    history.reload();
    PurchaseBook book;
    book.setFolder(m_full.path());
    // The book is loaded before the loop. The timed part exports every card against the history
    // and writes the bytes out.
    book.load();
    const QString path = QDir(m_out.path()).filePath(QStringLiteral("cards.csv"));
    CardExport cards;
    ExportWrite w;
    QBENCHMARK {
        cards = kazuna::exportCards(book, history);
        w = writeExport(path, cards.bytes, m_full.path());
    }
    // These checks apply to the last iteration's export and write.
    QVERIFY2(cards.error.isEmpty(), qPrintable(cards.error));
    QCOMPARE(cards.cards, Cards);
    QVERIFY2(w.ok(), qPrintable(w.error));
}

QTEST_MAIN(BenchResults)
#include "bench_results.moc"
