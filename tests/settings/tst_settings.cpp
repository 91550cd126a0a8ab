/*
 * Tests SettingsStore on its own, each case over a fresh k.ini in a temporary folder with no state
 * shared between cases. The cases cover reads that fall back to a default, text surviving a close
 * and reopen, the storedBool parser, and typed options read through value, text and isSet and
 * written through store. The last case covers files the store refuses to read. Raw read and save
 * are used next to the typed calls to see the exact text in the file and to plant hand-edited
 * values.
 */
#include "core/settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kazuna;

class TstSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsWhenNeverWritten();
    void valuesPersistAsText();
    void storedYesNo_data();
    void storedYesNo();
    void typedOptionsReadClampAndKeepTheirSpelling();
    void textOptions_data();
    void textOptions();
    void unusableFileGivesDefaults_data();
    void unusableFileGivesDefaults();
};

void TstSettings::defaultsWhenNeverWritten() {
    QTemporaryDir dir;
    // The file does not exist yet; the store is made and read without it.
    SettingsStore store(QDir(dir.path()).filePath(QStringLiteral("k.ini")));
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("5")),
             QStringLiteral("5"));
    // With no default given, a missing key reads as an empty string.
    QCOMPARE(store.read(SettingsStore::Settings, QStringLiteral("TnuocNepo")), QString());
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("SpaceOption1"),
                        QStringLiteral("True")),
             QStringLiteral("True"));
}

void TstSettings::valuesPersistAsText() {
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("k.ini"));
    {
        // This store is destroyed at the end of the block, so the second store below sees only
        // what reached the file.
        SettingsStore store(ini);
        QVERIFY(
            store.save(SettingsStore::CheckList, QStringLiteral("HitCheck1"), QStringLiteral("0")));
        // Backslashes, and below the comma and query in a URL, must come back unchanged through
        // the file format.
        QVERIFY(store.save(SettingsStore::Settings, QStringLiteral("InstallDir"),
                           QStringLiteral("C:\\Program Files\\Kazuna")));
        QVERIFY(store.save(SettingsStore::Settings, QStringLiteral("URLHelp"),
                           QStringLiteral("http://example.com/a,b?x=1")));
    }
    SettingsStore again(ini);
    // A stored "0" must come back as "0", not fall back to the default.
    QCOMPARE(again.read(SettingsStore::CheckList, QStringLiteral("HitCheck1"), QStringLiteral("1")),
             QStringLiteral("0"));
    QCOMPARE(again.read(SettingsStore::Settings, QStringLiteral("InstallDir")),
             QStringLiteral("C:\\Program Files\\Kazuna"));
    QCOMPARE(again.read(SettingsStore::Settings, QStringLiteral("URLHelp")),
             QStringLiteral("http://example.com/a,b?x=1"));
    // Sections keep keys apart.
    QCOMPARE(again.read(SettingsStore::Settings, QStringLiteral("HitCheck1"), QStringLiteral("d")),
             QStringLiteral("d"));
}

void TstSettings::storedYesNo_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("yes");
    QTest::newRow("check box on") << "1" << true;
    QTest::newRow("check box off") << "0" << false;
    QTest::newRow("word") << "True" << true;
    // Case and surrounding blanks do not matter for the words true and false.
    QTest::newRow("word, any case and blanks") << " false " << false;
    QTest::newRow("upper case word") << "TRUE" << true;
    // -1 also counts as true.
    QTest::newRow("the old true, -1") << "-1" << true;
    QTest::newRow("blank") << "" << false;
    // Words other than true and false read as false.
    QTest::newRow("not a yes/no") << "yes" << false;
    // Text after a leading number does not make it false: "1abc" gives true.
    QTest::newRow("number with text after it") << "1abc" << true;
}

void TstSettings::storedYesNo() {
    QFETCH(QString, text);
    QFETCH(bool, yes);
    QCOMPARE(storedBool(text), yes);
}

