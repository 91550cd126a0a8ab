/*
 * Checks how WebLinks opens its three pages: which stored address or fallback each command picks,
 * what it writes back to the settings, and whether the address goes to the chosen browser or to
 * the desktop's opener. Each test builds a fresh TestEnv. Its fake launcher records browser starts
 * in calls and desktop opens in opened, and its fake message box is told beforehand which texts to
 * expect. Tests that need the shipped help page first build a share folder and a ProgramContext
 * that points at it. One test swaps in the real launcher so that a shell script runs as the
 * browser.
 */
#include "core/settings/makercontact.h"
#include "core/settings/webaddress.h"
#include "core/settings/webdefaults.h"
#include "gui/settings/optionsdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/weblinks.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace kazuna;
using namespace kazuna::test;

namespace {
// Chosen-browser path used by most rows; the fake launcher only records it, so it need not exist.
const QString Browser = QStringLiteral("C:\\Browser\\b.exe");
// Fallback address of the dkb command when its setting is empty; it is both the opened address and
// the value that gets stored.
const QString Official = QStringLiteral("https://www.takarakuji-official.jp/ec/loto6/");

// Maps a row's command text to a WebLinks call: "Yoruka" opens the maker page, "dkb" the official
// site, and any other text, such as "OnHelp", the help page.
void run(WebLinks& links, const QString& command) {
    if (command == QLatin1String("Yoruka"))
        links.openMakerPage();
    else if (command == QLatin1String("dkb"))
        links.openOfficialSite();
    else
        links.openHelp();
}
} // namespace

class TstWebLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new TestEnv for every test, so settings, written files and fake records never carry over
    // between tests.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        // The box check runs only after a passing test, so a failed test reports just its own
        // failure.
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void pages_data();
    void pages();
    void noBrowserOpensWithTheDesktop_data();
    void noBrowserOpensWithTheDesktop();
    void failedStartIsReported_data();
    void failedStartIsReported();
    void onlyWebAndFileAddressesOpen_data();
    void onlyWebAndFileAddressesOpen();
    void retiredPlaceholdersCountAsUnset();
    void addressIsOneLiteralArgument_data();
    void addressIsOneLiteralArgument();
    void realBrowserGetsTheAddressUntouched();

private:
    void setBrowser(const QString& path) {
        // An empty path here means no browser is chosen, which sends the address to the desktop's
        // opener.
        env->settings().save(SettingsStore::Settings, QStringLiteral("StandardBrowDir"), path);
    }
    QString stored(const QString& key) {
        // The "<absent>" default tells a key that was never written apart from one stored empty,
        // which the pages rows depend on.
        return env->settings().read(SettingsStore::Settings, key, QStringLiteral("<absent>"));
    }
    // A share folder holding the help page, and a program that knows it.
    std::unique_ptr<ProgramContext> withShippedHelp(QTemporaryDir& share) {
        QDir(share.path()).mkpath(QStringLiteral("help"));
        QFile f(QDir(share.path()).filePath(QStringLiteral("help/index.html")));
        // An empty pointer comes back when the page cannot be written.
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write("<html></html>");
        // The Config gets both the settings folder and the share path, so the help page resolves
        // inside the temporary folder.
        return std::make_unique<ProgramContext>(env->fakes.services(), env->settings(),
                                                ProgramContext::Config{env->dir(), share.path()});
    }
    std::unique_ptr<TestEnv> env;
};

void TstWebLinks::pages_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("storedBefore");
    QTest::addColumn<QString>("address"); // "<help>": the shipped help page
    QTest::addColumn<QString>("storedAfter");
    // An empty dkb setting falls back to the official address and writes it into the setting.
    QTest::newRow("dkb, empty") << "dkb"
                                << "URLMizuhoBank"
                                << "" << Official << Official;
    // No home page of its own: the page about the program stands in, and nothing is stored.
    QTest::newRow("Yoruka, empty") << "Yoruka"
                                   << "URLMyHomePage"
                                   << ""
                                   << "<help>"
                                   << "";
    // The shipped page's address depends on the installation, so it is never stored.
    QTest::newRow("OnHelp, empty") << "OnHelp"
                                   << "URLHelp"
                                   << ""
                                   << "<help>"
                                   << "<absent>";
    // A stored address, whichever the command, is opened as it is and left unchanged in the
    // setting.
    QTest::newRow("dkb, set") << "dkb"
                              << "URLMizuhoBank"
                              << "http://site.example.net/"
                              << "http://site.example.net/"
                              << "http://site.example.net/";
    QTest::newRow("OnHelp, set") << "OnHelp"
                                 << "URLHelp"
                                 << "http://help.example.net/q"
                                 << "http://help.example.net/q"
                                 << "http://help.example.net/q";
    QTest::newRow("Yoruka, set") << "Yoruka"
                                 << "URLMyHomePage"
                                 << "https://mine.example.net/"
                                 << "https://mine.example.net/"
                                 << "https://mine.example.net/";
}

