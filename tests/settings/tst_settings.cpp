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
    void unusableFileGivesDefaults_data();
    void unusableFileGivesDefaults();
};

void TstSettings::defaultsWhenNeverWritten() {
    QTemporaryDir dir;
    SettingsStore store(QDir(dir.path()).filePath(QStringLiteral("k.ini")));
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("5")),
             QStringLiteral("5"));
    QCOMPARE(store.read(SettingsStore::Settings, QStringLiteral("TnuocNepo")), QString());
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("SpaceOption1"),
                        QStringLiteral("True")),
             QStringLiteral("True"));
}

void TstSettings::valuesPersistAsText() {
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("k.ini"));
    {
        SettingsStore store(ini);
        QVERIFY(
            store.save(SettingsStore::CheckList, QStringLiteral("HitCheck1"), QStringLiteral("0")));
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
        QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(ini));
    } else {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("[CheckList]\nListNum=9\n") > 0);
        QVERIFY(f.resize(SettingsStore::MaxFileBytes + 1));
    }
    SettingsStore store(ini);
    QCOMPARE(store.problem(),
             QStringLiteral("設定ファイル「%1」は%2ため、使わずに既定の設定で始めました。"
                            "今回の設定の変更は保存されません。")
                 .arg(ini, why));
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("5")),
             QStringLiteral("5"));
    // A change lasts for the run, and is not written: false says so.
    QVERIFY(!store.save(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("7")));
    QCOMPARE(store.read(SettingsStore::CheckList, QStringLiteral("ListNum"), QStringLiteral("5")),
             QStringLiteral("7"));
    if (kind == QLatin1String("large"))
        QCOMPARE(QFileInfo(ini).size(), SettingsStore::MaxFileBytes + 1);
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
