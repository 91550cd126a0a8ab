/*
 * Qt Test suite for the two-page appearance-count chart and the intervals window, plus an
 * accessible-name check that also covers the print options dialog. Each test gets a new TestEnv
 * and writes draws to OldData.dat with countsFixture or drawsWith. It sets options in the
 * CheckList settings with store(), then opens windows through the results window's buttons,
 * main-window actions or the window registry. Controls are found by object name and checked
 * through caption texts, bar widths against their boxes, cell texts and colours, and the settings
 * written back. env->restart() checks that options survive a new start.
 */
#include "accessiblenames.h"
#include "core/stats/drawstatistics.h"
#include "filelines.h"
#include "findcontrol.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/print/printoptionsdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/stats/appearancecountssecondpage.h"
#include "gui/stats/appearancecountswindow.h"
#include "gui/stats/intervalswindow.h"
#include "gui/stats/pastdatawindow.h"
#include "testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {

// Draw i holds six of the numbers 20..43 in turn and the bonus 19. The number 1 replaces the
// first main number in the last 10 draws, the number 2 the second one in the 30th to 26th draw
// from the end: over the last 30 draws 1 appears 10 times, 2 five times, every other main
// number 7 or 8 times.
QByteArray countsFixture(int draws) {
    QByteArray out;
    for (int i = 1; i <= draws; ++i) {
        QList<int> seven;
        // (i*6 + j) % 24 repeats every four draws: i = 1 gives 26..31, i = 2 gives 32..37, i = 3
        // gives 38..43 and i = 4 gives 20..25. So every four consecutive draws hold each of 20..43
        // exactly once.
        for (int j = 0; j < 6; ++j)
            seven << (i * 6 + j) % 24 + 20;
        seven << 19;
        // For 100 draws these are draws 91..100. Each keeps its other five main numbers and the
        // bonus 19.
        if (i > draws - 10)
            seven[0] = 1;
        // For 100 draws these are draws 71..75. This range ends 25 draws before the end and so
        // never overlaps the last 10, which means both replacements always survive.
        if (i > draws - 30 && i <= draws - 25)
            seven[1] = 2;
        out += drawLine(i, seven);
    }
    return out;
}

// Draws 1..count of 31..36 with the bonus 37, except those given.
QByteArray drawsWith(int count, const QMap<int, QList<int>>& special) {
    QByteArray out;
    // QMap::value falls back to the default list for any draw missing from special, so callers
    // list only the exceptions.
    for (int i = 1; i <= count; ++i)
        out += drawLine(i, special.value(i, {31, 32, 33, 34, 35, 36, 37}));
    return out;
}

// The title the chart shows for 100 draws under the default options, where index 5 of the size
// list (30 draws) is selected.
const QString RecentTitle30 = QStringLiteral("　過去データ回数グラフ（最近３０回の当選番号）");
// The title while all draws are counted. It names no count, so it stays the same whatever size the
// list holds.
const QString AllDrawsTitle = QStringLiteral("　過去データ回数グラフ（過去全ての当選番号）");

// The box `name`(index) of the intervals window.
QLineEdit* box(QWidget* intervals, const char* name, int index) {
    // Object names carry the index in parentheses, so box(w, "Text1", 0) looks up "Text1(0)", the
    // cell of number 1. findChild gives null when no child has that name.
    return intervals->findChild<QLineEdit*>(
        QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
}

// A cell of the intervals window as text and colours, background and text.
QString cell(const QLineEdit* t) {
    // QColor::name() gives lowercase #rrggbb, the same form the three helpers below append. A
    // whole cell is therefore checked with one string comparison.
    return t->text() + QLatin1Char('|') + t->palette().color(QPalette::Base).name() +
           QLatin1Char('|') + t->palette().color(QPalette::Text).name();
}
// The expected cell for a number absent from the counted draws, in the format cell() produces.
QString never(const QString& text) {
    return text + QStringLiteral("|#c0ffc0|#008000");
}
// The expected cell for a recent appearance. In intervalCells these are the appearances in draws
// 10 and 9 of 10.
QString recent(const QString& text) {
    return text + QStringLiteral("|#ffc0ff|#ff0000");
}
// The expected cell for an older appearance, such as 2 or more draws back in intervalCells.
QString normal(const QString& text) {
    return text + QStringLiteral("|#c0ffff|#0000ff");
}
} // namespace

class TstStatsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before every test function and every data row, so each run starts from a
    // new TestEnv.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        // The box check runs only while the test still passes, so an earlier failure is reported
        // on its own. env is reset in both cases.
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void recentCountsFromTheStoredPosition();
    void recentBarsScaleToTheHighestCount();
    void allDrawsBarsScaleToTheHighestCount();
    // Each *_data function fills a table of named rows. The matching test runs once per row and
    // reads the columns with QFETCH and QTEST.
    void sizeListFollowsTheHistory_data();
    void sizeListFollowsTheHistory();
    void sizeListGrowsWithTheHistory();
    void choosingASize();
    void optionsPersist();
    void doubleClickClosesBothPages_data();
    void doubleClickClosesBothPages();
    void commandsOpenTheWindows_data();
    void commandsOpenTheWindows();
    void registeredDrawIsCountedAtOnce();
    void eachWindowCountsWithItsOwnOptions_data();
    void eachWindowCountsWithItsOwnOptions();

    void intervalCells();
    void intervalsDoubleClickCloses();
    void controlsCarryAccessibleNames();

private:
    // The appearance counts as the draw results window's button opens them.
    AppearanceCountsSecondPage* openCounts(int draws) {
        // The fixture is written before the results window is fetched and its ALL_Data button
        // clicked. That button opens both chart pages, and the second page is returned.
        env->writeFile(QStringLiteral("OldData.dat"), countsFixture(draws));
        ctl<QPushButton>(env->windows().get<DrawResultsWindow>(), "ALL_Data")->click();
        return env->windows().loaded<AppearanceCountsSecondPage>();
    }
    void store(const char* key, const char* value) {
        // Both helpers use the CheckList section, where values such as SumCheck1, ListNum and
        // SpaceCheck2 are kept as strings like "0" and "1".
        env->settings().save(SettingsStore::CheckList, QLatin1String(key), QLatin1String(value));
    }
    QString stored(const char* key) {
        return env->settings().read(SettingsStore::CheckList, QLatin1String(key));
    }
    // The chart row of the number n on either page.
    struct Row {
        QFrame* box;
        QFrame* bar;
        QLabel* caption;
    };
    Row row(int n) {
        // Numbers 1..21 sit on the first page at index n - 1. Second-page indices do not follow n
        // - 22: Label1 index 21 reads 22 and index 20 reads 43. So rowOf supplies them.
        if (n <= 21) {
            AppearanceCountsWindow* a = env->windows().loaded<AppearanceCountsWindow>();
            return {ctl<QFrame>(a, "ShapeBox", n - 1), ctl<QFrame>(a, "ShapeScale", n - 1),
                    ctl<QLabel>(a, "Label2", n - 1)};
        }
        AppearanceCountsSecondPage* b = env->windows().loaded<AppearanceCountsSecondPage>();
        const int e = AppearanceCountsSecondPage::rowOf(n);
        return {ctl<QFrame>(b, "ShapeBox", e), ctl<QFrame>(b, "ShapeScale", e),
                ctl<QLabel>(b, "Label2", e)};
    }
    // The bar's share of its box; within a pixel of `expected`.
    void verifyShare(int n, double expected) {
        const Row r = row(n);
        // A hidden bar counts as zero width. An empty count therefore passes with expected 0
        // whether the window hides the bar or shrinks it.
        const double width = r.bar->isHidden() ? 0 : r.bar->width();
        // One pixel of rounding is allowed. With a 200-pixel box, expected 0.475 accepts widths
        // from 94 to 96.
        QVERIFY2(qAbs(width - expected * r.box->width()) <= 1.0,
                 qPrintable(
                     QStringLiteral("number %1: %2 of %3").arg(n).arg(width).arg(r.box->width())));
        // A bar must start at its box's left edge. A bar placed elsewhere fails even when its
        // width is right.
        QCOMPARE(r.bar->geometry().left(), r.box->geometry().left());
    }
    QStringList captions() {
        QStringList out;
        // Covers all 43 numbers across both pages, including the bonus-only 19 and the numbers
        // never drawn.
        for (int n = 1; n <= 43; ++n)
            out << row(n).caption->text();
        return out;
    }
    void verifyCaptionsEndIn(const QString& suffix) {
        for (const QString& c : captions())
            QVERIFY2(c.endsWith(suffix), qPrintable(c));
    }

    std::unique_ptr<TestEnv> env;
};

