/*
 * GUI-level tests that drive the running program through a TestEnv: they trigger main-window
 * actions and click buttons found by object name, then read table models, labels, the message
 * boxes the fake box recorded and the data files written. Each test gets a fresh environment
 * holding three draws and two prize lines, and the fake clock, fake dialogs and fake message box
 * stand in for the user. Message texts must be announced with expect() before the action that
 * shows them. The tests cover the ledger's rows and totals, CSV export, checking every card at
 * once, the prize list, and a draw arriving while the main window is open.
 */
#include "core/draws/drawhistory.h"
#include "core/results/cardexport.h"
#include "filelines.h"
#include "findcontrol.h"
#include "gui/check/prizeamountswindow.h"
#include "gui/check/prizelistwindow.h"
#include "gui/purchases/purchasecardwindow.h"
#include "gui/purchases/purchaseledgerwindow.h"
#include "gui/shell/mainwindow.h"
#include "testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {

// Draws 1..3; the fake clock's day makes draw 97 the latest held.
const QByteArray Draws = "1,0,1,2,3,4,5,6,7\r\n"
                         "2,0,12,18,35,40,41,43,3\r\n"
                         "3,0,10,20,30,40,41,42,43\r\n";
// Draw 1 had no 1st prize winner; draw 3's prizes are not out yet.
const QByteArray Prizes = "1,0,0,0,5,10000000,100,500000,5000,9000,90000,1000,400000000,0\r\n"
                          "2,0,1,510089600,7,11576500,159,550400,9411,9800,160646,1000,0,0\r\n";

// Holds five of draw 2's six main numbers (12 18 35 40 41) plus 1, which is not draw 2's bonus 3,
// so it wins the 3rd prize on draw 2.
const QList<int> ThirdOn2{1, 12, 18, 35, 40, 41};
// Shares only 12, 18 and 35 with draw 2, so it wins the 5th prize there, as the check-all box
// counts.
const QList<int> FifthOn2{12, 18, 35, 1, 2, 4};
// Shares no number, bonus included, with any of the three draws, so every draw judges it a loss.
const QList<int> Nothing{8, 9, 11, 13, 14, 15};

// Reads the display-role text of one cell, so checks compare the strings the table actually shows.
QString cell(const QAbstractItemModel* m, int row, int column) {
    return m->data(m->index(row, column)).toString();
}

} // namespace

class TstLedger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new environment per test keeps files and windows from one test out of the next; the draw
    // and prize files are written before any window opens.
    void init() {
        env = std::make_unique<TestEnv>();
        env->writeFile(QStringLiteral("OldData.dat"), Draws);
        env->writeFile(QStringLiteral("HitData2.dat"), Prizes);
    }
    // Box expectations are checked only after a passing test; the environment is then dropped, so
    // the next init starts from nothing.
    void cleanup() {
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void ledgerOpensFromTheMenuAndThePurchaseWindow();
    void ledgerListsEveryCardWithTotals();
    void ledgerExportsCsv();
    void checkAllFromTheMenu();
    void checkAllWithThePurchaseWindowOpen();
    void checkAllWithoutCards();
    void drawArrivalTellsAndClaimsAreKept();
    void prizeListOpensFromThePrizeWindow();
    void realHistoryThirdPrizeOn2130();

private:
    // Returns null once the ledger is closed, which the open test waits for with QTRY_VERIFY.
    PurchaseLedgerWindow* ledger() { return env->windows().loaded<PurchaseLedgerWindow>(); }
    // The card list is named "Grid"; the per-year table is reached by passing "YearGrid".
    QTableView* grid(QWidget* w, const char* name = "Grid") {
        return w->findChild<QTableView*>(QLatin1String(name));
    }
    // The heading is expected before the action fires, and the last box shown is returned for the
    // caller to inspect.
    ShownBox checkAllFromMenu() {
        env->fakes.messageBox->expect(QStringLiteral("【全データ照合の結果】"));
        env->windows().main()->action(QStringLiteral("kojinCheckAll"))->trigger();
        return env->fakes.messageBox->shown.last();
    }

    std::unique_ptr<TestEnv> env;
};

