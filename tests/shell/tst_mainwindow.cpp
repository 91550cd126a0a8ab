/*
 * Drives the main window and the windows it opens through TestEnv, which gives each test a fresh
 * folder, fake clock, settings and message boxes. Windows come from env->windows(), which keeps
 * one instance per name. Loading the main window runs the imports and counts the launch. Settings
 * are written only after its first picture, so tests wait for the startWritten signal. Message
 * boxes never appear: each test declares the boxes it expects on the fake, with the answer to
 * give, and cleanup runs KAZUNA_VERIFY_BOXES after a passing test.
 */
#include "core/check/allcardscheck.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "findcontrol.h"
#include "gui/check/winningcheckwindow.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/purchases/purchasecardwindow.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/splashwindow.h"
#include "testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kazuna;
using namespace kazuna::test;

namespace {
// One draw line; tests repeat it when the draws file must hold several lines.
const QByteArray Draw = "1,0,2,8,10,13,27,30,39\r\n";
}

class TstMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void loadShowsCalendarAndPublishesFields();
    void launchCounter_data();
    void launchCounter();
    void importsRunAtLoad();
    void startRunsOncePerRun();
    void failedImportIsReportedAndChangesNothing();
    void quitQuestion_data();
    void quitQuestion();
    void splashHidesCountFirstThenShowsIt();
    void splashClosesAfterTwentyFiveTicks();
    void closedWindowIsForgottenAtOnce();
    void menuBarHoldsEveryItemInOrder();
    void commandsWithoutTheirWindowAreDisabled();
    void summaryBoxFitsItsTitle();
    void drawResultsOpenOnceAndComeForward();
    void purchaseCardStoresHistoryCheck();
    void addPointsToTheAddDataBox_data();
    void addPointsToTheAddDataBox();
    void keyboardReachesMenusAndButtons();
    void controlsCarryAccessibleNames();
    void moneyLinesComeAfterTheFirstPicture();

private:
    std::unique_ptr<TestEnv> env;
};

void TstMainWindow::loadShowsCalendarAndPublishesFields() {
    // Loading the main window reads the fake clock. On a draw day, the label names the coming draw
    // (98), while latestHeld gives the previous one (97), held a week earlier.
    env->fakes.clock->date = QDate(2002, 8, 22);
    MainWindow* main = env->windows().main();
    QVERIFY(!main->isVisible()); // touching loads without showing
    QCOMPARE(main->windowTitle(), QStringLiteral("【Kazuna】"));
    QCOMPARE(main->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
             QStringLiteral(" 今日、8月22日(木)は第98回抽選日です"));
    QCOMPARE(DrawCalendar::latestHeld(env->fakes.clock->date).number, 97);
    QCOMPARE(DrawCalendar::latestHeld(env->fakes.clock->date).date, QDate(2002, 8, 15));
    // The start writes the settings only once its first picture is on the screen.
    QCOMPARE(env->settings().read(QStringLiteral("Settings"), QStringLiteral("InstallDir")),
             QString());
    // The spy is set before show(), and wait() turns the event loop until startWritten fires,
    // since the write waits for the first picture.
    QSignalSpy written(&env->start(), &ProgramStart::startWritten);
    main->show();
    QVERIFY(written.wait());
    QCOMPARE(env->settings().read(QStringLiteral("Settings"), QStringLiteral("InstallDir")),
             QDir::toNativeSeparators(env->dir()));
    main->hide();
    QCOMPARE(env->program().draws().drawPath(), env->path(QStringLiteral("OldData.dat")));
    QVERIFY(!main->findChild<QPushButton*>(QStringLiteral("PrintX"))->isEnabled());
    QCOMPARE(main->findChild<QPushButton*>(QStringLiteral("SysEnd"))->text(),
             QStringLiteral("終 　了"));
    // One instance per name.
    QCOMPARE(env->windows().main(), main);
    // dedi6Main is the name the main window is registered under, so asking by name returns the
    // same instance.
    QCOMPARE(env->windows().window(QStringLiteral("dedi6Main")), main);
}