void TstStatsWindows::recentCountsFromTheStoredPosition() {
    // Nothing is stored yet, so the defaults are used. The stored values checked at the end show
    // that opening writes them back.
    AppearanceCountsSecondPage* b = openCounts(100);
    AppearanceCountsWindow* a = env->windows().loaded<AppearanceCountsWindow>();
    QVERIFY(a && b && a->isVisible() && b->isVisible());
    QCOMPARE(a->windowTitle(), QStringLiteral("出現回数(1/2)"));
    QCOMPARE(b->windowTitle(), QStringLiteral("出現回数(2/2)"));
    QCOMPARE(ctl<QLabel>(a, "Label1", 0)->text(), QStringLiteral("01："));
    QCOMPARE(ctl<QLabel>(b, "Label1", 21)->text(), QStringLiteral("22："));
    QCOMPARE(ctl<QLabel>(b, "Label1", 20)->text(), QStringLiteral("43："));

    // With 100 draws the list holds 5, 10, ..., 95: 19 sizes, and index 5 is 30. The rows of
    // sizeListFollowsTheHistory_data fit (draws - 1) / 5 entries: 20 draws give 3 and 5 draws give
    // 0.
    QCOMPARE(ctl<QComboBox>(b, "Combo1")->count(), 19);
    QCOMPARE(ctl<QComboBox>(b, "Combo1")->currentIndex(), 5);
    QCOMPARE(ctl<QComboBox>(b, "Combo1")->currentText(), QStringLiteral(" 30"));
    QCOMPARE(ctl<QCheckBox>(b, "Check2")->text(), QStringLiteral("最近３０回"));
    QVERIFY(ctl<QCheckBox>(b, "Check1")->isChecked() && ctl<QCheckBox>(b, "Check2")->isChecked());
    QCOMPARE(ctl<QLabel>(a, "Label8")->text(), RecentTitle30);
    verifyCaptionsEndIn(QStringLiteral("/30回"));
    // The bonus counts: 19 is the bonus of every draw.
    QCOMPARE(row(19).caption->text(), QStringLiteral("30/30回"));
    // 1 replaced the first number in draws 91..100 and 2 the second in draws 71..75. Both ranges
    // lie inside the last 30 draws.
    QCOMPARE(row(1).caption->text(), QStringLiteral("10/30回"));
    QCOMPARE(row(2).caption->text(), QStringLiteral("5/30回"));

    // Indexed by the number itself. Number 1 was last seen in draw 100 and before that in draw 99.
    QCOMPARE(b->statistics().appearances[1], 10);
    QCOMPARE(b->statistics().lastSeen[1], 100);
    QCOMPARE(b->statistics().seenBefore[1], 99);
    QCOMPARE(stored("SumCheck1"), QStringLiteral("1"));
    QCOMPARE(stored("SumCheck2"), QStringLiteral("1"));
    QCOMPARE(stored("ListNum"), QStringLiteral("5"));
}

void TstStatsWindows::recentBarsScaleToTheHighestCount() {
    // With the bonus off, 19 drops to 0 and the highest count over the last 30 draws is number 1's
    // 10.
    store("SumCheck1", "0");
    QCOMPARE(openCounts(100)->statistics().mostAppearances, 10);
    // Full scale here is 0.95 of the box, and 2's 5 of 10 gives half of it, 0.475. Number 10 is
    // never drawn in the fixture, so its bar is empty.
    verifyShare(1, 0.95);
    verifyShare(2, 0.475);
    verifyShare(10, 0);
    QCOMPARE(row(10).caption->text(), QStringLiteral("0/30回"));
    QCOMPARE(row(19).caption->text(), QStringLiteral("0/30回"));
}

void TstStatsWindows::allDrawsBarsScaleToTheHighestCount() {
    // Both options are off, so all 100 draws are counted without the bonus.
    store("SumCheck1", "0");
    store("SumCheck2", "0");
    const DrawStatistics counts = openCounts(100)->statistics();
    QCOMPARE(ctl<QLabel>(env->windows().loaded<AppearanceCountsWindow>(), "Label8")->text(),
             AllDrawsTitle);
    verifyCaptionsEndIn(QStringLiteral("/100回"));
    // The search starts at index 1 so that the unused slot 0 is skipped. The distance from begin()
    // is then the number itself, and max_element takes the first of several equal highest counts.
    const int highest =
        int(std::max_element(counts.appearances.begin() + 1, counts.appearances.end()) -
            counts.appearances.begin());
    // Each of 20..43 turns up once in every four draws, so over 100 draws it is well above number
    // 1's 10.
    QVERIFY(counts.mostAppearances > 10);
    QCOMPARE(counts.appearances[highest], counts.mostAppearances);
    // In all-draws mode full scale is 0.91, not the 0.95 of the recent chart. Number 1's bar
    // scales by 10 / mostAppearances.
    verifyShare(highest, 0.91);
    verifyShare(1, 0.91 * 10 / counts.mostAppearances);
}