void TstLedger::ledgerOpensFromTheMenuAndThePurchaseWindow() {
    env->windows().main()->action(QStringLiteral("kojinDataAll"))->trigger();
    QVERIFY(ledger() && ledger()->isVisible());
    QCOMPARE(ledger()->objectName(), QStringLiteral("frmMyTable"));
    QCOMPARE(ledger()->windowTitle(), QStringLiteral("購入一覧"));
    ledger()->close();
    QTRY_VERIFY(!ledger());

    PurchaseCardWindow* card = env->windows().get<PurchaseCardWindow>();
    card->findChild<QPushButton*>(QStringLiteral("ComMyTable"))->click();
    QVERIFY(ledger() && ledger()->isVisible());
    // The command line and the tests reach it by either name.
    QCOMPARE(env->windows().window(QStringLiteral("PurchaseLedgerWindow")), ledger());
    QCOMPARE(env->windows().window(QStringLiteral("frmMyTable")), ledger());
}

void TstLedger::ledgerListsEveryCardWithTotals() {
    // Card 2: two units over draws 1..3, bought in 2003; card 3 never checked.
    QByteArray cards = cardLine(1, 2, {ThirdOn2, Nothing}) + cardLine(2, 1, {Nothing}, 1, 1, 2) +
                       cardLine(3, 3, {Nothing});
    // Changes one digit of card 2's record so it is dated 2003/08/22 while cards 1 and 3 stay in
    // 2002, giving two year rows plus a total row.
    cards.replace("2,2,1,7,21", "2,3,1,7,21");
    env->writeFile(QStringLiteral("MyData.txt"), cards);
    // Card 3 has no results line, so it reads as not checked.
    env->writeFile(QStringLiteral("MyData2.txt"),
                   resultLine(1, 1, {3, 6}) + resultLine(2, 1, {6, 5, 0}));
    PurchaseLedgerWindow* w = env->windows().get<PurchaseLedgerWindow>();
    const QAbstractItemModel* m = grid(w)->model();
    QCOMPARE(m->rowCount(), 3);
    QStringList second;
    for (int c = 0; c < m->columnCount(); ++c)
        second.append(cell(m, 1, c));
    // Card 2 costs 1 line x 2 units x 3 draws x 200 = 1,200 yen. Cards 1 (two lines, 400) and 3
    // (200) bring the total to 1,800, so the balance is 552,400 - 1,800 = +550,600.
    QCOMPARE(second, (QStringList{"2", "2003/08/22", "第1回～第3回", "1", "2", "3", "1,200円",
                                  "５等・未照会", "2,000円", "期限切れ", "未換金"}));
    QCOMPARE(w->totalsText(), QStringLiteral("購入金額合計：1,800円　当選金額合計：552,400円　"
                                             "収支：+550,600円　未換金：0円"));
    const QAbstractItemModel* years = grid(w, "YearGrid")->model();
    QCOMPARE(years->rowCount(), 3);
    QCOMPARE(cell(years, 0, 0), QStringLiteral("2002年"));
    // 2002 holds cards 1 and 3: 550,400 won - 600 spent = +549,800; 2003 holds card 2: 2,000 -
    // 1,200 = +800.
    QCOMPARE(cell(years, 0, 4), QStringLiteral("+549,800円"));
    QCOMPARE(cell(years, 1, 0), QStringLiteral("2003年"));
    QCOMPARE(cell(years, 1, 4), QStringLiteral("+800円"));
    QCOMPARE(cell(years, 2, 0), QStringLiteral("合計"));

    // A click on a header sorts by that column; the biggest win first on a second click.
    grid(w)->sortByColumn(LedgerModel::WonColumn, Qt::DescendingOrder);
    // Card 1 carries the 550,400 win and card 3 wins nothing, so they sit at the two ends.
    QCOMPARE(cell(m, 0, 0), QStringLiteral("1"));
    QCOMPARE(cell(m, 2, 0), QStringLiteral("3"));

    // Card 1 deleted: the later cards move up, keep the order shown, and the totals follow.
    PurchaseBook& book = env->program().purchases();
    book.setCurrentIndex(1);
    // A null pointer is passed where the caller does not need to know which files were written.
    QVERIFY(book.removeCurrentCard(nullptr));
    QCOMPARE(m->rowCount(), 2);
    // The old card 2 is renumbered 1 and keeps its 2,000 win; the descending sort by winnings
    // still holds.
    QCOMPARE(cell(m, 0, 0), QStringLiteral("1"));
    QCOMPARE(cell(m, 0, LedgerModel::WonColumn), QStringLiteral("2,000円"));
    QCOMPARE(cell(m, 1, 0), QStringLiteral("2"));
    QCOMPARE(w->totalsText(), QStringLiteral("購入金額合計：1,400円　当選金額合計：2,000円　"
                                             "収支：+600円　未換金：0円"));
    // Only card 3 is left in 2002: 0 - 200 = -200.
    QCOMPARE(cell(years, 0, 4), QStringLiteral("-200円"));
    QCOMPARE(cell(years, 1, 4), QStringLiteral("+800円"));
}

