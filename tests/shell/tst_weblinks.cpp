#include "mainwindow.h"
#include "optionsdialog.h"
#include "testenv.h"
#include "webaddress.h"
#include "webdefaults.h"
#include "weblinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {
const QString Browser = QStringLiteral("C:\\Browser\\b.exe");
const QString Warning = QStringLiteral("標準で使用するブラウザーを設定します。");
const QString HelpDefault = WebSettings::DefaultHomePage + "dedi6_Help/dedi6_HelpQA.html";

void run(WebLinks& links, const QString& command) {
    if (command == QLatin1String("Yoruka"))
        links.Yoruka_Click();
    else if (command == QLatin1String("dkb"))
        links.dkb_Click();
    else if (command == QLatin1String("OnHelp"))
        links.OnHelp_Click();
    else
        links.download_Click();
}
} // namespace

class TstWebLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void archiveName_data();
    void archiveName();
    void homePageJoin_data();
    void homePageJoin();
    void pages_data();
    void pages();
    void download_data();
    void download();
    void noBrowserOpensTheOptions_data();
    void noBrowserOpensTheOptions();
    void addressIsOneLiteralArgument_data();
    void addressIsOneLiteralArgument();
    void realBrowserGetsTheAddressUntouched();

private:
    void setBrowser(const QString& path) {
        env->settings().save(SettingsStore::Settings, QStringLiteral("StandardBrowDir"), path);
    }
    QString stored(const QString& key) {
        return env->settings().read(SettingsStore::Settings, key, QStringLiteral("<absent>"));
    }
    std::unique_ptr<TestEnv> env;
};

void TstWebLinks::archiveName_data() {
    QTest::addColumn<QDate>("latest");
    QTest::addColumn<QString>("name");
    QTest::newRow("2002-08-22") << QDate(2002, 8, 22) << "Data_020822.lzh";
    QTest::newRow("first draw") << QDate(2000, 10, 5) << "Data_001005.lzh";
    QTest::newRow("two-digit month and day") << QDate(2010, 12, 30) << "Data_101230.lzh";
    QTest::newRow("invalid") << QDate() << "";
}

void TstWebLinks::archiveName() {
    QFETCH(QDate, latest);
    QFETCH(QString, name);
    QCOMPARE(dataArchiveName(latest), name);
}

void TstWebLinks::homePageJoin_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("address");
    QTest::newRow("ends with /") << "http://h.example.org/k/"
                                 << "http://h.example.org/k/dedi6data/Data_020815.lzh";
    QTest::newRow("typed without /") << "http://h.example.org/k"
                                     << "http://h.example.org/k/dedi6data/Data_020815.lzh";
}

void TstWebLinks::homePageJoin() {
    QFETCH(QString, home);
    QFETCH(QString, address);
    QCOMPARE(dataArchiveAddress(home, QDate(2002, 8, 15)), address);
    // The built-in home page is a folder, so the help page and the archives go below it.
    QVERIFY(WebSettings::DefaultHomePage.endsWith(u'/'));
    QCOMPARE(defaultHelpAddress(), HelpDefault);
}

void TstWebLinks::pages_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("storedBefore");
    QTest::addColumn<QString>("address");
    QTest::newRow("dkb, empty") << "dkb"
                                << "URLMizuhoBank"
                                << "" << WebSettings::DefaultOfficialSite;
    QTest::newRow("Yoruka, empty") << "Yoruka"
                                   << "URLMyHomePage"
                                   << "" << WebSettings::DefaultHomePage;
    QTest::newRow("OnHelp, empty") << "OnHelp"
                                   << "URLHelp"
                                   << "" << HelpDefault;
    QTest::newRow("dkb, set") << "dkb"
                              << "URLMizuhoBank"
                              << "http://site.example.net/"
                              << "http://site.example.net/";
    QTest::newRow("OnHelp, set") << "OnHelp"
                                 << "URLHelp"
                                 << "http://help.example.net/q"
                                 << "http://help.example.net/q";
}

void TstWebLinks::pages() {
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QString, storedBefore);
    QFETCH(QString, address);
    setBrowser(Browser);
    if (!storedBefore.isEmpty())
        env->settings().save(SettingsStore::Settings, key, storedBefore);
    WebLinks links(env->windows(), nullptr);
    run(links, command);
    QCOMPARE(stored(key), address);
    QCOMPARE(env->fakes.launcher->calls.size(), 1);
    QCOMPARE(env->fakes.launcher->calls[0].program, Browser);
    QCOMPARE(env->fakes.launcher->calls[0].arguments, QStringList{address});

    // A browser that does not start is not reported.
    env->fakes.launcher->succeed = false;
    run(links, command);
    QCOMPARE(env->fakes.launcher->calls.size(), 2);
}