void TstWebLinks::pages() {
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QString, storedBefore);
    QFETCH(QString, address);
    QFETCH(QString, storedAfter);
    QTemporaryDir share;
    std::unique_ptr<ProgramContext> program = withShippedHelp(share);
    // The help address exists only once the temporary share is made, so the placeholder is
    // resolved here as a file URL.
    if (address == QLatin1String("<help>"))
        address = QUrl::fromLocalFile(share.path() + "/help/index.html").toString();
    setBrowser(Browser);
    // An empty storedBefore leaves the key unwritten instead of saving an empty value.
    if (!storedBefore.isEmpty())
        env->settings().save(SettingsStore::Settings, key, storedBefore);
    WebLinks links(*program, nullptr);
    run(links, command);
    QCOMPARE(stored(key), storedAfter);
    // With a browser chosen there is exactly one start, of that browser, with the address as its
    // only argument, and the desktop opener is not used.
    QCOMPARE(env->fakes.launcher->calls.size(), 1);
    QCOMPARE(env->fakes.launcher->calls[0].program, Browser);
    QCOMPARE(env->fakes.launcher->calls[0].arguments, QStringList{address});
    QVERIFY(env->fakes.launcher->opened.isEmpty());
}

void TstWebLinks::noBrowserOpensWithTheDesktop_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("address"); // "<help>": the shipped help page
    QTest::newRow("dkb") << "dkb" << Official;
    QTest::newRow("OnHelp") << "OnHelp"
                            << "<help>";
    QTest::newRow("Yoruka") << "Yoruka"
                            << "<help>";
}

void TstWebLinks::noBrowserOpensWithTheDesktop() {
    QFETCH(QString, command);
    QFETCH(QString, address);
    QTemporaryDir share;
    std::unique_ptr<ProgramContext> program = withShippedHelp(share);
    if (address == QLatin1String("<help>"))
        address = QUrl::fromLocalFile(share.path() + "/help/index.html").toString();
    // URLMyHomePage is saved empty so the Yoruka row reaches the help fallback; no browser setting
    // is written, so every row goes to the desktop.
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMyHomePage"), QString());
    WebLinks links(*program, program->windows().main());
    run(links, command);
    // The desktop's opener gets the address; no program is started and no box comes up.
    QCOMPARE(env->fakes.launcher->opened, QList<QUrl>{QUrl(address)});
    QVERIFY(env->fakes.launcher->calls.isEmpty());
    // Even with the main window as parent, frmSetOptions stays unloaded, so a missing browser is
    // not treated as an error.
    QVERIFY(!program->windows().isLoaded(QStringLiteral("frmSetOptions")));
}

void TstWebLinks::failedStartIsReported_data() {
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("box");
    // A failing chosen browser gives a box naming its path; with no browser, the box names the
    // address and asks for a browser to be chosen.
    QTest::newRow("chosen browser") << "/no/such/browser"
                                    << "ブラウザー「/no/such/browser」を起動できませんでした。\n"
                                       "「標準ﾌﾞﾗｳｻﾞｰの設定」を確かめてください。";
    QTest::newRow("desktop default")
        << ""
        << "「" + Official +
               "」を開けませんでした。\nこのデスクトップには既定のブラウザーがないようです。"
               "「標準ﾌﾞﾗｳｻﾞｰの設定」でブラウザーを選んでください。";
}

void TstWebLinks::failedStartIsReported() {
    QFETCH(QString, browser);
    QFETCH(QString, box);
    setBrowser(browser);
    // Makes every start and desktop open fail, so the official-site call reaches its error box.
    env->fakes.launcher->succeed = false;
    env->fakes.messageBox->expect(box);
    WebLinks links(env->program(), nullptr);
    links.openOfficialSite();
    // value(0) gives a default entry when no box was shown, so a missing box fails the comparison
    // instead of reading past the list.
    QCOMPARE(env->fakes.messageBox->shown.value(0).text, box);
    QCOMPARE(env->fakes.messageBox->shown.value(0).title, QStringLiteral("Kazuna"));
}

void TstWebLinks::onlyWebAndFileAddressesOpen_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    // A blank inside the path is accepted; the address still reaches the browser as one argument.
    QTest::newRow("http") << "http://x.example.org/a b" << true;
    QTest::newRow("https, upper-case scheme") << "HTTPS://x.example.org/" << true;
    QTest::newRow("file") << "file:///usr/share/doc/index.html" << true;
    // Addresses starting with '-', even after leading blanks, are refused, as a program could take
    // them for a command-line option.
    QTest::newRow("leading -") << "--new-window=http://x.example.org/" << false;
    QTest::newRow("- before a scheme") << "-http://x.example.org/" << false;
    QTest::newRow("blank, then -") << " -x" << false;
    QTest::newRow("no scheme") << "www.example.org" << false;
    QTest::newRow("a path") << "/usr/bin/xterm" << false;
    QTest::newRow("other scheme") << "smb://host/share" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    // An http address needs a host, and any control character, such as the newline here, rejects
    // the whole address.
    QTest::newRow("http without host") << "http:///path" << false;
    QTest::newRow("control character") << "http://x.example.org/\n-x" << false;
}