void TstMainWindow::launchCounter_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("storedAfter");
    // The stored value is AC followed by the count in hex. AC1A is 0x1A = 26, so this launch is 27
    // and is stored as AC1B. AC9 becomes 10, stored as ACA. An unreadable value starts over at 1.
    // AC7FFF is 32767, which stays as it is.
    QTest::newRow("first launch") << QString() << 1 << "AC1";
    QTest::newRow("AC1A") << "AC1A" << 27 << "AC1B";
    QTest::newRow("AC9") << "AC9" << 10 << "ACA";
    QTest::newRow("garbage") << "ACzz" << 1 << "AC1";
    QTest::newRow("16-bit limit") << "AC7FFF" << 32767 << "AC7FFF";
}

void TstMainWindow::launchCounter() {
    QFETCH(QString, stored);
    QFETCH(int, count);
    QFETCH(QString, storedAfter);
    // The first-launch row stores nothing, so the key is absent when the main window loads.
    if (!stored.isEmpty())
        env->settings().save(QStringLiteral("Settings"), QStringLiteral("TnuocNepo"), stored);
    MainWindow* main = env->windows().main();
    // The launch is counted when the main window loads, but the new value reaches the settings
    // only after startWritten.
    QCOMPARE(env->program().openCount(), count);
    QSignalSpy written(&env->start(), &ProgramStart::startWritten);
    main->show();
    QVERIFY(written.wait());
    QCOMPARE(env->settings().read(QStringLiteral("Settings"), QStringLiteral("TnuocNepo")),
             storedAfter);
}

void TstMainWindow::importsRunAtLoad() {
    // Three lines are in the draws file, yet after the import it holds exactly the imported line.
    // The quotes are dropped, the full-width digit reads as 2, and x reads as 0.
    env->writeFile(QStringLiteral("OldData.dat"), Draw + Draw + Draw);
    // A full-width digit is the digit it shows; a field with no number at all still reads as 0,
    // and the player is told how many there were.
    env->writeFile(QStringLiteral("kazuna_Data.txt"), "\"1\",x,\"２\",8,10,13,27,30,39\r\n");
    // A card line padded with 27 zero fields, which must arrive in MyData.txt byte for byte.
    QByteArray card = "1,2,98,7,21,3,11,15,22,37,41";
    for (int i = 0; i < 27; ++i)
        card += ",0";
    env->writeFile(QStringLiteral("kazuna_MyData.txt"), card + "\r\n");
    env->fakes.messageBox->expect(QStringLiteral("「kazuna_Data.txt」を取り込みました（1件）。\n"
                                                 "数字のない1か所は0として読み込みました。"));
    // Loading the main window alone runs both imports, and the import files are deleted
    // afterwards.
    env->windows().main();
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")),
             QByteArray("1,0,2,8,10,13,27,30,39\r\n"));
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), card + "\r\n");
    QVERIFY(!env->exists(QStringLiteral("kazuna_Data.txt")));
    QVERIFY(!env->exists(QStringLiteral("kazuna_MyData.txt")));
}

// A main window made again within one run (after the first was closed) is no new start: the
// launch is not counted twice and an import file is left for the next start.
void TstMainWindow::startRunsOncePerRun() {
    MainWindow* main = env->windows().main();
    QCOMPARE(env->program().openCount(), 1);
    env->writeFile(QStringLiteral("kazuna_Data.txt"), Draw);
    QSignalSpy written(&env->start(), &ProgramStart::startWritten);
    main->show();
    // Waiting for startWritten makes sure the first start has finished before the window closes,
    // so the counter reads AC1 below.
    QVERIFY(written.wait());
    env->fakes.messageBox->expect(QStringLiteral("終了しますか？"), MsgAnswer::Yes);
    QVERIFY(main->close());
    QVERIFY(env->windows().main() != main);
    QCOMPARE(env->program().openCount(), 1);
    QCOMPARE(env->settings().read(QStringLiteral("Settings"), QStringLiteral("TnuocNepo")),
             QStringLiteral("AC1"));
    QVERIFY(env->exists(QStringLiteral("kazuna_Data.txt")));
}

