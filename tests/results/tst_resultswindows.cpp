/*
 * Exercises the program's draw-results features end to end through its windows, the way a player
 * would. init gives each test a fresh TestEnv with a fake clock, fake dialogs and fake message
 * boxes, and points the results address setting at a LocalHttpServer. Each test queues the boxes
 * it expects, acts through the main, options or draw window, and then compares the data files,
 * status-bar text and widget states. The constants pair published CSV rows with the stored draw
 * and prize lines a merge is expected to append. cleanup runs KAZUNA_VERIFY_BOXES unless the test
 * has already failed.
 */
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "core/results/historyfiles.h"
#include "filelines.h"
#include "findcontrol.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/results/resultsupdater.h"
#include "gui/shell/mainwindow.h"
#include "localhttpserver.h"
#include "testenv.h"
#include "testfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kazuna;
using namespace kazuna::test;

namespace {

// The header ends in CRLF so that a body starting with it reads like a real published download.
const QByteArray Header = ResultsHeader + "\r\n";
// Public2 and Public3 are published rows, and Draw2/Draw3 and Prize2/Prize3 are the stored lines
// expected from them. A published row lists all five winner counts and then all five amounts. The
// prize line instead pairs each count with its amount: Public2's counts 0,7,195,… and amounts
// 0,13188800,568100,… become 0,0,7,13188800,195,568100,….
const QByteArray Public2 =
    "2,2000/10/12,1,9,16,20,21,43,5,0,7,195,8426,144860,0,13188800,568100,11500,1000,102580607\r\n";
const QByteArray Public3 =
    "3,2000/10/"
    "19,1,5,15,31,36,38,13,2,8,164,9450,181437,121348100,15762800,922700,14100,1000,0\r\n";
// Draw1 and Prize1 have no published row here; tests write them as the draw already held before a
// download or import.
const QByteArray Draw1 = "1,0,2,8,10,13,27,30,39\r\n";
const QByteArray Draw2 = "2,0,1,9,16,20,21,43,5\r\n";
const QByteArray Draw3 = "3,0,1,5,15,31,36,38,13\r\n";
const QByteArray Prize1 = "1,0,2,45513600,2,40961900,262,375200,12413,6900,174452,1000,0,0\r\n";
const QByteArray Prize2 = "2,0,0,0,7,13188800,195,568100,8426,11500,144860,1000,102580607,0\r\n";
const QByteArray Prize3 = "3,0,2,121348100,8,15762800,164,922700,9450,14100,181437,1000,0,0\r\n";

// Draws 1..n in our own layout (no dates, so any draw numbers will do).
QByteArray ownDraws(int from, int to) {
    // Each line is the draw number, 0, the numbers 1 to 5, then 6+i, then bonus 43. ownDraws(1,2)
    // gives "1,0,1,2,3,4,5,7,43" and "2,0,1,2,3,4,5,8,43", so every line differs from its
    // neighbours.
    QByteArray out;
    for (int i = from; i <= to; ++i)
        out += QByteArray::number(i) + ",0,1,2,3,4,5," + QByteArray::number(6 + i) + ",43\r\n";
    return out;
}

// Runs the event loop until `done` holds (a download finishing, a window reopening).
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    // Returns false if `done` is still false after `ms` milliseconds, which the callers wrap in
    // QVERIFY.
    return QTest::qWaitFor(done, ms);
}

} // namespace

// Each slot gets a fresh environment and server from init; the _data slots feed rows to the slot
// of the same name.
class TstResultsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void mainWindowSaysWhenHistoryIsBehind();
    void damagedDrawFileIsNamedNotFetched();
    void importThroughTheMenu();
    void differingDrawAsked_data();
    void differingDrawAsked();
    void downloadAddsDrawsAndShowsThemAtOnce();
    void failedDownloadOffersTheFileImport();
    void cancelledDownloadChangesNothing();
    void drawWindowQuestionsUpdateInsteadOfEnding_data();
    void drawWindowQuestionsUpdateInsteadOfEnding();
    void exportsThroughSaveDialog();
    void optionsKeepTheResultsAddress();
    void shippedHistoryOnlyIntoAnEmptyFolder();

