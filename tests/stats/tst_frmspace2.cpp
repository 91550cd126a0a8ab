/*
 * Drives the past-data window frmSpace2 through its grid. Covered are the row order and its stored
 * checkbox, the list view of a draw's seven numbers against the 43-column matrix, the view choice
 * and legend, opening the prize window frmHaitou by double click, the minimum size and live
 * updates from the draw history. Each test writes OldData.dat, and HitData2.dat where prizes
 * matter, into a fresh TestEnv before asking the window registry for the window. The window
 * therefore reads those files when it is built. Grid contents are read back through the table
 * view's model, its headers and its background role.
 */
#include "core/draws/drawentry.h"
#include "core/draws/drawhistory.h"
#include "core/draws/resultsfile.h"
#include "filelines.h"
#include "gui/check/prizeamountswindow.h"
#include "gui/platform/twips.h"
#include "gui/stats/pastdatawindow.h"
#include "testenv.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {

// A control of a window, found by its object name.
template <class T> T* part(QWidget* window, const char* name) {
    // Q_ASSERT only checks in debug builds; elsewhere a wrong name returns a null pointer.
    T* control = window->findChild<T*>(QLatin1String(name));
    Q_ASSERT(control);
    return control;
}
// Draw i: i % 43 + 1 and 11, 19, 25, 37, 41 with the bonus 8.
QByteArray plainDraws(int count) {
    // Draws start at draw 1, so with 3 draws the first main numbers are 2, 3 and 4.
    return kazuna::test::plainDraws(1, count);
}

// A double click as the mouse makes it: the item view only takes one that follows a press on
// the same cell.
void doubleClick(QWidget* w, QPoint at) {
    // A press and release, then a second press before the double click, match the event order of a
    // real mouse.
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Prizes of draws 1..count: one winner and 1000 yen in every rank, no carry-over.
QByteArray prizeFile(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += prizeLine(i, {1, 1, 1, 1, 1}, {1000, 1000, 1000, 1000, 1000});
    return out;
}
} // namespace

class TstFrmSpace2 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void rowHeadersFollowTheOrder_data();
    void rowHeadersFollowTheOrder();
    void listAndMatrixOfADraw_data();
    void listAndMatrixOfADraw();
    void viewIsRememberedAndLegendOnlyInTheMatrix();
    void missingFileGivesAnEmptyGrid();
    void doubleClickOpensThePrizes_data();
    void doubleClickOpensThePrizes();
    void doubleClickOutsideTheGridCloses();
    void cannotShrinkBelowTheMinimum();
    void gridFollowsTheHistory();

private:
    PastDataWindow* open(const QByteArray& draws) {
        // The file must exist before the window is first requested, since the window takes its
        // data then.
        env->writeFile(QStringLiteral("OldData.dat"), draws);
        // The registry returns a generic window, cast to PastDataWindow for its own calls.
        PastDataWindow* w =
            static_cast<PastDataWindow*>(env->windows().window(QStringLiteral("frmSpace2")));
        w->show();
        return w;
    }
    QAbstractItemModel* grid(PastDataWindow* w) {
        return part<QTableView>(w, "MSFlexGrid1")->model();
    }
    QStringList rowHeaders(PastDataWindow* w) {
        QStringList out;
        for (int r = 0; r < grid(w)->rowCount(); ++r)
            out << grid(w)->headerData(r, Qt::Vertical).toString();
        return out;
    }
    QStringList columnHeaders(PastDataWindow* w) {
        QStringList out;
        for (int c = 0; c < grid(w)->columnCount(); ++c)
            out << grid(w)->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // A row's cells as text and background: "◎|#ff0000".
    QStringList cells(PastDataWindow* w, int row) {
        QStringList out;
        for (int c = 0; c < grid(w)->columnCount(); ++c) {
            // Each cell becomes its text, '|', and its background color's name, matching the
            // strings the tests build.
            const QModelIndex i = grid(w)->index(row, c);
            out << i.data().toString() + QLatin1Char('|') +
                       i.data(Qt::BackgroundRole).value<QColor>().name();
        }
        return out;
    }

    std::unique_ptr<TestEnv> env;
};