void TstMainWindow::failedImportIsReportedAndChangesNothing() {
    env->writeFile(QStringLiteral("OldData.dat"), Draw);
    // The import file stops after five fields, so its only record is cut short.
    env->writeFile(QStringLiteral("kazuna_Data.txt"), "1,0,2,8,10");
    // Only the file name is given to expect; the full text, title and icon are checked below.
    env->fakes.messageBox->expect(QStringLiteral("kazuna_Data.txt"));
    env->windows().main();
    QCOMPARE(env->fakes.messageBox->shown.size(), 1);
    const ShownBox box = env->fakes.messageBox->shown.first();
    QCOMPARE(box.title, QStringLiteral("Kazuna"));
    QCOMPARE(box.icon, MsgIcon::Critical);
    QCOMPARE(box.text, QStringLiteral("取込ファイル「kazuna_Data.txt」を取り込めませんでした。\n"
                                      "最後のデータが途中で切れています。\n"
                                      "「OldData.dat」は元のままです。"));
    // The failed import changes nothing: the draws file keeps its bytes and the import file stays
    // for the next try.
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), Draw);
    QVERIFY(env->exists(QStringLiteral("kazuna_Data.txt")));
}

void TstMainWindow::quitQuestion_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    // Three ways to quit times two answers gives six rows.
    for (const char* how : {"close box", "end", "SysEnd"}) {
        QTest::addRow("%s, yes", how) << QString::fromLatin1(how) << true;
        QTest::addRow("%s, no", how) << QString::fromLatin1(how) << false;
    }
}

void TstMainWindow::quitQuestion() {
    QFETCH(QString, how);
    QFETCH(bool, yes);
    MainWindow* main = env->windows().main();
    main->show();
    QSignalSpy ended(&env->windows(), &Windows::programEnded);
    env->fakes.messageBox->expect(QStringLiteral("終了しますか？"),
                                  yes ? MsgAnswer::Yes : MsgAnswer::No);
    if (how == QLatin1String("close box"))
        main->close();
    else if (how == QLatin1String("end"))
        main->action(QStringLiteral("end"))->trigger();
    else
        main->findChild<QPushButton*>(QStringLiteral("SysEnd"))->click();

    // value(0) yields a default ShownBox when no box was shown, so a missing box fails the title
    // check instead of crashing.
    const ShownBox box = env->fakes.messageBox->shown.value(0);
    QCOMPARE(box.title, QStringLiteral("Kazuna"));
    QCOMPARE(box.icon, MsgIcon::Question);
    QCOMPARE(box.buttons, MsgButtons::YesNo);
    // Yes ends the program and hides the window; No keeps it shown.
    QCOMPARE(ended.size(), yes ? 1 : 0);
    QCOMPARE(main->isVisible(), !yes);
}

void TstMainWindow::splashHidesCountFirstThenShowsIt() {
    // AC1A means the count shown later is 27, as in launchCounter's AC1A row.
    env->settings().save(QStringLiteral("Settings"), QStringLiteral("TnuocNepo"),
                         QStringLiteral("AC1A"));
    SplashWindow* splash = env->windows().splash();
    QCOMPARE(ctl<QLabel>(splash, "lblProductName")->text(), QStringLiteral("Kazuna"));
    QCOMPARE(ctl<QLabel>(splash, "lblVersion")->text(), SplashWindow::versionText());
    QVERIFY(ctl<QLabel>(splash, "lblVersion")->text().startsWith(QStringLiteral("ﾊﾞｰｼﾞｮﾝ ")));
    // At start the splash hides the launch count; the version box (below) shows it.
    QVERIFY(ctl<QLabel>(splash, "lblOpen2")->isHidden());
    QCOMPARE(ctl<QLabel>(splash, "lblOpen2")->text(), QString());
    splash->show();
    // The splash is deleted later, so QTRY_VERIFY waits until it is unloaded.
    QTest::keyClick(splash, Qt::Key_Space); // a key closes it and shows the main window
    QVERIFY(env->windows().main()->isVisible());
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSplash")));

    // The version box: the same window again, now with the launch count.
    env->windows().main()->action(QStringLiteral("version"))->trigger();
    splash = env->windows().splash();
    QVERIFY(splash->isVisible());
    QVERIFY(!ctl<QLabel>(splash, "lblOpen2")->isHidden());
    QCOMPARE(ctl<QLabel>(splash, "lblOpen2")->text(), QStringLiteral("27"));
}