void TstSettings::typedOptionsReadClampAndKeepTheirSpelling() {
    // Three CheckList options: a flag spelled with digits, a flag spelled as a word, and a count
    // with default 5 kept within 0 to 9.
    constexpr BoolOption digit{CheckListSection, QLatin1String("SumCheck1"), true};
    constexpr BoolOption word{CheckListSection, QLatin1String("SpaceOption1"), true,
                              BoolSpelling::Word};
    constexpr IntOption count{CheckListSection, QLatin1String("ListNum"), 5, 0, 9};
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("k.ini"));
    SettingsStore store(ini);
    // Never written: the defaults.
    QCOMPARE(store.value(digit), true);
    QCOMPARE(store.value(word), true);
    QCOMPARE(store.value(count), qint64(5));
    // Written in the spelling the file has always had, byte for byte.
    QVERIFY(store.store(digit, false));
    QVERIFY(store.store(word, false));
    QVERIFY(store.store(count, 3));
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("SumCheck1")),
             QStringLiteral("0"));
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("SpaceOption1")),
             QStringLiteral("False"));
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("ListNum")), QStringLiteral("3"));
    QCOMPARE(store.value(digit), false);
    QCOMPARE(store.value(word), false);
    QCOMPARE(store.value(count), qint64(3));
    // A hand-edited number beyond the range is held within it, a blank one counts as 0.
    QVERIFY(store.save(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("70")));
    // 70 is above the maximum and reads as 9; below, -4 is under the minimum and reads as 0.
    QCOMPARE(store.value(count), qint64(9));
    QVERIFY(store.save(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("-4")));
    QCOMPARE(store.value(count), qint64(0));
    QVERIFY(store.save(SettingsStore::CheckList, QStringLiteral("SumCheck1"), QString()));
    // A blank digit flag reads false, not its default true.
    QCOMPARE(store.value(digit), false);
}

void TstSettings::textOptions_data() {
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("set");
    // Must equal the fallback given to the TextOption in textOptions, since the rows compare
    // against it.
    const QString fallback = QStringLiteral("https://fallback.example/");
    QTest::newRow("absent") << false << QString() << fallback << false;
    QTest::newRow("empty") << true << QString() << fallback << false;
    QTest::newRow("blanks only") << true << "   " << fallback << false;
    // A stored retired placeholder counts as unset and yields the fallback, even with a leading
    // blank.
    QTest::newRow("retired placeholder")
        << true << " https://old.example/kazuna/help.html" << fallback << false;
    // value trims the blanks, and isSet is true.
    QTest::newRow("set, blanks around") << true << " https://mine.example/ "
                                        << "https://mine.example/" << true;
}

void TstSettings::textOptions() {
    QFETCH(bool, written);
    QFETCH(QString, stored);
    QFETCH(QString, value);
    QFETCH(bool, set);
    // The fourth argument is the retired placeholder that the "retired placeholder" row tests
    // against.
    const TextOption page{SettingsSection, QLatin1String("URLMyHomePage"),
                          QStringLiteral("https://fallback.example/"),
                          QStringLiteral("https://old.example/kazuna/")};
    QTemporaryDir dir;
    SettingsStore store(QDir(dir.path()).filePath(QStringLiteral("k.ini")));
    if (written)
        QVERIFY(store.save(SettingsStore::Settings, QStringLiteral("URLMyHomePage"), stored));
    QCOMPARE(store.value(page), value);
    QCOMPARE(store.isSet(page), set);
    // A box that edits the text gets it as stored, or what it offers while there is none.
    QCOMPARE(store.text(page, QStringLiteral("offered")),
             written ? stored : QStringLiteral("offered"));
    // Written as given, byte for byte.
    QVERIFY(store.store(page, QStringLiteral(" x ")));
    QCOMPARE(store.read(SettingsStore::Settings, QStringLiteral("URLMyHomePage")),
             QStringLiteral(" x "));
}

void TstSettings::unusableFileGivesDefaults_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a pipe") << "fifo"
                            << "通常のファイルではない";
    QTest::newRow("a folder") << "folder"
                              << "通常のファイルではない";
    QTest::newRow("absurdly large") << "large"
                                    << "大きすぎる";
}

// Read, a pipe would hang the start and a huge file fill the memory: the store starts from the
// defaults, says so, and leaves the file alone.
void TstSettings::unusableFileGivesDefaults() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("k.ini"));
    if (kind == QLatin1String("fifo")) {
        // The pipe must be created for the row to mean anything; the store must not open it for
        // reading.
        QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        // mkpath turns the settings path itself into a folder.
        QVERIFY(QDir().mkpath(ini));
    } else {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("[CheckList]\nListNum=9\n") > 0);
        // Valid content padded to one byte past MaxFileBytes, so only the size makes the file
        // unusable.
        QVERIFY(f.resize(SettingsStore::MaxFileBytes + 1));
    }
    SettingsStore store(ini);
    // The reason text comes from the row and the path is the settings file's.
    QCOMPARE(store.problem(),
             QStringLiteral("設定ファイル「%1」は%2ため、使わずに既定の設定で始めました。"
                            "今回の設定の変更は保存されません。")
                 .arg(ini, why));
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("5")),
             QStringLiteral("5"));
    // A change lasts for the run, and is not written: false says so.
    QVERIFY(!store.save(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("7")));
    // The unsaved 7 is still returned by this store's read.
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("5")),
             QStringLiteral("7"));
    // The oversized file was left at its size, not truncated or rewritten.
    if (kind == QLatin1String("large"))
        QCOMPARE(QFileInfo(ini).size(), SettingsStore::MaxFileBytes + 1);
}

// No widgets are made, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