private:
    // Replaces the reply on the one path the address setting points at; status and delay let a
    // test imitate server errors and slow servers.
    void serve(const QByteArray& body, int status = 200, int delayMs = 0);
    // Reset before server in cleanup, so the program is gone before the server it may still be
    // talking to.
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<LocalHttpServer> server;
};

void TstResultsWindows::init() {
    // The server is created before the setting is saved, because the saved address comes from
    // server->url.
    env = std::make_unique<TestEnv>();
    server = std::make_unique<LocalHttpServer>();
    // 2000-10-26 is draw 4's day: draws 1..3 are held.
    env->fakes.clock->date = QDate(2000, 10, 26);
    env->settings().save(QStringLiteral("Settings"), QStringLiteral("URLResultsCsv"),
                         server->url(QStringLiteral("/loto6.csv")).toString());
    // Short limits keep timeout cases fast. The 300 ms idle limit is the "0.3秒" named in
    // failedDownloadOffersTheFileImport.
    FetchLimits limits;
    limits.idleTimeoutMs = 300;
    limits.totalTimeoutMs = 3000;
    env->program().results().setFetchLimits(limits);
}

void TstResultsWindows::cleanup() {
    // Checking the boxes after a failure would only add a second complaint about boxes the failed
    // test never reached.
    if (!QTest::currentTestFailed())
        KAZUNA_VERIFY_BOXES(*env);
    env.reset();
    server.reset();
}

void TstResultsWindows::serve(const QByteArray& body, int status, int delayMs) {
    server->set(QStringLiteral("/loto6.csv"), LocalHttpServer::Reply(status, body, delayMs));
}

void TstResultsWindows::mainWindowSaysWhenHistoryIsBehind() {
    // With only draw 1 held and the clock on draw 4's day, draws 2 and 3 are reported as missing.
    env->writeFile(QStringLiteral("OldData.dat"), Draw1);
    env->writeFile(QStringLiteral("HitData2.dat"), Prize1);
    MainWindow* main = env->windows().main();
    main->show();
    auto* behind = main->findChild<QLabel*>(QStringLiteral("historyBehind"));
    auto* updateNow = main->findChild<QPushButton*>(QStringLiteral("updateNow"));
    QCOMPARE(behind->text(), QStringLiteral("第2回～第3回が未登録です"));
    QVERIFY(behind->isVisible());
    QVERIFY(updateNow->isVisible());

    // The offered update brings the history up to date and the notice goes.
    serve(Header + Public2 + Public3);
    // The box is queued before the click. The file checks straight after the click show that the
    // update has finished by the time click returns.
    env->fakes.messageBox->expect(
        QStringLiteral("第2回～第3回（2回分）を追加しました。当選金額：2回分"));
    updateNow->click();
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), Draw1 + Draw2 + Draw3);
    QCOMPARE(env->readFile(QStringLiteral("HitData2.dat")), Prize1 + Prize2 + Prize3);
    QVERIFY(!behind->isVisible());
    QVERIFY(!updateNow->isVisible());
    // The same summary is kept on the status line and as its tooltip.
    QCOMPARE(main->statusBar()->currentMessage(),
             QStringLiteral("第2回～第3回（2回分）を追加しました。当選金額：2回分"));
    QCOMPARE(main->statusBar()->toolTip(),
             QStringLiteral("第2回～第3回（2回分）を追加しました。当選金額：2回分"));

    // On a draw day, that day's draw is not yet due.
    env->fakes.clock->date = QDate(2000, 11, 2);
    // Re-evaluates the notice without reopening the window.
    main->showHistoryState();
    QCOMPARE(behind->text(), QStringLiteral("第4回が未登録です"));
}