void TstWebLinks::onlyWebAndFileAddressesOpen() {
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QCOMPARE(isOpenableAddress(address), opens);
    // Addresses that open are checked only through the predicate; the refused ones also go through
    // the command below.
    if (opens)
        return;
    // Through the command, with and without a chosen browser: the box names the setting and
    // nothing is started or handed to the desktop.
    for (const QString& browser : {Browser, QString()}) {
        // The fake's shown list is emptied each round so the size check counts only this round's
        // box.
        env->fakes.messageBox->clear();
        setBrowser(browser);
        env->settings().save(SettingsStore::Settings, QStringLiteral("URLMizuhoBank"), address);
        // The box quotes the trimmed address, so the leading blank of the " -x" row does not
        // appear in it.
        const QString box = QStringLiteral("設定「URLMizuhoBank」のアドレス「%1」は開けません。\n"
                                           "http://、https:// または file: で始まるアドレスを"
                                           "「ｵﾌﾟｼｮﾝ」で設定してください。")
                                .arg(address.trimmed());
        env->fakes.messageBox->expect(box);
        WebLinks links(env->program(), nullptr);
        links.openOfficialSite();
        QCOMPARE(env->fakes.messageBox->shown.size(), 1);
        QCOMPARE(env->fakes.messageBox->shown[0].text, box);
        QVERIFY(env->fakes.launcher->calls.isEmpty());
        QVERIFY(env->fakes.launcher->opened.isEmpty());
    }
}

void TstWebLinks::retiredPlaceholdersCountAsUnset() {
    // Earlier versions stored made-up addresses; they neither open nor print.
    QTemporaryDir share;
    std::unique_ptr<ProgramContext> program = withShippedHelp(share);
    // Both keys hold the same retired placeholder address, which must count as if nothing were
    // stored.
    for (const char* key : {"URLMyHomePage", "URLHelp"})
        env->settings().save(SettingsStore::Settings, QString::fromLatin1(key),
                             QStringLiteral("https://www.example.com/kazuna/dedi6_Help/x.html"));
    WebLinks links(*program, nullptr);
    links.openHelp();
    links.openMakerPage();
    const QUrl help = QUrl::fromLocalFile(share.path() + "/help/index.html");
    // With no browser chosen both calls hand the shipped help page to the desktop, once each.
    QCOMPARE(env->fakes.launcher->opened, (QList<QUrl>{help, help}));
    // The contact lines, indented by the given prefix, then hold only the program name and
    // version, with no home page line.
    QCOMPARE(makerContact(env->settings()).lines("  "),
             QStringList{"  " + programNameAndVersion()});
}

void TstWebLinks::addressIsOneLiteralArgument_data() {
    QTest::addColumn<QString>("address");
    // Shell metacharacters must reach the browser as plain text inside a single argument, neither
    // split nor expanded.
    QTest::newRow("semicolon") << "http://x.example.org/;touch pwned";
    QTest::newRow("command substitution") << "http://x.example.org/$(touch pwned)";
    QTest::newRow("blanks, quotes and back quotes") << "http://x.example.org/a b \"c\" `id` & d";
}

void TstWebLinks::addressIsOneLiteralArgument() {
    QFETCH(QString, address);
    setBrowser(Browser);
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMizuhoBank"), address);
    WebLinks links(env->program(), nullptr);
    links.openOfficialSite();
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
        // The script writes its argument count and first argument to a temporary file and renames
        // it into place, so out appears only when complete and the polling below never reads half
        // a file.
        f.write("#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" " +
                QFile::encodeName(out) + "\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    // The marker path appears both after a semicolon and inside $(...); it would only come into
    // existence if a shell ran the address.
    const QString address = "http://x.example.org/;touch " + marker + ";$(touch " + marker + ")";
    Services services = env->fakes.services();
    // Only the launcher is real, so the browser setting really starts the script while the other
    // services stay fake.
    services.launcher = Services::real().launcher;
    ProgramContext program(services, env->settings(), ProgramContext::Config{env->dir()});
    setBrowser(script);
    env->settings().save(SettingsStore::Settings, QStringLiteral("URLMizuhoBank"), address);
    WebLinks links(program, nullptr);
    links.openOfficialSite();
    // The real launcher returns before the script finishes, so the test polls for the output file
    // for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out), 10000);
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    // Exactly one argument arrived, and it equals the address character for character.
    QCOMPARE(QString::fromUtf8(result.readAll()), "1\n" + address);
    QVERIFY(!QFileInfo::exists(marker));
#endif
}

QTEST_MAIN(TstWebLinks)
#include "tst_weblinks.moc"
