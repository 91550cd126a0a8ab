// How long the past data list takes to switch view or order with the largest history the draw
// file allows. Run: QT_QPA_PLATFORM=offscreen build/bench/bench_pastdata
#include "dedi6main.h"
#include "frmspace2.h"
#include "settingsstore.h"
#include "windows.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kazuna;

namespace {
constexpr int Draws = 32767;

// A box would wait for a user nobody is; say what it was and go on.
class NoBoxes final : public MessageBox {
public:
    MsgAnswer ask(QWidget*, const QString&, const QString& text, MsgIcon, MsgButtons) override {
        qWarning("message box: %s", qPrintable(text));
        return MsgAnswer::Ok;
    }
};

// Draw i: six different numbers and a bonus spread over 1..43.
QByteArray history(int draws) {
    QByteArray out;
    out.reserve(draws * 28);
    for (int i = 1; i <= draws; ++i) {
        out += QByteArray::number(i) + ",0";
        for (int j = 0; j < 7; ++j)
            out += ',' + QByteArray::number((i * 7 + j * 6) % 43 + 1);
        out += "\r\n";
    }
    return out;
}
} // namespace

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
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Windows> m_windows;
    frmSpace2* m_window = nullptr;
};

void BenchPastData::initTestCase() {
    QVERIFY(m_dir.isValid());
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("OldData.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(history(Draws));
    file.close();
    m_settings = std::make_unique<SettingsStore>(QDir(m_dir.path()).filePath("Kazuna.ini"));
    Services services = Services::real();
    services.messageBox = std::make_shared<NoBoxes>();
    m_windows = std::make_unique<Windows>(services, *m_settings, Windows::Config{m_dir.path()});
    m_window = m_windows->get<frmSpace2>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(m_window->model()->drawCount(), Draws);
}

void BenchPastData::cleanupTestCase() {
    m_windows.reset();
}

void BenchPastData::modelReset_data() {
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<bool>("newestFirst");
    QTest::newRow("list, newest first") << false << true;
    QTest::newRow("list, oldest first") << false << false;
    QTest::newRow("matrix, newest first") << true << true;
    QTest::newRow("matrix, oldest first") << true << false;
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
    m_window->Check10->setChecked(newestFirst);
    QBENCHMARK {
        m_window->Option1[m_window->Option1[0]->isChecked() ? 1 : 0]->setChecked(true);
        QCoreApplication::processEvents();
        m_window->MSFlexGrid1->viewport()->repaint();
    }
}

void BenchPastData::switchOrder_data() {
    QTest::addColumn<bool>("matrix");
    QTest::newRow("list") << false;
    QTest::newRow("matrix") << true;
}

void BenchPastData::switchOrder() {
    QFETCH(bool, matrix);
    m_window->Option1[matrix ? 1 : 0]->setChecked(true);
    QBENCHMARK {
        m_window->Check10->toggle();
        QCoreApplication::processEvents();
        m_window->MSFlexGrid1->viewport()->repaint();
    }
}

QTEST_MAIN(BenchPastData)
#include "bench_pastdata.moc"