void TstResultsWindows::damagedDrawFileIsNamedNotFetched() {
    // Line 10 lost its numbers: the draws after it are there but cannot be read.
    env->writeFile(QStringLiteral("OldData.dat"), ownDraws(1, 9) + "10,0,x\r\n" + ownDraws(11, 20));
    MainWindow* main = env->windows().main();
    main->show();
    auto* behind = main->findChild<QLabel*>(QStringLiteral("historyBehind"));
    // The notice names the file and the broken line, and the update button stays hidden because no
    // merge can proceed.
    QCOMPARE(behind->text(), QStringLiteral("「OldData.dat」：10行目が壊れています。"));
    QVERIFY(behind->isVisible());
    QVERIFY(!main->findChild<QPushButton*>(QStringLiteral("updateNow"))->isVisible());

    // A download asked for all the same is refused, naming the line, and changes nothing.
    serve(Header + Public2);
    env->fakes.messageBox->expect(QStringLiteral("「OldData.dat」：10行目が壊れています。\n"
                                                 "ファイルを確かめるまで取り込めません。"));
    main->findChild<QAction*>(QStringLiteral("download"))->trigger();
    // Checked here, before the file comparison, so the refusal box is known to come from this
    // trigger.
    KAZUNA_VERIFY_BOXES(*env);
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")),
             ownDraws(1, 9) + "10,0,x\r\n" + ownDraws(11, 20));
}

void TstResultsWindows::importThroughTheMenu() {
    env->writeFile(QStringLiteral("OldData.dat"), Draw1);
    env->writeFile(QStringLiteral("HitData2.dat"), Prize1);
    // The import source lives outside the data folder.
    QTemporaryDir elsewhere;
    const QString file = elsewhere.filePath(QStringLiteral("loto6.csv"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Header + Public2 + Public3);
    f.close();
    MainWindow* main = env->windows().main();

    // An empty answer acts as a cancelled dialog, yet the call and its title are still recorded.
    env->fakes.dialogs->fileAnswer.clear(); // cancelled: nothing happens
    main->action(QStringLiteral("importResults"))->trigger();
    QCOMPARE(env->fakes.dialogs->fileCalls.size(), 1);
    QCOMPARE(env->fakes.dialogs->fileCalls[0].title, QStringLiteral("当選番号の取込"));

    env->fakes.dialogs->fileAnswer = file;
    env->fakes.messageBox->expect(
        QStringLiteral("第2回～第3回（2回分）を追加しました。当選金額：2回分"));
    main->action(QStringLiteral("importResults"))->trigger();
    // A successful import is reported with the Information icon.
    QCOMPARE(env->fakes.messageBox->shown.last().icon, MsgIcon::Information);
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), Draw1 + Draw2 + Draw3);
    QCOMPARE(env->readFile(QStringLiteral("HitData2.dat")), Prize1 + Prize2 + Prize3);

    // A file that leaves a gap is refused, naming it; the files stay.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Draw 5 after the held draw 3 leaves draw 4 missing.
    f.write("5,0,1,2,3,4,5,6,7\r\n");
    f.close();
    env->fakes.messageBox->expect(QStringLiteral(
        "「loto6.csv」は取り込めません。\n第4回がありません（第3回まで登録済みです）。"));
    main->action(QStringLiteral("importResults"))->trigger();
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), Draw1 + Draw2 + Draw3);
}

// Columns: the answer to the keep-or-replace question, the expected draw file, and the summary box
// text.
void TstResultsWindows::differingDrawAsked_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("summary");
    // The stored draw 1 differs from Draw1 only in its sixth number (31 against 30); Yes keeps
    // that stored line and still appends draw 2.
    QTest::newRow("yes keeps (the first answer)")
        << int(MsgAnswer::Yes) << "1,0,2,8,10,13,27,31,39\r\n" + Draw2
        << "第2回（1回分）を追加しました。 第1回は登録済みと違います（登録済みのままです）。";
    QTest::newRow("no replaces") << int(MsgAnswer::No) << Draw1 + Draw2
                                 << "第2回（1回分）を追加しました。 "
                                    "第1回をファイルの内容に差し替えました。";
}