void TstStatsWindows::sizeListFollowsTheHistory_data() {
    // draws is the fixture size and position the ListNum stored before opening. entries and
    // selected describe the size list, storedPosition is ListNum afterwards, and covered is the
    // count every caption ends with.
    QTest::addColumn<int>("draws");
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("storedPosition");
    QTest::addColumn<int>("covered");
    // 20 draws offer 5, 10 and 15. Position 5 lies past the end, so the last entry is taken and
    // its index, 2, is written back.
    QTest::newRow("position past the list") << 20 << "5" << 3 << 2 << "最近１５回"
                                            << "　過去データ回数グラフ（最近１５回の当選番号）"
                                            << "2" << 15;
    // Five draws or fewer offer no size: nothing is selected and no draw is counted.
    QTest::newRow("no sizes") << 5 << "5" << 0 << -1 << "最近５回"
                              << "　過去データ回数グラフ（最近０回の当選番号）"
                              << "5" << 0;
    // A position that does not parse falls back to the first entry, and "0" replaces it in the
    // settings.
    QTest::newRow("unreadable position") << 100 << "x" << 19 << 0 << "最近５回"
                                         << "　過去データ回数グラフ（最近５回の当選番号）"
                                         << "0" << 5;
    // Hand-edited settings: the list shows what it has, never an empty chart.
    QTest::newRow("negative position") << 100 << "-5" << 19 << 0 << "最近５回"
                                       << "　過去データ回数グラフ（最近５回の当選番号）"
                                       << "0" << 5;
    // Too large for any integer type. It still ends on the last entry, index 18 (95 draws), which
    // is then stored.
    QTest::newRow("huge position") << 100 << "99999999999999999999" << 19 << 18 << "最近９５回"
                                   << "　過去データ回数グラフ（最近９５回の当選番号）"
                                   << "18" << 95;
}

void TstStatsWindows::sizeListFollowsTheHistory() {
    QFETCH(QString, position);
    // Stored before openCounts so that the page starts from this position.
    store("ListNum", position.toLatin1());
    QFETCH(int, draws);
    AppearanceCountsSecondPage* b = openCounts(draws);
    QTEST(ctl<QComboBox>(b, "Combo1")->count(), "entries");
    QTEST(ctl<QComboBox>(b, "Combo1")->currentIndex(), "selected");
    QTEST(ctl<QCheckBox>(b, "Check2")->text(), "caption");
    QTEST(ctl<QLabel>(env->windows().loaded<AppearanceCountsWindow>(), "Label8")->text(), "title");
    QTEST(stored("ListNum"), "storedPosition");
    QFETCH(int, covered);
    verifyCaptionsEndIn(QLatin1Char('/') + QString::number(covered) + QStringLiteral("回"));
    // With no sizes nothing is counted: mostAppearances is reported as 1 rather than 0, and all 43
    // bars stay empty.
    if (covered == 0) {
        QCOMPARE(b->statistics().mostAppearances, 1);
        for (int n = 1; n <= 43; ++n)
            verifyShare(n, 0);
    }
}

void TstStatsWindows::sizeListGrowsWithTheHistory() {
    AppearanceCountsSecondPage* b = openCounts(5);
    auto* sizes = ctl<QComboBox>(b, "Combo1");
    auto* title = ctl<QLabel>(env->windows().loaded<AppearanceCountsWindow>(), "Label8");
    QCOMPARE(sizes->count(), 0);

    // A sixth draw offers the first size, taken from the stored position and counted at once.
    env->writeFile(QStringLiteral("OldData.dat"), countsFixture(6));
    // The page stays open. Reloading the draws alone has to rebuild its list and recount.
    env->program().draws().reload();
    QCOMPARE(sizes->count(), 1);
    QCOMPARE(sizes->currentText(), QStringLiteral(" 5"));
    QCOMPARE(title->text(), QStringLiteral("　過去データ回数グラフ（最近５回の当選番号）"));
    verifyCaptionsEndIn(QStringLiteral("/5回"));

    // Five more draws: the new size is there to choose, the choice made stays meanwhile.
    env->writeFile(QStringLiteral("OldData.dat"), countsFixture(11));
    env->program().draws().reload();
    QCOMPARE(sizes->count(), 2);
    // Index 0 from the previous step is kept when the list grows. Only the explicit choice of
    // index 1 below changes it.
    QCOMPARE(sizes->currentIndex(), 0);
    sizes->setCurrentIndex(1);
    QCOMPARE(ctl<QCheckBox>(b, "Check2")->text(), QStringLiteral("最近１０回"));
    QCOMPARE(title->text(), QStringLiteral("　過去データ回数グラフ（最近１０回の当選番号）"));
    // With 11 draws the last 10 are draws 2..11, exactly those in which 1 replaced the first
    // number.
    QCOMPARE(row(1).caption->text(), QStringLiteral("10/10回"));
    QCOMPARE(stored("ListNum"), QStringLiteral("1"));
}

