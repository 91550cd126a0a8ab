// How long the past data list takes to switch view or order with the largest history the draw
// file allows. Run: QT_QPA_PLATFORM=offscreen build-bench/bench/bench_pastdata
#include "benchenv.h"

#include "gui/shell/mainwindow.h"
#include "gui/stats/pastdatawindow.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace kazuna;

// A control of a window, found by its object name.
template <class T> T* part(QWidget* window, const char* name) {
    T* control = window->findChild<T*>(QLatin1String(name));
    Q_ASSERT(control);
    return control;
}
using namespace kazuna::bench;

class BenchPastData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void modelReset_data();
    void modelReset();
    void switchView_data();
    void switchView();
    void switchOrder_data();
    void switchOrder();

private:
    std::unique_ptr<BenchEnv> m_env;
    PastDataWindow* m_window = nullptr;
};

void BenchPastData::initTestCase() {
    m_env = std::make_unique<BenchEnv>();
    showAndPaint(m_env->windows().main());
    m_window = m_env->windows().get<PastDataWindow>();
    showAndPaint(m_window);
    QCOMPARE(m_window->model()->drawCount(), Draws);
}

void BenchPastData::cleanupTestCase() {
    m_env.reset();
}

void BenchPastData::modelReset_data() {
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<bool>("newestFirst");
    QTest::newRow("list newest first") << false << true;
    QTest::newRow("list oldest first") << false << false;
    QTest::newRow("matrix newest first") << true << true;
    QTest::newRow("matrix oldest first") << true << false;
}

// The reset with the window's grid attached to the model, and the grid's relayout that the reset
// leaves for the event loop.
void BenchPastData::modelReset() {
    QFETCH(bool, matrix);
    QFETCH(bool, newestFirst);
    const auto view = matrix ? PastDataModel::View::Matrix : PastDataModel::View::List;
    QBENCHMARK {
        m_window->model()->arrange(view, newestFirst);
        QCoreApplication::processEvents();
    }
}

void BenchPastData::switchView_data() {
    QTest::addColumn<bool>("newestFirst");
    QTest::newRow("newest first") << true;
    QTest::newRow("oldest first") << false;
}

// What the user waits for: the option's handler, the grid's relayout and the grid painted anew.
// Every iteration switches between list and matrix.
void BenchPastData::switchView() {
    QFETCH(bool, newestFirst);
    part<QCheckBox>(m_window, "Check10")->setChecked(newestFirst);
    QBENCHMARK {
        part<QRadioButton>(m_window, part<QRadioButton>(m_window, "Option1(0)")->isChecked()
                                         ? "Option1(1)"
                                         : "Option1(0)")
            ->setChecked(true);
        QCoreApplication::processEvents();
        part<QTableView>(m_window, "MSFlexGrid1")->viewport()->repaint();
    }
}

void BenchPastData::switchOrder_data() {
    QTest::addColumn<bool>("matrix");
    QTest::newRow("list") << false;
    QTest::newRow("matrix") << true;
}

void BenchPastData::switchOrder() {
    QFETCH(bool, matrix);
    part<QRadioButton>(m_window, matrix ? "Option1(1)" : "Option1(0)")->setChecked(true);
    QBENCHMARK {
        part<QCheckBox>(m_window, "Check10")->toggle();
        QCoreApplication::processEvents();
        part<QTableView>(m_window, "MSFlexGrid1")->viewport()->repaint();
    }
}

QTEST_MAIN(BenchPastData)
#include "bench_pastdata.moc"