void TstLedger::ledgerExportsCsv() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 2, {ThirdOn2}));
    env->writeFile(QStringLiteral("MyData2.txt"), resultLine(1, 1, {3}));
    PurchaseLedgerWindow* w = env->windows().get<PurchaseLedgerWindow>();
    QPushButton* csv = w->findChild<QPushButton*>(QStringLiteral("CmdCsv"));
    QCOMPARE(csv->text(), QStringLiteral("CSV出力"));

    // Cancelled: nothing is written.
    csv->click();
    // The fake dialog gives no answer at first, which counts as cancelled; its start path is the
    // default file name in the data folder.
    QCOMPARE(env->fakes.dialogs->saveCalls.size(), 1);
    QCOMPARE(env->fakes.dialogs->saveCalls[0].startPath,
             QDir(env->dir()).filePath(QStringLiteral("購入一覧.csv")));
    QVERIFY(!env->exists(QStringLiteral("購入一覧.csv")));

    env->fakes.dialogs->saveAnswer = env->path(QStringLiteral("ledger.csv"));
    csv->click();
    // The file starts with a UTF-8 byte order mark and ends each row with CRLF.
    QCOMPARE(env->readFile(QStringLiteral("ledger.csv")),
             QByteArray("\xEF\xBB\xBFNo.,購入日,第一抽選回,最終抽選回,組合せ数,口数,継続回数,"
                        "購入金額,１等,２等,３等,４等,５等,ハズレ,未照会,当選金額,金額未発表\r\n"
                        "1,2002-08-22,2,2,1,1,1,200,0,0,1,0,0,0,0,550400,0\r\n"));

    // A folder cannot be written over: the player is told, nothing else happens.
    QDir(env->dir()).mkdir(QStringLiteral("taken.csv"));
    env->fakes.dialogs->saveAnswer = env->path(QStringLiteral("taken.csv"));
    // A folder with the chosen name is refused with this message before anything is written.
    env->fakes.messageBox->expect(QStringLiteral("はフォルダです。"));
    csv->click();

    // Nor one of the player's data files, chosen by mistake in the dialog.
    const QByteArray cards = env->readFile(QStringLiteral("MyData.txt"));
    env->fakes.dialogs->saveAnswer = env->path(QStringLiteral("MyData.txt"));
    env->fakes.messageBox->expect(QStringLiteral("はデータフォルダのファイルです。"));
    csv->click();
    // Choosing a data file is refused with a warning, and the file's bytes stay unchanged.
    QCOMPARE(env->fakes.messageBox->shown.constLast().icon, MsgIcon::Warning);
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), cards);
}

// Card 3 gives no draw (0), so it is counted as a card without a draw rather than checked.
void TstLedger::checkAllFromTheMenu() {
    env->writeFile(QStringLiteral("MyData.txt"),
                   cardLine(1, 2, {ThirdOn2, Nothing, FifthOn2}, 0, 1) +
                       cardLine(2, 1, {Nothing}, 1, 0, 4) + cardLine(3, 0, {Nothing}));
    PurchaseLedgerWindow* open = env->windows().get<PurchaseLedgerWindow>();
    const ShownBox box = checkAllFromMenu();
    QCOMPARE(box.title, QStringLiteral(" 全データ照合  "));
    // Card 1 is bought with 2 units: 550,400 x 2 for the 3rd plus 2,000 for the 5th gives
    // 1,102,800. Costs are 3 x 2 x 200 + 1 x 5 x 200 + 200 = 2,400.
    QCOMPARE(box.icon, MsgIcon::None);
    // Card 2 covers draws 1..5: 1..3 are judged, 4 and 5 are held (the clock says draw 97) but
    // not in the history.
    QCOMPARE(box.text, QStringLiteral(" 【全データ照合の結果】\n\n照合したカード：2枚\n"
                                      "  １　等：0組\n  ２　等：0組\n  ３　等：1組\n"
                                      "  ４　等：0組\n  ５　等：1組\n  ハズレ：4組\n"
                                      "当選金額：1,102,800円\n当選番号が未登録の回：2回分\n"
                                      "抽選回のないカード：1枚"));
    // Stored as the single check stores them, one results line per card.
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), resultLine(1, 1, {3, 6, 5}) +
                                                               resultLine(2, 1, {6, 6, 6}) +
                                                               "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
    // An open ledger follows at once.
    QCOMPARE(open->totalsText(), QStringLiteral("購入金額合計：2,400円　当選金額合計：1,102,800円　"
                                                "収支：+1,100,400円　未換金：0円"));
}

