/*
 * Drives the options window through its widgets, found by object name, and checks what it shows
 * and what it writes to the settings store. Each test gets a fresh TestEnv from init. Its fake
 * file dialog supplies the path a test wants chosen, and its fake message box records every box
 * shown; a box a test expects is queued with expect before the click that raises it. cleanup
 * checks the boxes only when the test passed, then drops the environment, so no stored value
 * crosses tests. The helpers open, stored and locked wrap three common steps: showing the dialog,
 * reading a Settings key, and checking the locked state of the two address fields.
 */
#include "core/settings/webdefaults.h"
#include "findcontrol.h"
#include "gui/settings/optionsdialog.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {
// Empty away from Windows: the desktop's default browser.
const QString IE = WebSettings::DefaultBrowser;
// Builds the exact text of the box shown when a chosen path is refused, with the path inserted at
// %1; browse queues it before clicking so the fake can match it.
QString refused(const QString& path) {
    return QStringLiteral("「%1」は実行できるファイルではありません。\n"
                          "ブラウザーのプログラムを選んでください。")
        .arg(path);
}

// A file in `dir`, made executable or not.
QString makeFile(const QTemporaryDir& dir, const QString& name, bool executable) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The content is the same in both cases; only the owner's execute bit, added below, tells the
    // executable file from the other.
    f.write("#!/bin/sh\n");
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}
// Sentinel default for reads, unlike any real value, so that a key stored as an empty string and a
// key never written can be told apart.
const QString Absent = QStringLiteral("<absent>");
} // namespace

class TstOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new environment per test function, and per data row of browse, so stored settings and
    // queued boxes never leak from one case into the next.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        // The box check runs only on a passing test, so an earlier failure is reported on its own.
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void freshInstallationShowsDefaultsAndOkStoresAllFour();
    void storedValuesAreShown();
    void browse_data();
    void browse();
    void chosenNameOutlivesTheWindow();
    void unlockRestoreAndLock();
    void cancelSavesNothing();
    void unwritableStoreIsReported();

private:
    OptionsDialog* open() {
        // The dialog comes from the environment's window registry, which the tests later ask
        // whether frmSetOptions is still loaded.
        OptionsDialog* w = env->windows().get<OptionsDialog>();
        w->show();
        return w;
    }
    QString stored(const QString& key) {
        // Returns Absent when the key was never written in the Settings section.
        return env->settings().read(SettingsStore::Settings, key, Absent);
    }
    // Locked means both address fields are read-only, the restore button is disabled, and both
    // fields are painted with the window's Midlight colour in place of their base;
    // unlockRestoreAndLock checks the opposite after Command3.
    bool locked(OptionsDialog* w) {
        const QColor light = w->palette().color(QPalette::Midlight);
        return ctl<QLineEdit>(w, "Text2")->isReadOnly() &&
               ctl<QLineEdit>(w, "Text3")->isReadOnly() &&
               !ctl<QPushButton>(w, "ComRst")->isEnabled() &&
               ctl<QLineEdit>(w, "Text2")->palette().color(QPalette::Base) == light &&
               ctl<QLineEdit>(w, "Text3")->palette().color(QPalette::Base) == light;
    }
    std::unique_ptr<TestEnv> env;
};

void TstOptions::freshInstallationShowsDefaultsAndOkStoresAllFour() {
    OptionsDialog* w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("【Kazuna】 - ｵﾌﾟｼｮﾝ"));
    QCOMPARE(ctl<QTabWidget>(w, "SSTab1")->count(), 1);
    QCOMPARE(ctl<QTabWidget>(w, "SSTab1")->tabText(0), QStringLiteral("Webﾍﾟｰｼﾞ"));
    // No browser means the desktop's default, and the empty field says so; there is no made-up
    // home page, and the operator's site is its Loto 6 page.
    QCOMPARE(ctl<QLineEdit>(w, "Text1")->text(), IE);
    // The hint follows IE: where IE is empty the placeholder must name the default browser, and
    // where IE is not empty it must not.
    QVERIFY(
        IE.isEmpty() ==
        ctl<QLineEdit>(w, "Text1")->placeholderText().contains(QStringLiteral("既定のブラウザー")));
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), QString());
    QCOMPARE(ctl<QLineEdit>(w, "Text3")->text(),
             QStringLiteral("https://www.takarakuji-official.jp/ec/loto6/"));
    QVERIFY(locked(w));
    // Each widget's object name is printed on failure, to say which one lacks an accessible name.
    for (QWidget* unlabelled : {static_cast<QWidget*>(ctl<QLineEdit>(w, "Text1")),
                                static_cast<QWidget*>(ctl<QLineEdit>(w, "Text2")),
                                static_cast<QWidget*>(ctl<QLineEdit>(w, "Text3")),
                                static_cast<QWidget*>(ctl<QPushButton>(w, "ComWeb"))})
        QVERIFY2(!unlabelled->accessibleName().isEmpty(), qPrintable(unlabelled->objectName()));

    ctl<QPushButton>(w, "ComOK")->click();
    // No program was chosen, so the program name is stored as empty rather than left absent.
    QCOMPARE(stored(QStringLiteral("StandardBrowExe")), QString());
    QCOMPARE(stored(QStringLiteral("StandardBrowDir")), IE);
    QCOMPARE(stored(QStringLiteral("URLMyHomePage")), WebSettings::DefaultHomePage);
    QCOMPARE(stored(QStringLiteral("URLMizuhoBank")), WebSettings::DefaultOfficialSite);
    // The results address was not changed: the default is not written down, so that a
    // corrected default reaches this player.
    QCOMPARE(stored(QStringLiteral("URLResultsCsv")), Absent);
    QVERIFY(!w->isVisible());
    // Unloading happens after the click returns, so the check polls with QTRY_VERIFY instead of
    // testing once.
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSetOptions")));
}