void TstStatsWindows::choosingASize() {
    AppearanceCountsSecondPage* b = openCounts(100);
    AppearanceCountsWindow* a = env->windows().loaded<AppearanceCountsWindow>();
    // Index 1 is 10 draws, and the choice is stored at once as ListNum.
    ctl<QComboBox>(b, "Combo1")->setCurrentIndex(1);
    QCOMPARE(stored("ListNum"), QStringLiteral("1"));
    QCOMPARE(ctl<QCheckBox>(b, "Check2")->text(), QStringLiteral("最近１０回"));
    QCOMPARE(ctl<QLabel>(a, "Label8")->text(),
             QStringLiteral("　過去データ回数グラフ（最近１０回の当選番号）"));
    QCOMPARE(row(1).caption->text(), QStringLiteral("10/10回"));
    // 2 appears only in draws 71..75, outside the last 10.
    QCOMPARE(row(2).caption->text(), QStringLiteral("0/10回"));

    // Unticking the recent option switches the chart to all draws.
    ctl<QCheckBox>(b, "Check2")->setChecked(false);
    QCOMPARE(stored("SumCheck2"), QStringLiteral("0"));
    QCOMPARE(ctl<QLabel>(a, "Label8")->text(), AllDrawsTitle);
    verifyCaptionsEndIn(QStringLiteral("/100回"));
    // With all draws counted only the option's caption shows the new size.
    ctl<QComboBox>(b, "Combo1")->setCurrentIndex(2);
    QCOMPARE(stored("ListNum"), QStringLiteral("2"));
    QCOMPARE(ctl<QCheckBox>(b, "Check2")->text(), QStringLiteral("最近１５回"));
    QCOMPARE(ctl<QLabel>(a, "Label8")->text(), AllDrawsTitle);
    verifyCaptionsEndIn(QStringLiteral("/100回"));
    QCOMPARE(row(1).caption->text(), QStringLiteral("10/100回"));
}

void TstStatsWindows::optionsPersist() {
    AppearanceCountsSecondPage* b = openCounts(100);
    // 19 is only ever the bonus, so it falls to 0 once the bonus option is off.
    ctl<QCheckBox>(b, "Check1")->setChecked(false);
    QCOMPARE(stored("SumCheck1"), QStringLiteral("0"));
    QCOMPARE(row(19).caption->text(), QStringLiteral("0/30回"));
    ctl<QCheckBox>(b, "Check2")->setChecked(false);
    QCOMPARE(stored("SumCheck2"), QStringLiteral("0"));

    // The settings survive restart, and openCounts writes the same fixture again. Only the stored
    // options can therefore account for what the reopened windows show.
    env->restart();
    b = openCounts(100);
    QVERIFY(!ctl<QCheckBox>(b, "Check1")->isChecked());
    QVERIFY(!ctl<QCheckBox>(b, "Check2")->isChecked());
    QCOMPARE(ctl<QLabel>(env->windows().loaded<AppearanceCountsWindow>(), "Label8")->text(),
             AllDrawsTitle);
    QCOMPARE(row(19).caption->text(), QStringLiteral("0/100回"));
    QCOMPARE(stored("SumCheck1"), QStringLiteral("0"));
    QCOMPARE(stored("SumCheck2"), QStringLiteral("0"));
}

void TstStatsWindows::doubleClickClosesBothPages_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("page 1") << "frmsumA";
    QTest::newRow("page 2") << "frmsumB";
}

void TstStatsWindows::doubleClickClosesBothPages() {
    QFETCH(QString, page);
    openCounts(100);
    QWidget* w = env->windows().window(page);
    // The lower left corner: below the last row and left of the options.
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(4, w->height() - 4));
    // QTRY_VERIFY polls while running the event loop, so a close that takes effect later still
    // passes.
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmsumA")));
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmsumB")));
    // Only the chart pages close. The results window that opened them stays loaded.
    QVERIFY(env->windows().isLoaded(QStringLiteral("OldData")));
}