void TstLedger::checkAllWithThePurchaseWindowOpen() {
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 2, {ThirdOn2}));
    PurchaseCardWindow* card = env->windows().get<PurchaseCardWindow>();
    card->findChild<QPushButton*>(QStringLiteral("ComMyTable"))->click();
    env->fakes.messageBox->expect(QStringLiteral("当選金額：550,400円"));
    // Checking from the ledger's own button uses the cards the open purchase window holds.
    ledger()->findChild<QPushButton*>(QStringLiteral("CmdCheckAll"))->click();
    // The purchase window's cards are the ones checked and saved.
    QCOMPARE(env->program().purchases().result(1).code(1), 3);
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), resultLine(1, 1, {3}));
    QCOMPARE(cell(grid(ledger())->model(), 0, LedgerModel::ResultColumn), QStringLiteral("３等"));
}

void TstLedger::checkAllWithoutCards() {
    env->fakes.messageBox->expect(QStringLiteral("照合する購入カードがありません。"));
    env->windows().main()->action(QStringLiteral("kojinCheckAll"))->trigger();
    // With no cards to check, only the message is shown and no results file is created.
    QVERIFY(!env->exists(QStringLiteral("MyData2.txt")));
}

void TstLedger::prizeListOpensFromThePrizeWindow() {
    PrizeAmountsWindow* prize = env->windows().get<PrizeAmountsWindow>();
    prize->findChild<QPushButton*>(QStringLiteral("ComHaitouTable"))->click();
    auto* list = env->windows().loaded<PrizeListWindow>();
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->objectName(), QStringLiteral("frmHaitouTable"));
    QCOMPARE(list->windowTitle(), QStringLiteral("金額一覧"));
    QTableView* g = grid(list);
    // One row per draw in the prize file, draw 2 first; draw 1 shows no 1st prize winner.
    QCOMPARE(g->model()->rowCount(), 2);
    QCOMPARE(cell(g->model(), 0, 0), QStringLiteral("2"));
    QCOMPARE(cell(g->model(), 0, 7), QStringLiteral("550,400"));
    QCOMPARE(cell(g->model(), 1, 2), QStringLiteral("該当なし"));
    QCOMPARE(list->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("全 2 回"));

    // A double click shows that draw in the prize window.
    Q_EMIT g->doubleClicked(g->model()->index(1, 3));
    // The double click on the draw 1 row fills the prize window with that draw.
    QCOMPARE(prize->findChild<QLineEdit*>(QStringLiteral("Text1(0)"))->text(), QStringLiteral("1"));
    QCOMPARE(prize->findChild<QLineEdit*>(QStringLiteral("Text1(4)"))->text(),
             QStringLiteral("10,000,000"));
}

void TstLedger::realHistoryThirdPrizeOn2130() {
    const QString shared = sharedDataDir();
    if (shared.isEmpty())
        QSKIP("the real draw history (../shared/data) is not there");
    for (const char* name : {"OldData.dat", "HitData2.dat"}) {
        const QString file = QString::fromLatin1(name);
        QFile::remove(env->path(file));
        QVERIFY(QFile::copy(QDir(shared).filePath(file), env->path(file)));
    }
    // The clock is moved so that draw 2130 counts as held.
    env->fakes.clock->date = QDate(2026, 8, 24);
    // Draw 2130 is 12 18 35 40 41 43 + 3: five without the bonus wins the 3rd prize.
    env->writeFile(QStringLiteral("MyData.txt"), cardLine(1, 2130, {ThirdOn2}));
    const ShownBox box = checkAllFromMenu();
    QVERIFY2(box.text.contains(QStringLiteral("  ３　等：1組\n")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("当選金額：550,400円")), qPrintable(box.text));
    env->windows().main()->action(QStringLiteral("kojinDataAll"))->trigger();
    // The win is not marked collected, so all of it remains uncollected.
    QCOMPARE(ledger()->totalsText(), QStringLiteral("購入金額合計：200円　当選金額合計：550,400円　"
                                                    "収支：+550,200円　未換金：550,400円"));
}