void TstResultsWindows::differingDrawAsked() {
    QFETCH(int, answer);
    QFETCH(QByteArray, after);
    QFETCH(QString, summary);
    env->writeFile(QStringLiteral("OldData.dat"), "1,0,2,8,10,13,27,31,39\r\n");
    serve(Draw1 + Draw2);
    // The first box shows the differing draw both ways and asks whether to keep the stored one,
    // answered from the data row; the summary box follows.
    env->fakes.messageBox->expect(
        QStringLiteral("次の回は登録済みの内容と違います。\n"
                       "第1回：登録済み 2,8,10,13,27,31 + 39／ファイル 2,8,10,13,27,30 + 39\n\n"
                       "登録済みの内容を残しますか？"),
        MsgAnswer(answer));
    env->fakes.messageBox->expect(summary);
    // The served body is in the stored layout with no header, and it is still taken as results.
    env->windows().main()->downloadResults();
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), after);
}

void TstResultsWindows::downloadAddsDrawsAndShowsThemAtOnce() {
    env->writeFile(QStringLiteral("OldData.dat"), ownDraws(1, 5));
    // With draws 1 to 5 held on draw 8's day, draws 6 and 7 are missing.
    env->fakes.clock->date = QDate(2000, 11, 23); // draw 8's day
    DrawResultsWindow* before = env->windows().get<DrawResultsWindow>();
    before->show();
    QCOMPARE(before->drawCount(), 5);
    QCOMPARE(before->findChild<QLabel*>(QStringLiteral("historyBehind"))->text(),
             QStringLiteral("第6回～第7回が未登録です"));
    QVERIFY(before->findChild<QPushButton*>(QStringLiteral("updateNow"))->isVisible());
    serve(ownDraws(1, 7));
    env->fakes.messageBox->expect(QStringLiteral("第6回～第7回（2回分）を追加しました。"));
    // One historyChanged for the whole two-draw addition, not one per draw.
    QSignalSpy changed(&env->program().results(), &ResultsUpdater::historyChanged);
    env->windows().main()->downloadResults();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), ownDraws(1, 7));
    // The draw window is fetched again rather than reusing `before`. The test then checks that the
    // window showing after the update is visible with all seven draws.
    DrawResultsWindow* after = env->windows().loaded<DrawResultsWindow>();
    QVERIFY(after);
    QVERIFY(after->isVisible());
    QCOMPARE(after->drawCount(), 7);
    QVERIFY(!after->findChild<QLabel*>(QStringLiteral("historyBehind"))->isVisible());
    // Refreshing the window must not leave the program in its ending state.
    QVERIFY(!env->windows().ending());
}

void TstResultsWindows::failedDownloadOffersTheFileImport() {
    env->writeFile(QStringLiteral("OldData.dat"), Draw1);
    env->writeFile(QStringLiteral("HitData2.dat"), Prize1);
    const QString url = server->url(QStringLiteral("/loto6.csv")).toDisplayString();
    // An empty reason marks a body that downloads fine but is not a results file.
    struct Case {
        LocalHttpServer::Reply reply;
        QString reason;
    };
    const Case cases[] = {
        {{404, "no"}, QStringLiteral("サーバーがエラーを返しました（HTTP 404）。")},
        {{200, Header + Public2, 2000}, QStringLiteral("0.3秒間応答がありません。")},
        {{200, "<html>"}, QString()},
    };
    for (const Case& c : cases) {
        server->set(QStringLiteral("/loto6.csv"), c.reply);
        const QString text =
            c.reason.isEmpty()
                ? QStringLiteral("ダウンロードしたファイルは当選番号のファイルではありません。")
                : QStringLiteral("当選番号をダウンロードできませんでした。\n%1\n%2")
                      .arg(url, c.reason);
        // Answering No to the file-import offer. The box is also checked separately to end with
        // that offer, and both data files must stay as they were.
        env->fakes.messageBox->expect(text, MsgAnswer::No);
        env->windows().main()->downloadResults();
        QVERIFY2(env->fakes.messageBox->shown.last().text.endsWith(
                     QStringLiteral("\n\nファイルから取り込みますか？")),
                 qPrintable(env->fakes.messageBox->shown.last().text));
        QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), Draw1);
        QCOMPARE(env->readFile(QStringLiteral("HitData2.dat")), Prize1);
        QVERIFY(!env->windows().ending());
    }
    // Yes goes on to the file dialog.
    serve("", 500);
    env->fakes.messageBox->expect(QStringLiteral("HTTP 500"), MsgAnswer::Yes);
    env->windows().main()->downloadResults();
    QCOMPARE(env->fakes.dialogs->fileCalls.size(), 1);
}