void TstStatsWindows::commandsOpenTheWindows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("shown");
    // Button rows also expect OldData, because the test shows the results window to reach the
    // button.
    const QStringList counts{"OldData", "frmsumA", "frmsumB"};
    QTest::newRow("menu sum") << "sum" << counts;
    QTest::newRow("button ALL_Data") << "ALL_Data" << counts;
    QTest::newRow("menu space") << "space" << QStringList{"frmSpace"};
    QTest::newRow("button DataSpace") << "DataSpace" << QStringList{"OldData", "frmSpace"};
    QTest::newRow("menu DataAll") << "DataAll" << QStringList{"frmSpace2"};
    QTest::newRow("button DataSpace2") << "DataSpace2" << QStringList{"OldData", "frmSpace2"};
}

void TstStatsWindows::commandsOpenTheWindows() {
    QFETCH(QString, command);
    QFETCH(QStringList, shown);
    // 40 draws of the counts fixture.
    env->writeFile(QStringLiteral("OldData.dat"), countsFixture(40));
    MainWindow* main = env->windows().main();
    // A null action selects the button path. A command must therefore exist as an action or as a
    // button on the results window, or the row fails at the QVERIFY below.
    if (QAction* a = main->action(command)) {
        QVERIFY(a->isEnabled());
        a->trigger();
    } else {
        DrawResultsWindow* old = env->windows().get<DrawResultsWindow>();
        old->show();
        auto* button = old->findChild<QPushButton*>(command);
        QVERIFY(button && button->isEnabled());
        button->click();
    }
    // Only the listed windows are checked, each for being loaded and visible. Other windows are
    // not examined.
    for (const QString& name : shown) {
        QVERIFY2(env->windows().isLoaded(name), qPrintable(name));
        QVERIFY2(env->windows().window(name)->isVisible(), qPrintable(name));
    }
}

void TstStatsWindows::registeredDrawIsCountedAtOnce() {
    // All draws with the bonus in the chart; the intervals in draw numbers.
    store("SumCheck2", "0");
    store("SpaceCheck2", "0");
    // Five draws of 31..36 with bonus 37, so 2 and 8 are absent before the new draw.
    env->writeFile(QStringLiteral("OldData.dat"), drawsWith(5, {}));
    DrawResultsWindow* old = env->windows().get<DrawResultsWindow>();
    ctl<QPushButton>(old, "ALL_Data")->click();
    // The intervals window is open alongside the chart, so both have to follow the registration.
    auto* intervals = qobject_cast<IntervalsWindow*>(env->windows().show("frmSpace"));
    QCOMPARE(row(2).caption->text(), QStringLiteral("0/5回"));
    QCOMPARE(box(intervals, "Text1", 1)->text(), QStringLiteral("出現なし"));

    // The expected message boxes and their answers are queued in the order the steps below should
    // raise them.
    env->fakes.messageBox->expect(QStringLiteral("ホームページよりダウンロードしますか？"),
                                  MsgAnswer::No);
    ctl<QCheckBox>(old, "Check3")->setChecked(true);
    const QList<QLineEdit*> fields{
        ctl<QLineEdit>(old, "LuckyNumber1"), ctl<QLineEdit>(old, "LuckyNumber2"),
        ctl<QLineEdit>(old, "LuckyNumber3"), ctl<QLineEdit>(old, "LuckyNumber4"),
        ctl<QLineEdit>(old, "LuckyNumber5"), ctl<QLineEdit>(old, "LuckyNumber6"),
        ctl<QLineEdit>(old, "BonusNumber")};
    // Main numbers 2..7 and bonus 8.
    for (int i = 0; i < 7; ++i)
        fields[i]->setText(QString::number(i + 2));
    env->fakes.messageBox->expect(QStringLiteral("データを登録しますか？"), MsgAnswer::Yes);
    ctl<QPushButton>(old, "CmdAdd")->click();
    // Answering Yes registers the draw as draw 6.
    QCOMPARE(old->drawCount(), 6);

    // The open chart and intervals show the new draw without being opened again.
    QCOMPARE(row(2).caption->text(), QStringLiteral("1/6回"));
    // 31 was in draws 1..5 and is missing from draw 6.
    QCOMPARE(row(31).caption->text(), QStringLiteral("5/6回"));
    // 8 counts because the bonus option was never stored and stays ticked by default.
    QCOMPARE(row(8).caption->text(), QStringLiteral("1/6回")); // the bonus
    // Text1 at index n - 1: 2 was last seen in draw 6 and 31 in draw 5. They appear as draw
    // numbers because SpaceCheck2 is "0".
    QCOMPARE(box(intervals, "Text1", 1)->text(), QStringLiteral("第6回"));
    QCOMPARE(box(intervals, "Text1", 30)->text(), QStringLiteral("第5回"));
}

