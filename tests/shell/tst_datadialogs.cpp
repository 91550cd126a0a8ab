// The data check and the backup restore as the player reaches them from the main window's menu.

#include "core/common/safesave.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "filelines.h"
#include "findcontrol.h"
#include "gui/shell/mainwindow.h"
#include "testenv.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

class TstDataDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a fresh environment. KAZUNA_VERIFY_BOXES runs only after a passing test, so a
    // failed check is not followed by a second report.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void dataCheckShowsTheReport_data();
    void dataCheckShowsTheReport();
    void restoreAsksFirstAndTheOwnersFollow();
    void restoreDeclinedOrNothingToRestore();

private:
    // The dialog a menu item of the main window opens.
    QDialog* openFromMenu(const QString& item, const QString& dialog) {
        // trigger() runs the action at once, so by the time findChild looks, the dialog already
        // exists under the main window; findChild returns null if it does not.
        MainWindow* main = env->windows().main();
        main->action(item)->trigger();
        return main->findChild<QDialog*>(dialog);
    }
    // Saves the pair `n` times over, so that backup/ holds generations 1..n-1.
    void savePairs(int n) {
        // A failing QCOMPARE here returns from this helper only, not from the test, so the caller
        // goes on after the failure is recorded.
        for (int i = 1; i <= n; ++i)
            QCOMPARE(
                saveTogether({{env->path(QStringLiteral("MyData.txt")), numberedCards(i), {}},
                              {env->path(QStringLiteral("MyData2.txt")), numberedResults(i), {}}})
                    .result,
                SaveResult::Saved);
    }
    // Created in init() and destroyed in cleanup(), so no files or windows carry over between
    // tests.
    std::unique_ptr<TestEnv> env;
};

void TstDataDialogs::dataCheckShowsTheReport_data() {
    QTest::addColumn<QByteArray>("draws");
    QTest::addColumn<QByteArray>("results");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("report");
    // Three draws, two cards and two results agree. The report is then empty, and the test accepts
    // the text box being absent as an empty report.
    QTest::newRow("all well") << plainDraws(1, 3) << numberedResults(2)
                              << "データのファイルに問題は見つかりませんでした。" << QString();
    QTest::newRow("problems") << plainDraws(1, 1) + drawLine(3, {1, 2, 3, 4, 5, 44, 7})
                              << numberedResults(3)
                              << "データのファイルに3件の問題が見つかりました。"
                              << "OldData.dat:2: 第2回のはずの回号が「3」です。\n"
                                 "OldData.dat:2: 「44」は1～43の数字ではありません。\n"
                                 "MyData2.txt:3: この照合結果から先に当たるカードが「MyData.txt」に"
                                 "ありません（照合結果3件、カード2枚）。";
}

void TstDataDialogs::dataCheckShowsTheReport() {
    QFETCH(QByteArray, draws);
    QFETCH(QByteArray, results);
    env->writeFile(QStringLiteral("OldData.dat"), draws);
    env->writeFile(QStringLiteral("MyData.txt"), numberedCards(2));
    env->writeFile(QStringLiteral("MyData2.txt"), results);
    QDialog* dialog = openFromMenu(QStringLiteral("dataCheck"), QStringLiteral("dataCheck"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("データの検査"));
    QFETCH(QString, summary);
    // The summary label ends with the data folder, in native separators, on its own line.
    QCOMPARE(ctl<QLabel>(dialog, "summary")->text(),
             summary + QLatin1Char('\n') + QDir::toNativeSeparators(env->dir()));
    QFETCH(QString, report);
    auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("report"));
    QCOMPARE(text ? text->toPlainText() : QString(), report);
    if (text)
        QVERIFY(text->isReadOnly());
    // Looking changes nothing; looking again checks again, in place of the last report.
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), draws);
    env->writeFile(QStringLiteral("MyData2.txt"), QByteArray());
    QDialog* again = openFromMenu(QStringLiteral("dataCheck"), QStringLiteral("dataCheck"));
    QCOMPARE(env->windows().main()->findChildren<QDialog*>(QStringLiteral("dataCheck")).size(), 1);
    QVERIFY(
        ctl<QPlainTextEdit>(again, "report")
            ->toPlainText()
            .endsWith(QStringLiteral("MyData.txt:1: このカードから先の照合結果が「MyData2.txt」に"
                                     "ありません（照合結果0件、カード2枚）。")));
    ctl<QPushButton>(again, "close")->click();
}