void TstFrmSpace2::rowHeadersFollowTheOrder_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("headers");
    // Each draw with its date.
    const QString d1 = QStringLiteral("第 1 回  2000/10/05(木)");
    const QString d2 = QStringLiteral("第 2 回  2000/10/12(木)");
    const QString d3 = QStringLiteral("第 3 回  2000/10/19(木)");
    // A stored "1" puts the newest draw first and checks Check10; "0" is the other way round.
    QTest::newRow("newest first") << "1" << QStringList{d3, d2, d1};
    QTest::newRow("oldest first") << "0" << QStringList{d1, d2, d3};
}

void TstFrmSpace2::rowHeadersFollowTheOrder() {
    QFETCH(QString, stored);
    QFETCH(QStringList, headers);
    env->settings().save(SettingsStore::CheckList, QStringLiteral("UpDownCheck10"), stored);
    PastDataWindow* w = open(plainDraws(3));
    QCOMPARE(w->windowTitle(), QStringLiteral("過去データ一覧"));
    QCOMPARE(part<QLabel>(w, "Label8")->text(), QStringLiteral("　過去データ一覧"));
    QCOMPARE(part<QCheckBox>(w, "Check10")->isChecked(), stored == QLatin1String("1"));
    QCOMPARE(rowHeaders(w), headers);
    // Row 0 holds draw 3 or draw 1, whose first number under plainDraws is top % 43 + 1: 4 or 2.
    const int top = stored == QLatin1String("1") ? 3 : 1;
    QCOMPARE(grid(w)->index(0, 0).data().toString(), QString::number(top % 43 + 1));

    // Switching the order turns the rows over and is remembered.
    part<QCheckBox>(w, "Check10")->toggle();
    std::reverse(headers.begin(), headers.end());
    QCOMPARE(rowHeaders(w), headers);
    QCOMPARE(env->settings().read(SettingsStore::CheckList, QStringLiteral("UpDownCheck10")),
             stored == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
}

void TstFrmSpace2::listAndMatrixOfADraw_data() {
    QTest::addColumn<QByteArray>("draw");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QList<int>>("mains");
    QTest::addColumn<int>("bonus");
    // The list view shows the seven fields in file order; the matrix marks each main number and
    // the bonus in its own column.
    QTest::newRow("stored order kept") << QByteArray("1,0,12,3,43,7,25,31,8\r\n")
                                       << QStringList{"12", "3", "43", "7", "25", "31", "8"}
                                       << QList<int>{3, 7, 12, 25, 31, 43} << 8;
    // Malformed draws: the bonus is written last, numbers without a column are skipped.
    QTest::newRow("bonus among the main numbers")
        << QByteArray("1,0,5,6,7,8,9,10,7\r\n") << QStringList{"5", "6", "7", "8", "9", "10", "7"}
        << QList<int>{5, 6, 8, 9, 10} << 7;
    // Matrix columns exist only for 1 to 43, so 0, 44, -3, 99999 and the bonus 50 leave no mark,
    // and bonus is given as 0.
    QTest::newRow("numbers outside 1..43")
        << QByteArray("1,0,0,44,7,-3,99999,10,50\r\n")
        << QStringList{"0", "44", "7", "-3", "99999", "10", "50"} << QList<int>{7, 10} << 0;
}

void TstFrmSpace2::listAndMatrixOfADraw() {
    QFETCH(QByteArray, draw);
    QFETCH(QStringList, list);
    QFETCH(QList<int>, mains);
    QFETCH(int, bonus);
    PastDataWindow* w = open(draw);
    // Option1(0), the list view, is chosen when nothing is stored.
    QVERIFY(part<QRadioButton>(w, "Option1(0)")->isChecked());
    QCOMPARE(columnHeaders(w),
             (QStringList{"　1　", "　2　", "　3　", "　4　", "　5　", "　6　", "BONUS"}));
    QStringList listed;
    // Every list cell has the pale background #ffffc0.
    for (const QString& text : list)
        listed << text + QStringLiteral("|#ffffc0");
    QCOMPARE(cells(w, 0), listed);

    part<QRadioButton>(w, "Option1(1)")->setChecked(true);
    QCOMPARE(grid(w)->columnCount(), 43);
    // Matrix headers are the numbers zero-padded to two digits.
    QCOMPARE(columnHeaders(w).first(), QStringLiteral("01"));
    QCOMPARE(columnHeaders(w).at(9), QStringLiteral("10"));
    QCOMPARE(columnHeaders(w).last(), QStringLiteral("43"));
    QStringList matrix;
    // The bonus check comes first, so 7 in the "bonus among the main numbers" row shows as Ｂ in
    // green instead of as a main number.
    for (int n = 1; n <= 43; ++n)
        matrix << (n == bonus          ? QStringLiteral("Ｂ|#00ff00")
                   : mains.contains(n) ? QStringLiteral("◎|#ff0000")
                                       : QStringLiteral("|#ffffc0"));
    QCOMPARE(cells(w, 0), matrix);
}

void TstFrmSpace2::viewIsRememberedAndLegendOnlyInTheMatrix() {
    PastDataWindow* w = open(plainDraws(3));
    QCOMPARE(part<QLabel>(w, "Label1")->text(), QStringLiteral("注）◎は本数字・Ｂはボーナス数字"));
    // The legend is hidden in the list view and shown only with the matrix.
    QVERIFY(!part<QLabel>(w, "Label1")->isVisible());
    part<QRadioButton>(w, "Option1(1)")->setChecked(true);
    QVERIFY(part<QLabel>(w, "Label1")->isVisible());
    // SpaceOption1 holds "False" once the matrix is chosen, and "True" again after switching back
    // to the list.
    QCOMPARE(env->settings().read(SettingsStore::CheckList, QStringLiteral("SpaceOption1")),
             QStringLiteral("False"));
    w->close();
    // QTRY_VERIFY keeps processing events until frmSpace2 is no longer loaded, as the unload need
    // not be immediate.
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSpace2")));

    w = open(plainDraws(3));
    // Reopened, the window restores the matrix, its legend and 43 columns from the stored choice.
    QVERIFY(part<QRadioButton>(w, "Option1(1)")->isChecked());
    QVERIFY(!part<QRadioButton>(w, "Option1(0)")->isChecked());
    QVERIFY(part<QLabel>(w, "Label1")->isVisible());
    QCOMPARE(grid(w)->columnCount(), 43);
    part<QRadioButton>(w, "Option1(0)")->setChecked(true);
    QVERIFY(!part<QLabel>(w, "Label1")->isVisible());
    QCOMPARE(grid(w)->columnCount(), 7);
    QCOMPARE(env->settings().read(SettingsStore::CheckList, QStringLiteral("SpaceOption1")),
             QStringLiteral("True"));
}

void TstFrmSpace2::missingFileGivesAnEmptyGrid() {
    // No OldData.dat is written and the window is never shown.
    PastDataWindow* w =
        static_cast<PastDataWindow*>(env->windows().window(QStringLiteral("frmSpace2")));
    QCOMPARE(grid(w)->rowCount(), 0);
    // The empty grid keeps the list view's seven columns.
    QCOMPARE(grid(w)->columnCount(), 7);
    // With no draw there is nothing to open.
    w->openPrizesOfRow(1);
    QVERIFY(!env->windows().isLoaded(QStringLiteral("frmHaitou")));
}

void TstFrmSpace2::doubleClickOpensThePrizes_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<bool>("onHeader");
    QTest::addColumn<QString>("draw");
    QTest::newRow("newest first") << "1" << false << false << "100";
    QTest::newRow("oldest first") << "0" << false << false << "1";
    QTest::newRow("matrix, newest first") << "1" << true << false << "100";
    // The row's label names the same draw.
    QTest::newRow("row header") << "1" << false << true << "100";
}

