#include "optionsdialog.h"
#include "testenv.h"
#include "webdefaults.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {
const QString IE = QStringLiteral("c:\\program files\\internet explorer\\iexplore.exe");
const QString Refused =
    QStringLiteral("ブラウザーには「Netscape」か「Internet Explore」のみ設定可能です。");
const QString Absent = QStringLiteral("<absent>");
} // namespace

class TstOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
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
        OptionsDialog* w = env->windows().get<OptionsDialog>();
        w->show();
        return w;
    }
    QString stored(const QString& key) {
        return env->settings().read(SettingsStore::Settings, key, Absent);
    }
    bool locked(OptionsDialog* w) {
        const QColor light = w->palette().color(QPalette::Midlight);
        return w->Text2->isReadOnly() && w->Text3->isReadOnly() && !w->ComRst->isEnabled() &&
               w->Text2->palette().color(QPalette::Base) == light &&
               w->Text3->palette().color(QPalette::Base) == light;
    }
    std::unique_ptr<TestEnv> env;
};

void TstOptions::freshInstallationShowsDefaultsAndOkStoresAllFour() {
    OptionsDialog* w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("【Kazuna】 - ｵﾌﾟｼｮﾝ"));
    QCOMPARE(w->SSTab1->count(), 1);
    QCOMPARE(w->SSTab1->tabText(0), QStringLiteral("Webﾍﾟｰｼﾞ"));
    QCOMPARE(w->Text1->text(), IE);
    QCOMPARE(w->Text2->text(), WebSettings::DefaultHomePage);
    QCOMPARE(w->Text3->text(), WebSettings::DefaultOfficialSite);
    QVERIFY(locked(w));

    w->ComOK->click();
    QCOMPARE(stored(QStringLiteral("StandardBrowExe")), QString());
    QCOMPARE(stored(QStringLiteral("StandardBrowDir")), IE);
    QCOMPARE(stored(QStringLiteral("URLMyHomePage")), WebSettings::DefaultHomePage);
    QCOMPARE(stored(QStringLiteral("URLMizuhoBank")), WebSettings::DefaultOfficialSite);
    QVERIFY(!w->isVisible());
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSetOptions")));
}

void TstOptions::storedValuesAreShown() {
    env->settings().save(SettingsStore::Settings, QStringLiteral("StandardBrowDir"),
                         QStringLiteral("/usr/bin/firefox"));
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMyHomePage"),
                         QStringLiteral("http://h.example.org/"));
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMizuhoBank"), QString());
    OptionsDialog* w = open();
    QCOMPARE(w->Text1->text(), QStringLiteral("/usr/bin/firefox"));
    QCOMPARE(w->Text2->text(), QStringLiteral("http://h.example.org/"));
    QCOMPARE(w->Text3->text(), QString()); // stored empty is not absent
    w->ComCancel->click();
}

void TstOptions::browse_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("netscape, upper case") << "C:\\Tools\\NETSCAPE.EXE"
                                          << "c:\\tools\\netscape.exe" << false << "netscape.exe";
    QTest::newRow("iexplore, slashes") << "/opt/Web/IExplore.exe"
                                       << "/opt/web/iexplore.exe" << false << "iexplore.exe";
    QTest::newRow("firefox") << "C:\\Tools\\firefox.exe" << IE << true << "firefox.exe";
    QTest::newRow("name only inside a folder")
        << "C:\\iexplore.exe\\b.exe" << IE << true << "b.exe";
    QTest::newRow("cancelled") << "" << IE << false << "";
}