void TstResultsWindows::cancelledDownloadChangesNothing() {
    env->writeFile(QStringLiteral("OldData.dat"), Draw1);
    // The reply is held for 1500 ms, and the idle limit is raised to 5000 ms so a timeout cannot
    // end the download before the cancel does.
    serve(Header + Public2, 200, 1500);
    FetchLimits limits;
    limits.idleTimeoutMs = 5000;
    env->program().results().setFetchLimits(limits);
    // The player presses 中止 while the server is still silent.
    QTimer::singleShot(100, this, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w))
                for (QPushButton* b : p->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("中止"))
                        b->click();
    });
    QElapsedTimer clock;
    clock.start();
    env->windows().main()->downloadResults();
    // Finishing under 1400 ms shows the cancel ended the wait before the 1500 ms reply arrived.
    QVERIFY(clock.elapsed() < 1400);
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), Draw1);
    // A cancel ends quietly, with no box at all.
    QVERIFY(env->fakes.messageBox->shown.isEmpty());
}

void TstResultsWindows::drawWindowQuestionsUpdateInsteadOfEnding_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("summary");
    // Columns: how many draws the file holds before the window opens, and the summary expected
    // after the download.
    QTest::newRow("fewer than five draws") << 1 << "第2回～第7回（6回分）を追加しました。";
    QTest::newRow("add data") << 5 << "第6回～第7回（2回分）を追加しました。";
}

void TstResultsWindows::drawWindowQuestionsUpdateInsteadOfEnding() {
    QFETCH(int, stored);
    QFETCH(QString, summary);
    env->writeFile(QStringLiteral("OldData.dat"), ownDraws(1, stored));
    serve(ownDraws(1, 7));
    QSignalSpy ended(&env->windows(), &Windows::programEnded);
    // With fewer than five draws, opening the window asks to download now; Yes must lead to an
    // update, not to the program ending.
    if (stored < 5)
        env->fakes.messageBox->expect(
            QStringLiteral("データをロードできません\n今すぐ最新データをダウンロードしますか？"),
            MsgAnswer::Yes);
    DrawResultsWindow* w = env->windows().get<DrawResultsWindow>();
    w->show();
    // With five draws held, ticking Check3 asks about downloading, and the box is left unticked
    // afterwards.
    if (stored >= 5) {
        env->fakes.messageBox->expect(QStringLiteral("ホームページよりダウンロードしますか？"),
                                      MsgAnswer::Yes);
        ctl<QCheckBox>(w, "Check3")->setChecked(true);
        QVERIFY(!ctl<QCheckBox>(w, "Check3")->isChecked());
    }
    env->fakes.messageBox->expect(summary);
    // Polled with waitFor because here the download and window reload finish after show returns.
    QVERIFY(
        waitFor([&] { return env->readFile(QStringLiteral("OldData.dat")) == ownDraws(1, 7); }));
    QVERIFY(waitFor([&] {
        DrawResultsWindow* now = env->windows().loaded<DrawResultsWindow>();
        return now && now->isVisible() && now->drawCount() == 7;
    }));
    // programEnded must never fire on either path.
    QCOMPARE(ended.size(), 0);
}