void TstDataDialogs::restoreAsksFirstAndTheOwnersFollow() {
    // Saving draws 1..7 over 1..5 leaves one draws generation. savePairs(3) adds two pair
    // generations, so the list shows three rows.
    env->writeFile(QStringLiteral("OldData.dat"), plainDraws(1, 5));
    QVERIFY(saveFile(env->path(QStringLiteral("OldData.dat")), plainDraws(1, 7)) ==
            SaveResult::Saved);
    savePairs(3);
    // reload() rereads the file that saveFile wrote, so the program's history holds 7 draws before
    // any restore.
    env->program().draws().reload();
    QCOMPARE(env->program().draws().drawCount(), 7);
    // The purchase window is open: it goes before the cards come back.
    QVERIFY(env->windows().show(QStringLiteral("MyData")));
    QCOMPARE(env->program().purchases().cardCount(), 3);

    QDialog* dialog =
        openFromMenu(QStringLiteral("restoreBackup"), QStringLiteral("backupRestore"));
    QVERIFY(dialog);
    auto* list = ctl<QListWidget>(dialog, "generations");
    // Newest first: the two earlier pairs, then the draws.
    QCOMPARE(list->count(), 3);
    QVERIFY(list->item(0)->text().endsWith(QStringLiteral("　MyData.txt、MyData2.txt")));
    QVERIFY(list->item(2)->text().endsWith(QStringLiteral("　OldData.dat")));
    // Restore stays disabled until a generation is picked.
    QVERIFY(!ctl<QPushButton>(dialog, "restore")->isEnabled());

    // Row 1 is the second newest, the pair from the first save, which holds card 1.
    list->setCurrentRow(1);
    env->fakes.messageBox->expect(QStringLiteral("「MyData.txt」「MyData2.txt」を元に戻しますか？"),
                                  MsgAnswer::Yes);
    env->fakes.messageBox->expect(
        QStringLiteral("「MyData.txt」「MyData2.txt」を元に戻しました。"));
    ctl<QPushButton>(dialog, "restore")->click();
    // The confirmation is a Yes/No box whose default button is No.
    QCOMPARE(env->fakes.messageBox->shown.at(0).buttons, MsgButtons::YesNoDefaultNo);
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), numberedCards(1));
    QCOMPARE(env->readFile(QStringLiteral("MyData2.txt")), numberedResults(1));
    // Restoring the pair unloaded the open purchase window, and the program's card count drops
    // from 3 to 1.
    QVERIFY(!env->windows().isLoaded(QStringLiteral("MyData")));
    QCOMPARE(env->program().purchases().cardCount(), 1);
    // The pair it replaced is the newest generation now, offered at once.
    QCOMPARE(list->count(), 4);

    // The list has four rows now, and row 3, the last, is the draws generation.
    list->setCurrentRow(3);
    env->fakes.messageBox->expect(QStringLiteral("「OldData.dat」を元に戻しますか？"),
                                  MsgAnswer::Yes);
    env->fakes.messageBox->expect(QStringLiteral("「OldData.dat」を元に戻しました。"));
    ctl<QPushButton>(dialog, "restore")->click();
    QCOMPARE(env->readFile(QStringLiteral("OldData.dat")), plainDraws(1, 5));
    // The draw count follows the restore without a reload, while the cards stay as the previous
    // restore left them.
    QCOMPARE(env->program().draws().drawCount(), 5);
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), numberedCards(1));
}

void TstDataDialogs::restoreDeclinedOrNothingToRestore() {
    // With no saves yet, the caption says there is no backup and the list is empty.
    QDialog* empty = openFromMenu(QStringLiteral("restoreBackup"), QStringLiteral("backupRestore"));
    QVERIFY(empty);
    QCOMPARE(ctl<QLabel>(empty, "caption")->text(),
             QStringLiteral("バックアップはまだありません。"));
    QCOMPARE(ctl<QListWidget>(empty, "generations")->count(), 0);

    // Asked for again, the open dialog comes forward listing what is there now.
    savePairs(2);
    QDialog* dialog =
        openFromMenu(QStringLiteral("restoreBackup"), QStringLiteral("backupRestore"));
    // The second request returns the same dialog, and its list now shows the one generation two
    // saves produced.
    QCOMPARE(dialog, empty);
    QCOMPARE(ctl<QListWidget>(dialog, "generations")->count(), 1);
    ctl<QListWidget>(dialog, "generations")->setCurrentRow(0);
    // The box's own default: No.
    env->fakes.messageBox->expect(QStringLiteral("を元に戻しますか？"), MsgAnswer::No);
    ctl<QPushButton>(dialog, "restore")->click();
    QCOMPARE(env->readFile(QStringLiteral("MyData.txt")), numberedCards(2));
    QCOMPARE(ctl<QListWidget>(dialog, "generations")->count(), 1);
}

QTEST_MAIN(TstDataDialogs)
#include "tst_datadialogs.moc"