void TstFrmSpace2::doubleClickOpensThePrizes() {
    QFETCH(QString, order);
    QFETCH(bool, matrix);
    QFETCH(bool, onHeader);
    env->settings().save(SettingsStore::CheckList, QStringLiteral("UpDownCheck10"), order);
    // Prizes for all 100 draws, so whichever draw the top row holds has a prize line.
    env->writeFile(QStringLiteral("HitData2.dat"), prizeFile(100));
    PastDataWindow* w = open(plainDraws(100));
    part<QRadioButton>(w, matrix ? "Option1(1)" : "Option1(0)")->setChecked(true);
    QTableView* view = part<QTableView>(w, "MSFlexGrid1");
    // Waiting for exposure lets the layout settle, so visualRect gives the cell's drawn position
    // for the synthesized clicks.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The target is column 2 of row 0, which holds draw 100 or draw 1 depending on the stored
    // order.
    const QRect top = view->visualRect(view->model()->index(0, 2));
    // x = 5 lies inside the vertical header, at the height of the top row.
    if (onHeader)
        doubleClick(view->verticalHeader()->viewport(), QPoint(5, top.center().y()));
    else
        doubleClick(view->viewport(), top.center());
    PrizeAmountsWindow* prizes = env->windows().loaded<PrizeAmountsWindow>();
    QVERIFY(prizes && prizes->isVisible());
    QTEST(part<QLineEdit>(prizes, "Text1(0)")->text(), "draw");
    // Text1(2) shows the 1000 yen prize with a thousands separator.
    QCOMPARE(part<QLineEdit>(prizes, "Text1(2)")->text(), QStringLiteral("1,000"));
}

