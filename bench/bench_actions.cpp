// What the user waits for after a click, with the largest files the program takes: the handler,
// and the windows laid out and painted anew.
// Run: QT_QPA_PLATFORM=offscreen build-bench/bench/bench_actions
#include "benchenv.h"

#include "core/check/arrivals.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "core/stats/drawstatistics.h"
#include "gui/check/prizeamountswindow.h"
#include "gui/check/winningcheckwindow.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/purchases/amountdetailswindow.h"
#include "gui/purchases/purchasecardwindow.h"
#include "gui/purchases/purchaseledgerwindow.h"
#include "gui/shell/mainwindow.h"
#include "gui/stats/appearancecountssecondpage.h"
#include "gui/stats/appearancecountswindow.h"
#include "gui/stats/intervalswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <numeric>

using namespace kazuna;
using namespace kazuna::bench;

namespace {
// Pending layouts and paints, as the event loop would run them after the click.
void settle() {
    QCoreApplication::processEvents();
}
} // namespace

class BenchActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void statistics();
    void registerDraw();
    void countsOption();
    void countsRecentDraws();
    void countsSizeList();
    void intervalsOption();
    void showPrizes();
    void tally();
    void pageCard();
    void registerCard();
    void checkCard();
    void sortLedger();
    void checkAllCards();
    void arrivalCheck();
    // Last: it takes cards away.
    void deleteCard();

private:
    template <class W> W* open() {
        W* w = m_env->windows().get<W>();
        showAndPaint(w);
        return w;
    }

    std::unique_ptr<BenchEnv> m_env;
    int m_boxesBefore = 0;
};

void BenchActions::initTestCase() {
    m_env = std::make_unique<BenchEnv>();
    showAndPaint(m_env->windows().main());
}

void BenchActions::cleanupTestCase() {
    m_env.reset();
}

void BenchActions::init() {
    m_env->boxes().problems.clear();
    m_boxesBefore = m_env->boxes().count;
}

void BenchActions::cleanup() {
    QVERIFY2(m_env->boxes().problems.isEmpty(), qPrintable(m_env->boxes().problems.join('\n')));
}

void BenchActions::statistics() {
    const DrawHistory& history = m_env->program().draws();
    DrawStatistics counts;
    QBENCHMARK {
        counts = computeDrawStatistics(history.table(), 1, history.drawCount(), true);
    }
    QCOMPARE(history.drawCount(), Draws);
    // Seven numbers a draw, every draw counted.
    QCOMPARE(std::accumulate(counts.appearances.begin(), counts.appearances.end(), 0), 7 * Draws);
}

// Correcting the latest draw rewrites the whole history.
void BenchActions::registerDraw() {
    // The form shows the latest draw after loading; registering it again rewrites the file.
    DrawResultsWindow* old = open<DrawResultsWindow>();
    QCOMPARE(old->entryCursor(), Draws);
    QBENCHMARK {
        old->registerEntry();
        settle();
    }
    QVERIFY(m_env->boxes().count > m_boxesBefore);
    QCOMPARE(old->drawCount(), Draws);
}

void BenchActions::countsOption() {
    open<AppearanceCountsWindow>();
    auto* bonus =
        open<AppearanceCountsSecondPage>()->findChild<QCheckBox*>(QStringLiteral("Check1"));
    QBENCHMARK {
        bonus->toggle();
        settle();
    }
}

void BenchActions::countsRecentDraws() {
    open<AppearanceCountsWindow>();
    AppearanceCountsSecondPage* b = open<AppearanceCountsSecondPage>();
    auto* sizes = b->findChild<QComboBox*>(QStringLiteral("Combo1"));
    b->findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(true);
    QCOMPARE(sizes->count(), (Draws - 1) / 5);
    int i = 0;
    QBENCHMARK {
        sizes->setCurrentIndex(i++ % 2 == 0 ? sizes->count() - 1 : 5);
        settle();
    }
}

// The list of window sizes dropped down: thousands of entries at this history.
void BenchActions::countsSizeList() {
    open<AppearanceCountsWindow>();
    auto* sizes =
        open<AppearanceCountsSecondPage>()->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QBENCHMARK {
        sizes->showPopup();
        settle();
        sizes->hidePopup();
        settle();
    }
}

void BenchActions::intervalsOption() {
    IntervalsWindow* s = open<IntervalsWindow>();
    QBENCHMARK {
        s->findChild<QCheckBox*>(QStringLiteral("Check2"))->toggle();
        settle();
    }
}