void TstResultsWindows::exportsThroughSaveDialog() {
    // Draw 2 has no prize line.
    env->writeFile(QStringLiteral("OldData.dat"), Draw1 + Draw2);
    env->writeFile(QStringLiteral("HitData2.dat"), Prize1);
    QTemporaryDir out;
    MainWindow* main = env->windows().main();
    env->fakes.dialogs->saveAnswer = out.filePath(QStringLiteral("h.csv"));
    main->action(QStringLiteral("exportHistory"))->trigger();
    QFile h(out.filePath(QStringLiteral("h.csv")));
    QVERIFY(h.open(QIODevice::ReadOnly));
    // A draw without a prize line has empty prize columns.
    QCOMPARE(h.readAll(),
             "\xEF\xBB\xBF" + Header +
                 "1,2000/10/05,2,8,10,13,27,30,39,2,2,262,12413,174452,45513600,40961900,375200,"
                 "6900,1000,0\r\n2,2000/10/12,1,9,16,20,21,43,5,,,,,,,,,,,\r\n");
    QCOMPARE(main->statusBar()->currentMessage(),
             QStringLiteral("2回分の当選番号を「h.csv」に書き出しました。"));

    env->fakes.dialogs->saveAnswer = out.filePath(QStringLiteral("s.csv"));
    main->action(QStringLiteral("exportStatistics"))->trigger();
    QFile s(out.filePath(QStringLiteral("s.csv")));
    QVERIFY(s.open(QIODevice::ReadOnly));
    // Splitting on '\n' leaves each row's '\r'; row 0 is the header, and value() gives an empty
    // array for a missing row.
    const QList<QByteArray> rows = s.readAll().split('\n');
    QCOMPARE(rows.value(1), QByteArray("1,1,1,2,0,2,0\r"));
    QCOMPARE(rows.value(2), QByteArray("2,1,1,1,0,1,0\r"));

    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 98, {{1, 2, 3, 4, 5, 6}}));
    // The main window read the book as it opened (for the wins it shows): read it again.
    env->program().purchases().load();
    env->fakes.dialogs->saveAnswer = out.filePath(QStringLiteral("c.csv"));
    main->action(QStringLiteral("exportCards"))->trigger();
    QFile c(out.filePath(QStringLiteral("c.csv")));
    QVERIFY(c.open(QIODevice::ReadOnly));
    QCOMPARE(c.readAll().split('\n').value(1),
             QByteArray("1,2002/08/22,98,1,1,01 02 03 04 05 06,,,,,未照会,,,,,200,0,0,,,,,,,,\r"));
    QCOMPARE(main->statusBar()->currentMessage(),
             QStringLiteral("1枚の購入履歴カードを「c.csv」に書き出しました。"));

    // The dialog's answer is the draw file itself: refused, the history untouched.
    env->fakes.dialogs->saveAnswer = QDir(env->dir()).filePath(QStringLiteral("OldData.dat"));
    env->fakes.messageBox->expect(QStringLiteral("はデータフォルダのファイルです。"
                                                 "書き出し先にはできません。"));
    main->action(QStringLiteral("exportHistory"))->trigger();
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), Draw1 + Draw2);
}