void TstFrmSpace2::doubleClickOutsideTheGridCloses() {
    PastDataWindow* w = open(plainDraws(3));
    // Below the grid's last row the grid keeps the double click.
    doubleClick(part<QTableView>(w, "MSFlexGrid1")->viewport(),
                QPoint(5, part<QTableView>(w, "MSFlexGrid1")->viewport()->height() - 5));
    // Five pixels above the viewport's bottom lies below the third and last row; that double click
    // neither closes the window nor opens frmHaitou.
    QVERIFY(env->windows().isLoaded(QStringLiteral("frmSpace2")));
    QVERIFY(!env->windows().isLoaded(QStringLiteral("frmHaitou")));
    // A double click on the window itself, near its bottom-right corner and outside the grid,
    // closes the window.
    doubleClick(w, QPoint(w->width() - 3, w->height() - 3));
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSpace2")));
}

void TstFrmSpace2::cannotShrinkBelowTheMinimum() {
    PastDataWindow* w = open(plainDraws(3));
    w->resize(10, 10);
    // resize(10, 10) is raised to the minimum of 5250 by 3100 twips, converted to pixels.
    QCOMPARE(w->width(), twipsToPixelsX(5250));
    QCOMPARE(w->height(), twipsToPixelsY(3100));
    // The grid follows the window.
    QVERIFY(part<QTableView>(w, "MSFlexGrid1")->geometry().right() < w->width());
    QVERIFY(part<QTableView>(w, "MSFlexGrid1")->geometry().bottom() < w->height());
}

void TstFrmSpace2::gridFollowsTheHistory() {
    PastDataWindow* w = open(plainDraws(5));
    // The tester watches the model for the rest of the test and fails it on any inconsistent
    // signal or data while rows are added and the view changes.
    QAbstractItemModelTester tester(grid(w),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    w->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->setChecked(true);
    QCOMPARE(grid(w)->columnCount(), 43);

    // A draw registered while the matrix is open is its top row at once.
    DrawHistory& history = env->program().draws();
    // The grid follows the program's own DrawHistory, so no reopening is needed; draw 6 has the
    // mains 2 to 7 and the bonus 43, and with no stored order it lands on row 0.
    QVERIFY(history.registerDraw(6, enteredDraw(6, {"2", "3", "4", "5", "6", "7", "43"})));
    QCOMPARE(grid(w)->rowCount(), 6);
    QCOMPARE(grid(w)->headerData(0, Qt::Vertical).toString(),
             QStringLiteral("第 6 回  2000/11/09(木)"));
    // Column index n - 1 holds number n: column 1 is 2, column 42 is 43, and column 10 is 11,
    // which is not in the draw.
    QCOMPARE(grid(w)->index(0, 1).data().toString(), QStringLiteral("◎"));
    QCOMPARE(grid(w)->index(0, 42).data().toString(), QStringLiteral("Ｂ"));
    QCOMPARE(grid(w)->index(0, 10).data().toString(), QString());

    // Merged draws too, in the list and oldest first.
    w->findChild<QRadioButton*>(QStringLiteral("Option1(0)"))->setChecked(true);
    w->findChild<QCheckBox*>(QStringLiteral("Check10"))->setChecked(false);
    // The merged draw 7 becomes the last row, 6, in the oldest-first list; its column 6 holds the
    // bonus 15.
    QVERIFY(history.merge(parseResults("7,0,9,10,11,12,13,14,15\r\n").draws, false).ok());
    QCOMPARE(grid(w)->rowCount(), 7);
    QCOMPARE(grid(w)->headerData(6, Qt::Vertical).toString(),
             QStringLiteral("第 7 回  2000/11/16(木)"));
    QCOMPARE(grid(w)->index(6, 6).data().toString(), QStringLiteral("15"));
}

QTEST_MAIN(TstFrmSpace2)
#include "tst_frmspace2.moc"