void TstMainWindow::splashClosesAfterTwentyFiveTicks() {
    SplashWindow* splash = env->windows().splash();
    splash->show();
    // The timer fires every 100 ms; invoking timeout directly skips the waiting. After 24 ticks
    // the main window is not yet loaded, and the 25th tick opens it.
    QVERIFY(ctl<QTimer>(splash, "Timer1")->isActive());
    QCOMPARE(ctl<QTimer>(splash, "Timer1")->interval(), 100);
    for (int i = 0; i < 24; ++i)
        QMetaObject::invokeMethod(ctl<QTimer>(splash, "Timer1"), "timeout");
    QVERIFY(!env->windows().isLoaded(QStringLiteral("dedi6Main")));
    QMetaObject::invokeMethod(ctl<QTimer>(splash, "Timer1"), "timeout");
    QVERIFY(env->windows().main()->isVisible());
    // ticksSoFar is read through env->windows(), not the splash, so the count outlives each splash
    // window and is 0 after a full run.
    QCOMPARE(SplashWindow::ticksSoFar(env->windows()), 0);
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSplash")));

    // Closed early by a click, the splash keeps its count: the next showing only waits out the
    // remaining ticks.
    splash = env->windows().splash();
    splash->show();
    for (int i = 0; i < 10; ++i)
        QMetaObject::invokeMethod(ctl<QTimer>(splash, "Timer1"), "timeout");
    QTest::mouseClick(ctl<QFrame>(splash, "Frame1"), Qt::LeftButton);
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSplash")));
    QCOMPARE(SplashWindow::ticksSoFar(env->windows()), 10);
    splash = env->windows().splash();
    // 10 ticks from before plus these 15 make 25, so this showing closes and the count returns to
    // 0.
    for (int i = 0; i < 15; ++i)
        QMetaObject::invokeMethod(ctl<QTimer>(splash, "Timer1"), "timeout");
    QCOMPARE(SplashWindow::ticksSoFar(env->windows()), 0);
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSplash")));
}

namespace {
// The menu tree as "depth name caption" lines, separators as "depth name -".
QStringList menuTree(const QList<QAction*>& actions, int depth = 0) {
    // Each submenu's lines follow its own item at one depth more, so the flat list keeps both
    // order and nesting.
    QStringList lines;
    for (QAction* a : actions) {
        const QString caption = a->isSeparator() ? QStringLiteral("-") : a->text();
        lines << QStringLiteral("%1 %2 %3").arg(depth).arg(a->objectName(), caption);
        if (a->menu())
            lines << menuTree(a->menu()->actions(), depth + 1);
    }
    return lines;
}
} // namespace

void TstMainWindow::menuBarHoldsEveryItemInOrder() {
    MainWindow* main = env->windows().main();
    const QStringList expected = {
        "0 Main_menu ﾒﾆｭｰ",
        "1 syougou 当選番号照合",
        "1 kako 過去ﾃﾞｰﾀ倉庫",
        "2 Data メイン",
        "2 DataAll 番号一覧",
        "2 Yen 当選金額",
        "2 sum 出現回数",
        "2 space 出現間隔",
        "2 add ﾃﾞｰﾀ登録",
        "2 barResults -",
        "2 importResults 当選番号の取込…",
        "2 exportHistory 当選番号の書き出し…",
        "2 exportStatistics 出現回数の書き出し…",
        "1 kojin 購入履歴ｶｰﾄﾞ",
        "2 kojinData メイン",
        "2 kojinDataAll 購入一覧",
        "2 kojinCheckAll 全データ照合",
        "2 kojinMoney 購入金額詳細",
        "2 exportCards 購入履歴の書き出し…",
        "1 bar5 -",
        "1 lukyNum ﾗｯｷｰ ﾅﾝﾊﾞｰ",
        "2 lukyPrint 印刷",
        "2 lukyTxt ﾃｷｽﾄ",
        "2 LukySend ﾒｰﾙで送信",
        "1 bar4 -",
        "1 SetOptions ｵﾌﾟｼｮﾝ",
        "1 dataCheck データの検査",
        "1 restoreBackup バックアップから復元…",
        "1 bar3 -",
        "1 end 終了",
        "0 url Web ﾍﾟｰｼﾞ",
        "1 Yoruka 作者Home Page",
        "1 download 最新ﾃﾞｰﾀ ﾀﾞｳﾝﾛｰﾄﾞ",
        "1 bar2 -",
        "1 dkb 宝くじ公式ｻｲﾄ",
        "1 bar1 -",
        "1 SetBrowser 標準ﾌﾞﾗｳｻﾞｰの設定",
        "0 Help_menu ﾍﾙﾌﾟ",
        "1 roto ﾛﾄ6 とは？",
        "1 OnHelp ｵﾝﾗｲﾝ ﾍﾙﾌﾟ",
        "1 bar0 -",
        "1 version ﾊﾞｰｼﾞｮﾝ",
    };
    // The whole tree is compared, so any item added, removed, renamed, recaptioned or moved fails.
    QCOMPARE(menuTree(main->menuBar()->actions()), expected);

    const QList<std::pair<QString, QString>> buttons = {
        {"HitData", "当選番号照合"},  {"Mywin", "購入履歴カード"},
        {"Oldwin", "過去データ一覧"}, {"SysEnd", "ソフトを終了"},
        {"slot", "スタート"},         {"PrintX", "ラッキーナンバー印刷"}};
    // Each button's tooltip is checked by name; a missing button would crash here rather than
    // fail.
    for (const auto& [name, tip] : buttons)
        QCOMPARE(main->findChild<QPushButton*>(name)->toolTip(), tip);
    QCOMPARE(ctl<QPushButton>(main, "Oldwin")->text(), QStringLiteral("過去データ倉庫"));
    QCOMPARE(ctl<QPushButton>(main, "Mywin")->text(), QStringLiteral("購入履歴カード"));
}