void TstOptions::storedValuesAreShown() {
    env->settings().save(SettingsStore::Settings, QStringLiteral("StandardBrowDir"),
                         QStringLiteral("/usr/bin/firefox"));
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMyHomePage"),
                         QStringLiteral("http://h.example.org/"));
    // An empty official-site address is stored on purpose, to show it is displayed in place of the
    // default.
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMizuhoBank"), QString());
    OptionsDialog* w = open();
    QCOMPARE(ctl<QLineEdit>(w, "Text1")->text(), QStringLiteral("/usr/bin/firefox"));
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), QStringLiteral("http://h.example.org/"));
    QCOMPARE(ctl<QLineEdit>(w, "Text3")->text(), QString()); // stored empty is not absent
    ctl<QPushButton>(w, "ComCancel")->click();
}

void TstOptions::browse_data() {
    QTest::addColumn<QString>("name"); // made in a temporary folder; empty: cancelled
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("accepted");
    // Any program is a browser; the case of its path is kept.
    QTest::newRow("any program, mixed case") << "MyBrowser" << true << true;
    QTest::newRow("blanks in the path") << "web browser" << true << true;
    QTest::newRow("not executable") << "notes.txt" << false << false;
    // "." makes browse answer with the temporary folder itself instead of a file, so the chosen
    // path exists but is a directory.
    QTest::newRow("a folder") << "." << true << false;
    // An empty name makes the fake dialog return an empty path, as a cancelled choice; no box is
    // expected then.
    QTest::newRow("cancelled") << "" << false << false;
}

void TstOptions::browse() {
    QFETCH(QString, name);
    QFETCH(bool, executable);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    // For the row "not executable", chosen is <tmp>/notes.txt without the execute bit and accepted
    // is false, so refusal below is true.
    const QString chosen = name.isEmpty()               ? QString()
                           : name == QLatin1String(".") ? dir.path()
                                                        : makeFile(dir, name, executable);
    OptionsDialog* w = open();
    env->fakes.dialogs->fileAnswer = chosen;
    // A cancel is not a refusal: with an empty path no box is queued, and the field keeps IE.
    const bool refusal = !chosen.isEmpty() && !accepted;
    if (refusal)
        env->fakes.messageBox->expect(refused(chosen));
    ctl<QPushButton>(w, "ComWeb")->click();

    QCOMPARE(env->fakes.dialogs->fileCalls.size(), 1);
    // The picker starts from IE, the current browser value, and its filter offers every file.
    QCOMPARE(env->fakes.dialogs->fileCalls[0].startPath, IE);
    QCOMPARE(env->fakes.dialogs->fileCalls[0].filter, QStringLiteral("すべてのファイル (*)"));
    QCOMPARE(ctl<QLineEdit>(w, "Text1")->text(), accepted ? chosen : IE);
    if (refusal) {
        const ShownBox box = env->fakes.messageBox->shown.value(0);
        QCOMPARE(box.title, QStringLiteral("Kazuna"));
        QCOMPARE(box.icon, MsgIcon::Critical);
    }
    ctl<QPushButton>(w, "ComOK")->click();
    QCOMPARE(stored(QStringLiteral("StandardBrowDir")), accepted ? chosen : IE);
    // The program name is the bare row name while the folder key gets the full path: for "web
    // browser" the Exe key holds "web browser" and the Dir key holds <tmp>/web browser.
    QCOMPARE(stored(QStringLiteral("StandardBrowExe")), accepted ? name : QString());
}