// A draw comes in while the main window is open: the card covering it is checked, the player is
// told once, sees what is left to collect, marks it collected in the ledger and takes it back.
void TstLedger::drawArrivalTellsAndClaimsAreKept() {
    // The history starts without draw 3 while the prize file already lists it, so the draw's
    // arrival alone triggers the check.
    env->writeFile(QStringLiteral("OldData.dat"), Draws.left(Draws.indexOf("3,0,")));
    env->writeFile(QStringLiteral("HitData2.dat"),
                   Prizes + "3,0,0,0,2,20000000,50,600000,1000,9000,50000,1000,123456789,0\r\n");
    // Five of draw 3 without its bonus: the 3rd prize.
    env->writeFile(QStringLiteral("MyData.txt"),
                   cardLine(1, 3, {{1, 10, 20, 30, 40, 41}, Nothing}));
    // The day after draw 3, which also becomes the claim date and starts the one-year payment
    // window ending 2001/10/19.
    env->fakes.clock->date = QDate(2000, 10, 20);
    MainWindow* main = env->windows().main();
    auto* unseen = ctl<QPushButton>(main, "unseenWins");
    QVERIFY(unseen->isHidden());

    // The full history written and refreshed is the arrival: the notice button appears, then one
    // box is shown and the button hides again.
    env->fakes.messageBox->expect(QStringLiteral("  カード1 A 3等 600,000円\n"));
    env->writeFile(QStringLiteral("OldData.dat"), Draws);
    env->program().draws().refresh();
    QVERIFY(!unseen->isHidden());
    QTRY_COMPARE(env->fakes.messageBox->shown.size(), 1);
    QCOMPARE(env->fakes.messageBox->shown[0].text,
             QStringLiteral("【第3回の当選】\n\n第3回\n  カード1 A 3等 600,000円\n\n"
                            "当選金額の合計：600,000円\n当選しなかった組：1組\n") +
                 QStringLiteral("支払期間は抽せん日の翌日から1年間（期限が12/31～1/3にあたるときは"
                                "1/4、1/4が土日のときはその次の平日まで）"));
    QVERIFY(unseen->isHidden());
    QCOMPARE(ctl<QLabel>(main, "unclaimedWins")->text(),
             QStringLiteral("未換金の当選：600,000円（1件）　支払期限 2001/10/19"));
    QCOMPARE(ctl<QLabel>(main, "carryOver")->text(),
             QStringLiteral("第4回へのキャリーオーバー：123,456,789円"));

    PurchaseLedgerWindow* w = env->windows().get<PurchaseLedgerWindow>();
    QTableView* view = grid(w);
    view->selectRow(0);
    // Marks the selected row collected on the clock's date; the main window's uncollected label
    // then hides.
    ctl<QPushButton>(w, "CmdClaim")->click();
    const QAbstractItemModel* m = view->model();
    QCOMPARE(cell(m, 0, LedgerModel::DeadlineColumn), QStringLiteral("2001/10/19"));
    QCOMPARE(cell(m, 0, LedgerModel::ClaimedColumn), QStringLiteral("2000/10/20"));
    QVERIFY(w->totalsText().endsWith(QStringLiteral("未換金：0円")));
    QTRY_VERIFY(ctl<QLabel>(main, "unclaimedWins")->isHidden());
    // The claim is kept in Wins.txt with its date.
    QVERIFY(env->readFile(QStringLiteral("Wins.txt")).endsWith(",1,2000/10/20\r\n"));
    // The card export says the same: the line's yen, the deadline, collected and when.
    const CardExport exported = exportCards(env->program().purchases(), env->program().draws());
    QVERIFY2(exported.bytes.endsWith(",600000,,,,,2001/10/19,はい,2000/10/20\r\n"),
             exported.bytes.constData());

    // Taken back; a later start sees the same.
    view->selectRow(0);
    // Taking the claim back is checked again after a restart, so it must reach disk and not only
    // the open model.
    ctl<QPushButton>(w, "CmdUnclaim")->click();
    QCOMPARE(cell(m, 0, LedgerModel::ClaimedColumn), QStringLiteral("未換金"));
    env->restart();
    PurchaseLedgerWindow* again = env->windows().get<PurchaseLedgerWindow>();
    QCOMPARE(cell(grid(again)->model(), 0, LedgerModel::ClaimedColumn), QStringLiteral("未換金"));
    QVERIFY(again->totalsText().endsWith(QStringLiteral("未換金：600,000円")));
}

QTEST_MAIN(TstLedger)
#include "tst_ledger.moc"
