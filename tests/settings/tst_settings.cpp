#include "core/settings/settingsstore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;

class TstSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsWhenNeverWritten();
    void valuesPersistAsText();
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

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