void TstResultsWindows::optionsKeepTheResultsAddress() {
    // With an empty stored address, the options field shows the default address.
    env->settings().save(QStringLiteral("Settings"), QStringLiteral("URLResultsCsv"), QString());
    QWidget* options = env->windows().window(QStringLiteral("frmSetOptions"));
    auto* url = options->findChild<QLineEdit*>(QStringLiteral("TextResultsUrl"));
    auto* atStart = options->findChild<QCheckBox*>(QStringLiteral("CheckResultsAtStart"));
    QCOMPARE(url->text(), QStringLiteral("https://loto6.thekyo.jp/data/loto6.csv"));
    QVERIFY(!atStart->isChecked()); // no network use unless the player asks for it
    QCOMPARE(atStart->text(), QStringLiteral("起動時に最新の当選番号を確認する"));
    // The surrounding spaces are trimmed before the address is saved.
    url->setText(QStringLiteral(" http://127.0.0.1:9/r.csv "));
    atStart->setChecked(true);
    options->findChild<QPushButton*>(QStringLiteral("ComOK"))->click();
    QCOMPARE(env->settings().read(QStringLiteral("Settings"), QStringLiteral("URLResultsCsv")),
             QStringLiteral("http://127.0.0.1:9/r.csv"));
    // The ticked box is stored as "1".
    QCOMPARE(
        env->settings().read(QStringLiteral("Settings"), QStringLiteral("CheckResultsAtStart")),
        QStringLiteral("1"));

    // Set back to the default, the address is the player's own no more.
    options = env->windows().window(QStringLiteral("frmSetOptions"));
    url = options->findChild<QLineEdit*>(QStringLiteral("TextResultsUrl"));
    QCOMPARE(url->text(), QStringLiteral("http://127.0.0.1:9/r.csv"));
    url->setText(QStringLiteral("https://loto6.thekyo.jp/data/loto6.csv"));
    options->findChild<QPushButton*>(QStringLiteral("ComOK"))->click();
    QCOMPARE(env->settings().read(QStringLiteral("Settings"), QStringLiteral("URLResultsCsv"),
                                  QStringLiteral("absent")),
             QString());
}

void TstResultsWindows::shippedHistoryOnlyIntoAnEmptyFolder() {
    // The shared folder holds a history subfolder with draw and prize files for draws 1 and 2.
    QTemporaryDir share;
    QVERIFY(QDir(share.path()).mkdir(QStringLiteral("history")));
    QFile d(share.filePath(QStringLiteral("history/OldData.dat")));
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write(Draw1 + Draw2);
    d.close();
    QFile p(share.filePath(QStringLiteral("history/HitData2.dat")));
    QVERIFY(p.open(QIODevice::WriteOnly));
    p.write(Prize1 + Prize2);
    p.close();

    QTemporaryDir folder;
    // Returns 2 when both shipped files are copied into the empty folder, and 0 in the later
    // calls, where nothing is copied.
    QCOMPARE(DrawHistory::installShippedHistory(folder.path(), share.path()), 2);
    QFile copy(folder.filePath(QStringLiteral("HitData2.dat")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), Prize1 + Prize2);
    // Started once: never again, even when a file has gone since.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("HitData2.dat"))));
    QCOMPARE(DrawHistory::installShippedHistory(folder.path(), share.path()), 0);
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("HitData2.dat"))));
    // An import file waiting is the player's own history.
    QTemporaryDir withImport;
    // Even an empty kazuna_Data.txt blocks the install, and the folder is left holding only that
    // file.
    QFile import(QDir(withImport.path()).filePath(QStringLiteral("kazuna_Data.txt")));
    QVERIFY(import.open(QIODevice::WriteOnly));
    import.close();
    QCOMPARE(DrawHistory::installShippedHistory(withImport.path(), share.path()), 0);
    QCOMPARE(QDir(withImport.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("kazuna_Data.txt")});

    // Through the main window: said once on the status line, no box.
    env = std::make_unique<TestEnv>();
    ProgramContext program(env->fakes.services(), env->settings(),
                           ProgramContext::Config{env->dir(), share.path()});
    ProgramStart start(program);
    MainWindow* main = program.windows().main();
    QCOMPARE(main->statusBar()->currentMessage(),
             QStringLiteral("第1回～第2回の当選番号を用意しました"));
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), Draw1 + Draw2);
}

// Creates the application and runs each private slot in turn; the moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TstResultsWindows)
#include "tst_resultswindows.moc"