void BenchActions::showPrizes() {
    PrizeAmountsWindow* h = open<PrizeAmountsWindow>();
    auto* number = h->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
    int draw = Draws;
    QBENCHMARK {
        number->setText(QString::number(draw--));
        h->showTypedDraw();
        settle();
    }
    QVERIFY(h->findChild<QPushButton*>(QStringLiteral("ComNext"))->isEnabled());
}

void BenchActions::tally() {
    m_env->windows().get<PurchaseCardWindow>();
    const PurchaseBook& book = m_env->program().purchases();
    CardStore::Tally counted;
    QBENCHMARK {
        counted = book.tally();
    }
    QVERIFY(counted.noPrize > 0);
}

// Paging with the amount details open: the card, its amount and results, and the win tally.
void BenchActions::pageCard() {
    PurchaseCardWindow* card = open<PurchaseCardWindow>();
    card->showAmountDetails();
    settle();
    QBENCHMARK {
        card->showPreviousCard();
        settle();
    }
    QVERIFY(m_env->program().purchases().currentIndex() < Cards);
}

// A correction of the shown card: the numbers of every card sorted, both files rewritten.
void BenchActions::registerCard() {
    PurchaseCardWindow* card = open<PurchaseCardWindow>();
    QBENCHMARK {
        card->startCorrection();
        card->registerCard();
        settle();
    }
    QVERIFY(m_env->boxes().count > m_boxesBefore);
    QCOMPARE(m_env->program().purchases().cardCount(), Cards);
}

// The winning check of the card shown in the purchase window: every line judged and announced,
// the results stored.
void BenchActions::checkCard() {
    WinningCheckWindow* hit = open<WinningCheckWindow>();
    hit->setHistoryMode(true);
    PurchaseCardWindow* card = m_env->windows().get<PurchaseCardWindow>();
    QVERIFY(card->isVisible());
    QBENCHMARK {
        hit->runCheck();
        settle();
    }
    QVERIFY(m_env->program().purchases().currentResult().checked());
}

// A click on a column header of the purchase ledger: every card sorted anew.
void BenchActions::sortLedger() {
    PurchaseLedgerWindow* ledger = open<PurchaseLedgerWindow>();
    auto* grid = ledger->findChild<QTableView*>(QStringLiteral("Grid"));
    QCOMPARE(grid->model()->rowCount(), Cards);
    int column = 0;
    QBENCHMARK {
        // Alternating columns and directions, so every run really reorders.
        grid->sortByColumn(column % 2 == 0 ? LedgerModel::WonColumn : LedgerModel::DrawColumn,
                           column % 4 < 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        ++column;
        settle();
    }
}

// 全データ照合 with the ledger open: every card judged against its draws, the results saved,
// the ledger rebuilt and the summary shown.
void BenchActions::checkAllCards() {
    PurchaseLedgerWindow* ledger = open<PurchaseLedgerWindow>();
    QBENCHMARK {
        ledger->checkAllCards();
        settle();
    }
    QVERIFY(m_env->boxes().count > m_boxesBefore);
}

// Draws come in: every card covering one of them (here every card, with all draws new) judged,
// the results and the wins told saved, as the window does before it tells the player.
void BenchActions::arrivalCheck() {
    DrawHistory& history = m_env->program().draws();
    PurchaseBook& book = m_env->program().purchases();
    QVERIFY(book.cardCount() > 30000);
    QBENCHMARK {
        const ArrivalOutcome outcome = checkArrivals(book, history, 1, history.drawCount(), true);
        QVERIFY(outcome.error.isEmpty());
    }
}

// The first card: every later card moves up by one, and both files are rewritten.
void BenchActions::deleteCard() {
    PurchaseCardWindow* card = open<PurchaseCardWindow>();
    PurchaseBook& book = m_env->program().purchases();
    const int before = book.cardCount();
    const double ms = medianMs(
        3,
        [card, &book] {
            book.setCurrentIndex(1);
            card->showCurrentCard();
            card->showSpanAndAmount();
        },
        [card] {
            card->deleteCard();
            settle();
        });
    QCOMPARE(m_env->program().purchases().cardCount(), before - 3);
    QTest::setBenchmarkResult(ms, QTest::WalltimeMilliseconds);
}

QTEST_MAIN(BenchActions)
#include "bench_actions.moc"