void TstMainWindow::commandsWithoutTheirWindowAreDisabled() {
    MainWindow* main = env->windows().main();
    const QStringList enabled = {
        "Main_menu",     "kako",       "kojin",         "lukyNum",       "url",
        "Help_menu",     "Data",       "add",           "end",           "version",
        "bar0",          "bar1",       "bar2",          "bar3",          "bar4",
        "bar5",          "kojinData",  "kojinMoney",    "Yen",           "SetOptions",
        "SetBrowser",    "Yoruka",     "download",      "dkb",           "OnHelp",
        "roto",          "syougou",    "lukyPrint",     "lukyTxt",       "kojinDataAll",
        "kojinCheckAll", "barResults", "importResults", "exportHistory", "exportStatistics",
        "exportCards",   "dataCheck",  "restoreBackup"};
    const QStringList statistics = {"sum", "space", "DataAll"};
    // Every named action must be enabled exactly when it is in one of the lists. LukySend is in
    // neither, so it must be disabled.
    for (QAction* a : main->findChildren<QAction*>()) {
        if (a->objectName().isEmpty())
            continue;
        const bool ready =
            enabled.contains(a->objectName()) || statistics.contains(a->objectName());
        QVERIFY2(a->isEnabled() == ready, qPrintable(a->objectName()));
    }
    QVERIFY(ctl<QPushButton>(main, "Oldwin")->isEnabled());
    QVERIFY(ctl<QPushButton>(main, "SysEnd")->isEnabled());
    QVERIFY(ctl<QPushButton>(main, "HitData")->isEnabled());
    QVERIFY(ctl<QPushButton>(main, "Mywin")->isEnabled());

    // Items without an action do nothing, even when triggered from code.
    main->action(QStringLiteral("LukySend"))->trigger();
    QVERIFY(env->fakes.messageBox->shown.isEmpty());
    QVERIFY(!env->windows().isLoaded(QStringLiteral("OldData")));
}

void TstMainWindow::drawResultsOpenOnceAndComeForward() {
    // Five draws, so the draws window has data to show.
    env->writeFile(QStringLiteral("OldData.dat"), Draw + Draw + Draw + Draw + Draw);
    MainWindow* main = env->windows().main();
    ctl<QPushButton>(main, "Oldwin")->click();
    DrawResultsWindow* old = env->windows().loaded<DrawResultsWindow>();
    QVERIFY(old);
    QVERIFY(old->isVisible());
    // It is minimized first, so asking again through the menu must restore the same window, not
    // open a second one.
    old->showMinimized();
    main->action(QStringLiteral("Data"))->trigger();
    QCOMPARE(env->windows().loaded<DrawResultsWindow>(), old);
    QVERIFY(old->isVisible());
    QVERIFY(!old->isMinimized());
}