void TstStatsWindows::eachWindowCountsWithItsOwnOptions_data() {
    // Stored as SpaceCheck1 before the windows open, which ticks or unticks the intervals window's
    // bonus option.
    QTest::addColumn<QByteArray>("intervalsBonus");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions"); // of the numbers 1, 2, 19 and 20
    // Over the last 30 draws 20 is drawn 5 times, over all 100 draws 22 times.
    QTest::newRow("bonus unticked after the intervals opened")
        << QByteArray("1") << "untick bonus" << RecentTitle30
        << QStringList{"10/30回", "5/30回", "0/30回", "5/30回"};
    // In the fixture, 20 is only ever the first number of a draw divisible by 4. The last 10 draws
    // put 1 in that slot, so 20 has 0/10, while draws 72 to 88 give it 5 of the last 30. 19 stays
    // 10/10 because the chart's bonus option is still ticked.
    QTest::newRow("10 chosen after the intervals dropped the bonus")
        << QByteArray("0") << "choose 10"
        << QStringLiteral("　過去データ回数グラフ（最近１０回の当選番号）")
        << QStringList{"10/10回", "0/10回", "10/10回", "0/10回"};
}

void TstStatsWindows::eachWindowCountsWithItsOwnOptions() {
    QFETCH(QByteArray, intervalsBonus);
    QFETCH(QString, action);
    // Set before openCounts so the intervals window starts with this bonus choice.
    store("SpaceCheck1", intervalsBonus.constData());
    AppearanceCountsSecondPage* b = openCounts(100);
    QWidget* intervals = env->windows().show(QStringLiteral("frmSpace"));
    QVERIFY(intervals);
    // Only the chart's second page is changed. The intervals window has to keep its own option.
    if (action == QLatin1String("untick bonus"))
        b->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
    else
        b->findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(1);

    QTEST(env->windows().loaded<AppearanceCountsWindow>()->findChild<QLabel*>("Label8")->text(),
          "title");
    QTEST((QStringList{row(1).caption->text(), row(2).caption->text(), row(19).caption->text(),
                       row(20).caption->text()}),
          "captions");
    // The intervals keep their own choice: 19, the bonus of every draw, is a drawn number only
    // with the bonus.
    const QString cell19 = intervals->findChild<QLineEdit*>(QStringLiteral("Text1(18)"))->text();
    // Without the bonus 19 is never drawn, so its cell reads 出現なし exactly when SpaceCheck1 was
    // "0".
    QCOMPARE(cell19 == QStringLiteral("出現なし"), intervalsBonus == "0");
}

