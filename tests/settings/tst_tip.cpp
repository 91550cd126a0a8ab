/*
 * Tests the tip dialog and the startup choice that shows it, reading tipofday.txt from a program
 * folder kept apart from env->dir(). init builds a TestEnv, a temporary program folder, and a
 * ProgramContext joining env's fakes and settings with that folder. startRun rebuilds only the
 * context, which stands for a restart over the same settings. Tests write the file with writeTips
 * before opening the dialog, step with the next button, and answer the wrap-around question
 * through the fake message box.
 */
#include "core/settings/tipfile.h"
#include "findcontrol.h"
#include "gui/settings/tipdialog.h"
#include "testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {
const QString Again = QStringLiteral("はじめに戻りました。続けますか？");
// The exact text shown in place of a tip when the file is not found in the program folder.
const QString Missing =
    QStringLiteral("ﾌｧｲﾙ tipofday.txt が見つかりませんでした。 \n\n"
                   "「メモ帳」を使用して、1 行に 1 つのﾜﾝﾎﾟｲﾝﾄという形式でﾃｷｽﾄ ﾌｧｲﾙを作成し、"
                   "tipofday.txt という名前で保存してください。 "
                   "その後、そのﾌｧｲﾙをｱﾌﾟﾘｹｰｼｮﾝと同じﾌｫﾙﾀﾞに保存してください。");
} // namespace

// The tips live in the program's own folder, which the test environment keeps apart from the
// installation folder.
class TstTip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        env = std::make_unique<TestEnv>();
        programDir = std::make_unique<QTemporaryDir>();
        startRun();
    }
    void cleanup() {
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        // program is dropped before env, whose fakes and settings it was built from.
        program.reset();
        env.reset();
    }

    void tipsInOrderThenBackToTheFirst();
    void noKeepsTheLastTipAndNextShowsTheSecond();
    void emptyLineIsAnEmptyTip();
    void missingFileShowsTheMessage_data();
    void missingFileShowsTheMessage();
    void readsShiftJis();
    void startupChoiceIsRemembered();