void TstWebLinks::download_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("archive");
    QTest::newRow("Thursday 2002-08-22") << QDate(2002, 8, 22) << "Data_020815.lzh";
    QTest::newRow("Friday 2002-08-23") << QDate(2002, 8, 23) << "Data_020822.lzh";
    QTest::newRow("Wednesday 2002-01-09") << QDate(2002, 1, 9) << "Data_011227.lzh";
}

void TstWebLinks::download() {
    QFETCH(QDate, today);
    QFETCH(QString, archive);
    env->fakes.clock->date = today;
    setBrowser(Browser);
    WebLinks links(env->windows(), env->windows().main());
    links.download_Click();
    QCOMPARE(stored(QStringLiteral("URLMyHomePage")), WebSettings::DefaultHomePage);
    QCOMPARE(env->fakes.launcher->calls.size(), 1);
    QCOMPARE(env->fakes.launcher->calls[0].arguments,
             QStringList{WebSettings::DefaultHomePage + "dedi6data/" + archive});

    // The home page setting is the base.
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMyHomePage"),
                         QStringLiteral("http://h.example.org/k/"));
    links.download_Click();
    QCOMPARE(env->fakes.launcher->calls[1].arguments,
             QStringList{"http://h.example.org/k/dedi6data/" + archive});
}

void TstWebLinks::noBrowserOpensTheOptions_data() {
    QTest::addColumn<QString>("command");
    for (const char* c : {"Yoruka", "dkb", "OnHelp", "download"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TstWebLinks::noBrowserOpensTheOptions() {
    QFETCH(QString, command);
    MainWindow* main = env->windows().main();
    WebLinks links(env->windows(), main);
    env->fakes.messageBox->expect(Warning);
    run(links, command);
    const ShownBox box = env->fakes.messageBox->shown.value(0);
    QCOMPARE(box.title, QStringLiteral("設定"));
    QCOMPARE(box.text, Warning);
    QCOMPARE(box.icon, MsgIcon::Warning);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    OptionsDialog* options = env->windows().loaded<OptionsDialog>();
    QVERIFY(options && options->isVisible());
    QVERIFY(env->fakes.launcher->calls.isEmpty());

    // Once a browser is chosen, the same command opens its page.
    options->Text1->setText(QStringLiteral("/usr/bin/b"));
    options->ComOK->click();
    run(links, command);
    QCOMPARE(env->fakes.launcher->calls.size(), 1);
    QCOMPARE(env->fakes.launcher->calls[0].program, QStringLiteral("/usr/bin/b"));
}

void TstWebLinks::addressIsOneLiteralArgument_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("semicolon") << "http://x.example.org/;touch pwned";
    QTest::newRow("command substitution") << "http://x.example.org/$(touch pwned)";
    QTest::newRow("blanks, quotes and back quotes") << "http://x.example.org/a b \"c\" `id` & d";
}

void TstWebLinks::addressIsOneLiteralArgument() {
    QFETCH(QString, address);
    setBrowser(Browser);
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMizuhoBank"), address);
    WebLinks links(env->windows(), nullptr);
    links.dkb_Click();
    QCOMPARE(env->fakes.launcher->calls.size(), 1);
    QCOMPARE(env->fakes.launcher->calls[0].program, Browser);
    QCOMPARE(env->fakes.launcher->calls[0].arguments, QStringList{address});
}

void TstWebLinks::realBrowserGetsTheAddressUntouched() {
#ifndef Q_OS_UNIX
    QSKIP("uses a shell script as the browser");
#else
    // A stand-in browser that writes down how many arguments it got and the first one.
    QTemporaryDir dir;
    const QString script = QDir(dir.path()).filePath(QStringLiteral("browser"));
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out"));
    const QString marker = QDir(dir.path()).filePath(QStringLiteral("pwned"));
    {
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" " +
                QFile::encodeName(out) + "\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    const QString address = "http://x.example.org/;touch " + marker + ";$(touch " + marker + ")";
    Services services = env->fakes.services();
    services.launcher = Services::real().launcher;
    Windows windows(services, env->settings(), Windows::Config{env->dir()});
    setBrowser(script);
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMizuhoBank"), address);
    WebLinks links(windows, nullptr);
    links.dkb_Click();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out), 10000);
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(result.readAll()), "1\n" + address);
    QVERIFY(!QFileInfo::exists(marker));
#endif
}

QTEST_MAIN(TstWebLinks)
#include "tst_weblinks.moc"