void TstOptions::chosenNameOutlivesTheWindow() {
    QTemporaryDir dir;
    const QString browser = makeFile(dir, QStringLiteral("NetBrowser"), true);
    OptionsDialog* w = open();
    env->fakes.dialogs->fileAnswer = browser;
    ctl<QPushButton>(w, "ComWeb")->click();
    QCOMPARE(ctl<QLineEdit>(w, "Text1")->text(), browser);
    ctl<QPushButton>(w, "ComCancel")->click();
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSetOptions")));
    // Cancel stored nothing, so the folder key is still absent.
    QCOMPARE(stored(QStringLiteral("StandardBrowDir")), Absent);

    // Reopened: the path was discarded with the window, the chosen name was not.
    w = open();
    QCOMPARE(ctl<QLineEdit>(w, "Text1")->text(), IE);
    ctl<QPushButton>(w, "ComOK")->click();
    // The name picked in the cancelled window is still written by this OK, although Text1 shows IE
    // again.
    QCOMPARE(stored(QStringLiteral("StandardBrowExe")), QStringLiteral("NetBrowser"));
    QCOMPARE(stored(QStringLiteral("StandardBrowDir")), IE);

    // Only within one run of the program.
    env->restart();
    // After restart the name is gone, so OK writes an empty program name.
    ctl<QPushButton>(open(), "ComOK")->click();
    QCOMPARE(stored(QStringLiteral("StandardBrowExe")), QString());
}

void TstOptions::unlockRestoreAndLock() {
    OptionsDialog* w = open();
    // Command3 unlocks both address fields, enables restore, and gives them the window's normal
    // base colour again.
    ctl<QPushButton>(w, "Command3")->click();
    QVERIFY(!ctl<QLineEdit>(w, "Text2")->isReadOnly());
    QVERIFY(!ctl<QLineEdit>(w, "Text3")->isReadOnly());
    QVERIFY(ctl<QPushButton>(w, "ComRst")->isEnabled());
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->palette().color(QPalette::Base),
             w->palette().color(QPalette::Base));
    ctl<QLineEdit>(w, "Text2")->setText(QStringLiteral("http://mine.example.net/"));
    ctl<QLineEdit>(w, "Text3")->setText(QStringLiteral("any text, not checked"));

    // Restore puts both defaults back and locks the fields again.
    ctl<QPushButton>(w, "ComRst")->click();
    QCOMPARE(ctl<QLineEdit>(w, "Text2")->text(), WebSettings::DefaultHomePage);
    QCOMPARE(ctl<QLineEdit>(w, "Text3")->text(), WebSettings::DefaultOfficialSite);
    QVERIFY(locked(w));

    // Typed addresses are stored as they are.
    ctl<QPushButton>(w, "Command3")->click();
    QTest::keyClicks(ctl<QLineEdit>(w, "Text3"), QStringLiteral("x"));
    ctl<QPushButton>(w, "ComOK")->click();
    // The typed x is expected at the end of the default address, and it is stored with no check of
    // the address.
    QCOMPARE(stored(QStringLiteral("URLMizuhoBank")), WebSettings::DefaultOfficialSite + u'x');
}

void TstOptions::cancelSavesNothing() {
    OptionsDialog* w = open();
    ctl<QLineEdit>(w, "Text1")->setText(QStringLiteral("/usr/bin/b"));
    ctl<QPushButton>(w, "Command3")->click();
    ctl<QLineEdit>(w, "Text2")->setText(QStringLiteral("http://other.example.net/"));
    ctl<QPushButton>(w, "ComCancel")->click();
    QVERIFY(!w->isVisible());
    // None of the four keys written by OK is written after Cancel, including the ones edited
    // above.
    for (const char* key : {"StandardBrowExe", "StandardBrowDir", "URLMyHomePage", "URLMizuhoBank"})
        QCOMPARE(stored(QString::fromLatin1(key)), Absent);
}

void TstOptions::unwritableStoreIsReported() {
    // A folder where the settings file should be: nothing can be written.
    SettingsStore blocked(env->dir());
    // A second context is built on the blocked store but with env's fakes, so its boxes are still
    // recorded and checked by env's message box.
    ProgramContext program(env->fakes.services(), blocked, ProgramContext::Config{env->dir()});
    OptionsDialog* w = program.windows().get<OptionsDialog>();
    w->show();
    // Queued before OK, since the save failure raises this box during the click.
    env->fakes.messageBox->expect(QStringLiteral("設定を保存できませんでした。"));
    ctl<QPushButton>(w, "ComOK")->click();
    QVERIFY(w->isVisible()); // stays open, nothing typed is lost
    QCOMPARE(env->fakes.messageBox->shown.value(0).icon, MsgIcon::Critical);
}

// QTEST_MAIN creates a QApplication, which the dialog's widgets need.
QTEST_MAIN(TstOptions)
#include "tst_options.moc"