private:
    void startRun() {
        // The old context is dropped before the new one is made, so two never exist at once.
        program.reset();
        program = std::make_unique<ProgramContext>(
            env->fakes.services(), env->settings(),
            ProgramContext::Config{env->dir(), programDir->path()});
    }
    void writeTips(const QByteArray& bytes) {
        // Written to the program folder, not the installation folder, as
        // missingFileShowsTheMessage relies on.
        QFile f(QDir(programDir->path()).filePath(QStringLiteral("tipofday.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TipDialog* open() {
        TipDialog* w = program->windows().get<TipDialog>();
        w->show();
        return w;
    }
    QString shown(TipDialog* w) { return ctl<QLabel>(w, "lblTipText")->text(); }
    // What the splash does once the main window is up.
    void startUp() {
        // Shows the dialog by its window name only when the stored startup choice is on.
        if (tipAtStartup(program->settings()))
            program->windows().show(QStringLiteral("frmTip"));
    }

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> programDir;
    std::unique_ptr<ProgramContext> program;
};

void TstTip::tipsInOrderThenBackToTheFirst() {
    writeTips("one\r\ntwo\r\nthree\r\n");
    TipDialog* w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ"));
    QCOMPARE(ctl<QLabel>(w, "Label1")->text(), QStringLiteral("初めての人へ"));
    QCOMPARE(shown(w), QStringLiteral("one"));
    ctl<QPushButton>(w, "cmdNextTip")->click();
    QCOMPARE(shown(w), QStringLiteral("two"));
    ctl<QPushButton>(w, "cmdNextTip")->click();
    QCOMPARE(shown(w), QStringLiteral("three"));
    QVERIFY(env->fakes.messageBox->shown.isEmpty());

    // After the last tip, next asks first; Yes here brings back the first tip.
    env->fakes.messageBox->expect(Again, MsgAnswer::Yes);
    ctl<QPushButton>(w, "cmdNextTip")->click();
    const ShownBox box = env->fakes.messageBox->shown.value(0);
    QCOMPARE(box.title, QStringLiteral("Kazuna"));
    QCOMPARE(box.text, Again);
    QCOMPARE(box.icon, MsgIcon::Question);
    QCOMPARE(box.buttons, MsgButtons::YesNo);
    QCOMPARE(shown(w), QStringLiteral("one"));
    ctl<QPushButton>(w, "cmdNextTip")->click();
    QCOMPARE(shown(w), QStringLiteral("two"));

    // Closing unloads: the next opening reads the file again from its first tip.
    ctl<QPushButton>(w, "cmdOK")->click();
    QTRY_VERIFY(!program->windows().isLoaded(QStringLiteral("frmTip")));
    // Rewritten after unloading; the reopened dialog shows the new first tip, so the file is read
    // on each opening.
    writeTips("changed\r\n");
    QCOMPARE(shown(open()), QStringLiteral("changed"));
}

void TstTip::noKeepsTheLastTipAndNextShowsTheSecond() {
    // The last line has no line break and is still a tip.
    writeTips("one\r\ntwo\r\nthree");
    TipDialog* w = open();
    ctl<QPushButton>(w, "cmdNextTip")->click();
    ctl<QPushButton>(w, "cmdNextTip")->click();
    env->fakes.messageBox->expect(Again, MsgAnswer::No);
    ctl<QPushButton>(w, "cmdNextTip")->click();
    // No keeps the third tip shown, yet the following click goes on to the second.
    QCOMPARE(shown(w), QStringLiteral("three"));
    ctl<QPushButton>(w, "cmdNextTip")->click();
    QCOMPARE(shown(w), QStringLiteral("two"));
}

void TstTip::emptyLineIsAnEmptyTip() {
    // The blank middle line is a tip of its own and is not skipped.
    writeTips("one\r\n\r\nthree\r\n");
    TipDialog* w = open();
    ctl<QPushButton>(w, "cmdNextTip")->click();
    QCOMPARE(shown(w), QString());
    ctl<QPushButton>(w, "cmdNextTip")->click();
    QCOMPARE(shown(w), QStringLiteral("three"));
}

void TstTip::missingFileShowsTheMessage_data() {
    QTest::addColumn<bool>("inInstallationFolder");
    QTest::newRow("nowhere") << false;
    QTest::newRow("only in the installation folder") << true;
}

void TstTip::missingFileShowsTheMessage() {
    QFETCH(bool, inInstallationFolder);
    // A tip file in the installation folder is not used; the missing-file text is still expected.
    if (inInstallationFolder)
        env->writeFile(QStringLiteral("tipofday.txt"), "one\r\n");
    TipDialog* w = open();
    QCOMPARE(shown(w), Missing);
    // No tips: the button has nothing to show and nothing to go back to.
    ctl<QPushButton>(w, "cmdNextTip")->click();
    QCOMPARE(shown(w), Missing);
    QVERIFY(env->fakes.messageBox->shown.isEmpty());
}

void TstTip::readsShiftJis() {
    // The case is skipped, not failed, where Qt has no Shift_JIS converter.
    if (!canDecodeShiftJis())
        QSKIP("this Qt has no Shift_JIS converter");
    writeTips(QByteArray::fromHex("838d83678255") + "\r\n" + QByteArray::fromHex("dcddcedfb2ddc4"));
    TipDialog* w = open();
    QCOMPARE(shown(w), QStringLiteral("ロト６"));
    ctl<QPushButton>(w, "cmdNextTip")->click();
    QCOMPARE(shown(w), QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ"));
}

void TstTip::startupChoiceIsRemembered() {
    writeTips("one\r\n");
    startUp();
    QVERIFY(!program->windows().isLoaded(QStringLiteral("frmTip"))); // unticked at first

    TipDialog* w = open();
    QVERIFY(!ctl<QCheckBox>(w, "chkLoadTipsAtStartup")->isChecked());
    QCOMPARE(ctl<QCheckBox>(w, "chkLoadTipsAtStartup")->text(),
             QStringLiteral("起動時にﾜﾝﾎﾟｲﾝﾄを表示する(&S)"));
    // Ticking stores 1 in CheckList at once, while the dialog is still open.
    ctl<QCheckBox>(w, "chkLoadTipsAtStartup")->click();
    QCOMPARE(env->settings().read(SettingsStore::CheckList, QStringLiteral("LoadTipsAtStartup")),
             QStringLiteral("1"));

    // A new run over the same settings: startUp now shows the dialog, with the box ticked.
    startRun();
    startUp();
    w = program->windows().loaded<TipDialog>();
    QVERIFY(w && w->isVisible());
    QVERIFY(ctl<QCheckBox>(w, "chkLoadTipsAtStartup")->isChecked());
    QCOMPARE(shown(w), QStringLiteral("one"));
    ctl<QCheckBox>(w, "chkLoadTipsAtStartup")->click();
    // Unticking stores 0 at once.
    QCOMPARE(env->settings().read(SettingsStore::CheckList, QStringLiteral("LoadTipsAtStartup")),
             QStringLiteral("0"));
}

// QTEST_MAIN creates a QApplication, which the dialog's widgets need.
QTEST_MAIN(TstTip)
#include "tst_tip.moc"