void TstMainWindow::purchaseCardStoresHistoryCheck() {
    MainWindow* main = env->windows().main();
    // HitCheck1 is empty until openPurchaseCard stores "1".
    QCOMPARE(env->settings().read(QStringLiteral("CheckList"), QStringLiteral("HitCheck1")),
             QString());
    main->openPurchaseCard();
    QCOMPARE(env->settings().read(QStringLiteral("CheckList"), QStringLiteral("HitCheck1")),
             QStringLiteral("1"));
    // The winning check is loaded unseen, in history mode, beside the shown purchase window.
    WinningCheckWindow* hit = env->windows().loaded<WinningCheckWindow>();
    QVERIFY(hit);
    QVERIFY(!hit->isVisible());
    QVERIFY(ctl<QCheckBox>(hit, "Check1")->isChecked());
    QVERIFY(env->windows().loaded<PurchaseCardWindow>()->isVisible());
    main->action(QStringLiteral("syougou"))->trigger();
    QCOMPARE(env->windows().loaded<WinningCheckWindow>(), hit);
    QVERIFY(hit->isVisible());
}

void TstMainWindow::addPointsToTheAddDataBox_data() {
    QTest::addColumn<MsgAnswer>("answer");
    // The same checks hold for every answer: the draws window opens with Check3 off and only one
    // box is shown.
    QTest::newRow("cancel") << MsgAnswer::Cancel;
    QTest::newRow("try again") << MsgAnswer::TryAgain;
    QTest::newRow("continue") << MsgAnswer::Continue;
}

void TstMainWindow::addPointsToTheAddDataBox() {
    QFETCH(MsgAnswer, answer);
    env->writeFile(QStringLiteral("OldData.dat"), Draw + Draw + Draw + Draw + Draw);
    MainWindow* main = env->windows().main();
    const QString text = QStringLiteral("登録するには、「データ追加」ボタンを押してください");
    env->fakes.messageBox->expect(text, answer);
    main->action(QStringLiteral("add"))->trigger();
    const ShownBox box = env->fakes.messageBox->shown.value(0);
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QStringLiteral("Kazuna"));
    QCOMPARE(box.icon, MsgIcon::Question);
    QCOMPARE(box.buttons, MsgButtons::CancelTryContinue);
    DrawResultsWindow* old = env->windows().loaded<DrawResultsWindow>();
    QVERIFY(old && old->isVisible());
    QVERIFY(!ctl<QCheckBox>(old, "Check3")->isChecked());
    QCOMPARE(env->fakes.messageBox->shown.size(), 1);
}

void TstMainWindow::keyboardReachesMenusAndButtons() {
    MainWindow* main = env->windows().main();
    main->show();
    QMenuBar* bar = main->menuBar();
    // Alt alone selects the first menu, the arrow keys move along the bar and open a menu.
    QTest::keyPress(main, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(main, Qt::Key_Alt, Qt::NoModifier);
    QVERIFY(bar->activeAction());
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("Main_menu"));
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("url"));
    QTest::keyClick(bar, Qt::Key_Down);
    QMenu* url = main->findChild<QMenu*>(QStringLiteral("url"));
    QTRY_VERIFY(url->isVisible());
    QTest::keyClick(url, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);

    // Tab visits every usable button shown (the unseen-wins button is hidden here), in the order
    // they stand; the status line's offer to fetch
    // the missing draws (no history in this folder) comes last.
    QStringList chain;
    // Walks the focus chain from Oldwin until it comes back round to Oldwin. It keeps only the
    // enabled, shown buttons that accept Tab focus.
    QWidget* w = ctl<QPushButton>(main, "Oldwin");
    do {
        if (qobject_cast<QPushButton*>(w) && w->isEnabled() && !w->isHidden() &&
            (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != ctl<QPushButton>(main, "Oldwin"));
    // updateNow is the status line's offer to fetch the draws, last in the chain.
    QCOMPARE(chain, QStringList({"Oldwin", "SysEnd", "slot", "updateNow", "HitData", "Mywin"}));
}

// A screen reader needs a name for every control a player can reach: a caption of its own or an
// accessible name where the control stands beside a label or in a row without one.
void TstMainWindow::controlsCarryAccessibleNames() {
    env->writeFile(QStringLiteral("OldData.dat"), Draw + Draw + Draw + Draw + Draw);
    MainWindow* main = env->windows().main();
    main->show();
    ctl<QPushButton>(main, "Oldwin")->click();
    auto* old = env->windows().loaded<DrawResultsWindow>();
    old->setWidthTwips(10550); // the registration form too
    main->openPurchaseCard();
    auto* card = env->windows().loaded<PurchaseCardWindow>();
    QWidget* check = env->windows().show(QStringLiteral("frmHit"));
    // In each window, every visible button needs a caption or an accessible name, and every
    // visible line edit or combo box needs an accessible name. Each window must have at least one
    // such control, so an empty window cannot pass.
    for (QWidget* window : {static_cast<QWidget*>(main), static_cast<QWidget*>(old),
                            static_cast<QWidget*>(card), check}) {
        int checked = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            QString name = w->accessibleName();
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                name += b->text();
            else if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
                continue;
            ++checked;
            QVERIFY2(!name.trimmed().isEmpty(),
                     qPrintable(window->objectName() + '/' + w->objectName()));
        }
        QVERIFY(checked > 0);
    }
    // The third argument counts from zero: index 2 gives the third box, and index 5 the sixth
    // field.
    QCOMPARE(ctl<QComboBox>(card, "Combo2", 2)->accessibleName(), QStringLiteral("B枠 3番目"));
    QCOMPARE(ctl<QLineEdit>(old, "BonusNumber")->accessibleName(), QStringLiteral("ボーナス数字"));
    QCOMPARE(ctl<QPushButton>(old, "Close")->accessibleName(), QStringLiteral("閉じる"));
    QCOMPARE(ctl<QLineEdit>(check, "Text2", 5)->accessibleName(), QStringLiteral("購入番号6"));
}