void TstStatsWindows::intervalCells() {
    // Draw 10 has 1 and 2, draw 9 has 1, draw 8 has 5 only as its bonus, draw 7 has 3, and draw 5
    // has 2. All other draws use the default list.
    env->writeFile(QStringLiteral("OldData.dat"),
                   drawsWith(10, {{10, {1, 2, 31, 32, 33, 34, 35}},
                                  {9, {1, 31, 32, 33, 34, 35, 36}},
                                  {8, {31, 32, 33, 34, 35, 36, 5}},
                                  {7, {3, 31, 32, 33, 34, 35, 36}},
                                  {5, {2, 31, 32, 33, 34, 35, 36}}}));
    // The appearance counts set to recent draws: the intervals count all draws regardless.
    store("SumCheck2", "1");
    // The second chart page is shown first, so a chart set to recent draws is open alongside the
    // intervals window.
    env->windows().show(QStringLiteral("frmsumB"));
    env->windows().window(QStringLiteral("frmSpace"))->show();
    IntervalsWindow* w = env->windows().loaded<IntervalsWindow>();
    QVERIFY(w->findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked() &&
            w->findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked());
    QCOMPARE(w->windowTitle(), QStringLiteral("前回出現／前々回出現"));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1(42)"))->text(), QStringLiteral("43："));

    // Captures w by reference. After w is reassigned following the restart, the lambda reads the
    // new window.
    const auto cells = [&w](int n) {
        return QStringList{cell(box(w, "Text1", n - 1)), cell(box(w, "Text2", n - 1))};
    };
    // Texts count back from draw 10: draw 9 is 1 回前 and draw 5 is 5 回前, and 1 in both draws 10 and
    // 9 reads ２連続. Here appearances in draws 10 and 9 take the recent colours, and older ones
    // normal.
    QCOMPARE(cells(1), (QStringList{recent("２連続"), recent("1 回前")}));
    QCOMPARE(cells(2), (QStringList{recent("今　回"), normal("5 回前")}));
    QCOMPARE(cells(3), (QStringList{normal("3 回前"), never("出現なし")}));
    QCOMPARE(cells(4), (QStringList{never("出現なし"), never("出現なし")}));
    // 5 was only the bonus of draw 8. It counts here because the intervals' bonus option is
    // ticked.
    QCOMPARE(cells(5), (QStringList{normal("2 回前"), never("出現なし")}));

    // The switch changes the texts, never the colours.
    w->findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(false);
    QCOMPARE(env->settings().read(SettingsStore::CheckList, QStringLiteral("SpaceCheck2")),
             QStringLiteral("0"));
    // The same appearances as draw numbers: 1 in draws 10 and 9, 2 in 10 and 5, 3 in 7.
    QCOMPARE(cells(1), (QStringList{recent("第10回"), recent("第9回")}));
    QCOMPARE(cells(2), (QStringList{recent("第10回"), normal("第5回")}));
    QCOMPARE(cells(3), (QStringList{normal("第7回"), never("出現なし")}));
    QCOMPARE(cells(4), (QStringList{never("出現なし"), never("出現なし")}));

    // Without the bonus, a number that was only ever a bonus number was never drawn.
    w->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
    QCOMPARE(env->settings().read(SettingsStore::CheckList, QStringLiteral("SpaceCheck1")),
             QStringLiteral("0"));
    QCOMPARE(cells(5), (QStringList{never("出現なし"), never("出現なし")}));

    // After the restart both unticked options come back from the settings.
    env->restart();
    // The window is only loaded, not shown, yet its cells can still be read.
    env->windows().window(QStringLiteral("frmSpace"));
    w = env->windows().loaded<IntervalsWindow>();
    QVERIFY(!w->findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked() &&
            !w->findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked());
    QCOMPARE(cells(5), (QStringList{never("出現なし"), never("出現なし")}));
}

void TstStatsWindows::intervalsDoubleClickCloses() {
    env->writeFile(QStringLiteral("OldData.dat"), drawsWith(10, {}));
    QWidget* w = env->windows().window(QStringLiteral("frmSpace"));
    w->show();
    // A cell keeps its double click; the window's own area closes it.
    QTest::mouseDClick(box(env->windows().loaded<IntervalsWindow>(), "Text1", 0), Qt::LeftButton);
    // A double click on a cell leaves the window loaded.
    QVERIFY(env->windows().isLoaded(QStringLiteral("frmSpace")));
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(w->width() - 3, w->height() - 3));
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSpace")));
}

// A screen reader needs a name for every control a player can reach in the statistics windows
// and the print options.
void TstStatsWindows::controlsCarryAccessibleNames() {
    // The second chart page, both intervals windows and the print options dialog must all be open
    // for the walk below.
    openCounts(40);
    auto* draws = env->windows().get<DrawResultsWindow>();
    draws->show();
    // PrintOld on the shown results window opens the print options dialog, which is fetched below
    // with loaded<>.
    ctl<QPushButton>(draws, "PrintOld")->click();
    QList<QWidget*> windows{env->windows().loaded<AppearanceCountsSecondPage>(),
                            env->windows().show(QStringLiteral("frmSpace")),
                            env->windows().show(QStringLiteral("frmSpace2")),
                            env->windows().loaded<PrintOptionsDialog>()};
    for (QWidget* window : windows) {
        QVERIFY(window);
        const ControlNames names = controlNames(window);
        // reachable > 0 stops a window that built no controls from passing with an empty unnamed
        // list.
        QVERIFY2(names.reachable > 0, qPrintable(window->objectName()));
        QVERIFY2(names.unnamed.isEmpty(),
                 qPrintable(window->objectName() + ": " + names.unnamed.join(u' ')));
    }
    // The first page is a chart only; it has nothing to reach, and so nothing unnamed.
    QVERIFY(controlNames(env->windows().loaded<AppearanceCountsWindow>()).unnamed.isEmpty());
    // Text2 index 6 belongs to number 7. Its name joins the zero-padded number and the column.
    QCOMPARE(ctl<QLineEdit>(env->windows().loaded<IntervalsWindow>(), "Text2", 6)->accessibleName(),
             QStringLiteral("07 前々回"));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstStatsWindows)
#include "tst_statswindows.moc"