void TstOptions::browse() {
    QFETCH(QString, chosen);
    QFETCH(QString, text1);
    QFETCH(bool, refused);
    QFETCH(QString, fileName);
    OptionsDialog* w = open();
    env->fakes.dialogs->fileAnswer = chosen;
    if (refused)
        env->fakes.messageBox->expect(Refused);
    w->ComWeb->click();

    QCOMPARE(env->fakes.dialogs->fileCalls.size(), 1);
    QCOMPARE(env->fakes.dialogs->fileCalls[0].startPath, IE);
    QCOMPARE(env->fakes.dialogs->fileCalls[0].filter,
             QStringLiteral("EXE File(*.exe);;ALL File(*.*)"));
    QCOMPARE(w->Text1->text(), text1);
    if (refused) {
        const ShownBox box = env->fakes.messageBox->shown.value(0);
        QCOMPARE(box.title, QStringLiteral("Kazuna"));
        QCOMPARE(box.text, Refused);
        QCOMPARE(box.icon, MsgIcon::Critical);
    }
    w->ComOK->click();
    QCOMPARE(stored(QStringLiteral("StandardBrowDir")), text1);
    QCOMPARE(stored(QStringLiteral("StandardBrowExe")), fileName);
}

void TstOptions::chosenNameOutlivesTheWindow() {
    OptionsDialog* w = open();
    env->fakes.dialogs->fileAnswer = QStringLiteral("D:\\Net\\netscape.exe");
    w->ComWeb->click();
    QCOMPARE(w->Text1->text(), QStringLiteral("d:\\net\\netscape.exe"));
    w->ComCancel->click();
    QTRY_VERIFY(!env->windows().isLoaded(QStringLiteral("frmSetOptions")));
    QCOMPARE(stored(QStringLiteral("StandardBrowDir")), Absent);

    // Reopened: the path was discarded with the window, the chosen name was not.
    w = open();
    QCOMPARE(w->Text1->text(), IE);
    w->ComOK->click();
    QCOMPARE(stored(QStringLiteral("StandardBrowExe")), QStringLiteral("netscape.exe"));
    QCOMPARE(stored(QStringLiteral("StandardBrowDir")), IE);

    // Only within one run of the program.
    env->restart();
    open()->ComOK->click();
    QCOMPARE(stored(QStringLiteral("StandardBrowExe")), QString());
}

void TstOptions::unlockRestoreAndLock() {
    OptionsDialog* w = open();
    w->Command3->click();
    QVERIFY(!w->Text2->isReadOnly());
    QVERIFY(!w->Text3->isReadOnly());
    QVERIFY(w->ComRst->isEnabled());
    QCOMPARE(w->Text2->palette().color(QPalette::Base), w->palette().color(QPalette::Base));
    w->Text2->setText(QStringLiteral("http://mine.example.net/"));
    w->Text3->setText(QStringLiteral("any text, not checked"));

    w->ComRst->click();
    QCOMPARE(w->Text2->text(), WebSettings::DefaultHomePage);
    QCOMPARE(w->Text3->text(), WebSettings::DefaultOfficialSite);
    QVERIFY(locked(w));

    // Typed addresses are stored as they are.
    w->Command3->click();
    QTest::keyClicks(w->Text3, QStringLiteral("x"));
    w->ComOK->click();
    QCOMPARE(stored(QStringLiteral("URLMizuhoBank")), WebSettings::DefaultOfficialSite + u'x');
}

void TstOptions::cancelSavesNothing() {
    OptionsDialog* w = open();
    w->Text1->setText(QStringLiteral("/usr/bin/b"));
    w->Command3->click();
    w->Text2->setText(QStringLiteral("http://other.example.net/"));
    w->ComCancel->click();
    QVERIFY(!w->isVisible());
    for (const char* key : {"StandardBrowExe", "StandardBrowDir", "URLMyHomePage", "URLMizuhoBank"})
        QCOMPARE(stored(QString::fromLatin1(key)), Absent);
}

void TstOptions::unwritableStoreIsReported() {
    // A folder where the settings file should be: nothing can be written.
    SettingsStore blocked(env->dir());
    Windows windows(env->fakes.services(), blocked, Windows::Config{env->dir()});
    OptionsDialog* w = windows.get<OptionsDialog>();
    w->show();
    env->fakes.messageBox->expect(QStringLiteral("設定を保存できませんでした。"));
    w->ComOK->click();
    QVERIFY(w->isVisible()); // stays open, nothing typed is lost
    QCOMPARE(env->fakes.messageBox->shown.value(0).icon, MsgIcon::Critical);
}

QTEST_MAIN(TstOptions)
#include "tst_options.moc"