void TstMainWindow::closedWindowIsForgottenAtOnce() {
    SplashWindow* first = env->windows().splash();
    QPointer<SplashWindow> firstAlive(first);
    // close() schedules a deferred delete, but the registry forgets the window at once.
    first->close();
    // Before the deferred delete runs, touching the window again loads a new one.
    QVERIFY(!env->windows().isLoaded(QStringLiteral("frmSplash")));
    SplashWindow* second = env->windows().splash();
    QVERIFY(second != first);
    // Running the pending deferred deletes destroys the first splash, and the QPointer becomes
    // null, while the second stays registered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!firstAlive);
    QCOMPARE(env->windows().splash(), second);

    // A refused close keeps the window registered.
    MainWindow* main = env->windows().main();
    main->show();
    env->fakes.messageBox->expect(QStringLiteral("終了しますか？"), MsgAnswer::No);
    // close() returns false when the quit is refused, and the window stays registered.
    QVERIFY(!main->close());
    QCOMPARE(env->windows().main(), main);
}

void TstMainWindow::summaryBoxFitsItsTitle() {
    // The all-cards summary is short; its box must still leave its title whole.
    const QString title = QStringLiteral(" 全データ照合  ");
    QMessageBox plain;
    plain.setWindowTitle(title);
    // A default AllCardsSummary gives the short text. The plain box is sized by that text alone,
    // and the fitted box is widened for its title.
    plain.setText(allCardsSummaryText(AllCardsSummary{}));
    QMessageBox fitted;
    fitted.setWindowTitle(title);
    fitted.setText(plain.text());
    fitTitle(fitted);
    plain.show();
    fitted.show();
    QFont bold = fitted.font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(title);
    // Room beside the title for a title bar's icon and buttons.
    QVERIFY(fitted.width() >= titleWidth + 7 * QFontMetrics(fitted.font()).height());
    QVERIFY(fitted.width() >= plain.width());
}

// The lines about money wait for the window's first picture, then appear without anything else
// asked of the player (they used to wait for a paint of their own, which an empty panel never
// gets).
void TstMainWindow::moneyLinesComeAfterTheFirstPicture() {
    env->writeFile(QStringLiteral("OldData.dat"), Draw);
    // A prize line for draw 1. The label reports its carry-over into draw 2, grouped by thousands.
    env->writeFile(QStringLiteral("HitData2.dat"),
                   "1,0,0,0,2,20000000,50,600000,1000,9000,50000,1000,123456789,0\r\n");
    MainWindow* main = env->windows().main();
    auto* carry = ctl<QLabel>(main, "carryOver");
    QVERIFY(carry->isHidden());
    main->show();
    // QTRY_VERIFY waits, because the line appears after the first picture rather than on show().
    QTRY_VERIFY(!carry->isHidden());
    QCOMPARE(carry->text(), QStringLiteral("第2回へのキャリーオーバー：123,456,789円"));
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
