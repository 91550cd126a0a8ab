/*
 * Runs the built program against a local HTTP server whose results file holds draw 3, and checks
 * what an update reports: the wins printed, the results file rewritten and the desktop
 * notification sent. A dbus-daemon started once for the whole case provides a private session bus.
 * Each test that expects a notification registers the test's notification service on that bus for
 * its own scope. Every test gets a fresh temporary folder, and all tests are skipped when no bus
 * could be started. The last test keeps a windowed program running on the same data folder and
 * starts two update jobs beside it.
 */
#include "app/handoff.h"
#include "filelines.h"
#include "localhttpserver.h"
#include "programrun.h"
#include "testfiles.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kazuna::test;

namespace {

// Draw 3 of the plain history is 4 11 19 25 37 41 + 8: line A wins the 2nd prize, B the 5th.
const QByteArray Cards = cardLine(1, 3, {{4, 8, 11, 19, 25, 37}, {1, 2, 3, 4, 11, 19}});
// Draws 1 and 2 carry zeros. The third row holds the amounts the expected output quotes: 10000000
// for a 2nd prize and 1000 for a 5th.
const QByteArray Results = ResultsHeader + "\r\n" +
                           "1,2000/10/05,2,11,19,25,37,41,8,0,0,0,0,0,0,0,0,0,0,0\r\n"
                           "2,2000/10/12,3,11,19,25,37,41,8,0,0,0,0,0,0,0,0,0,0,0\r\n"
                           "3,2000/10/19,4,11,19,25,37,41,8,0,1,10,100,1000,0,10000000,500000,"
                           "9000,1000,0\r\n";

using Run = kazuna::test::ProgramRun;

} // namespace

// The desktop notification service, as a desktop would offer it on the session bus.
class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<QStringList> received; // app name, summary, body
public Q_SLOTS:
    // Matches the Notify method of the freedesktop notification interface; the unnamed parameters
    // (replaced id, icon, actions, hints, timeout) are ignored. The returned id is the call count,
    // so each call gets a distinct non-zero id.
    uint Notify(const QString& app, uint, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int) {
        received << QStringList{app, summary, body};
        return uint(received.size());
    }
};

// The stand-in offered as the notification service on the test's bus, under a connection of its
// own, and withdrawn when it goes (whether or not the test got to its end).
struct OfferedStandIn {
    OfferedStandIn(const QString& address, const QString& connectionName)
        : name(connectionName), connection(QDBusConnection::connectToBus(address, name)) {
        // The && chain stops at the first failure, so offered is true only when the connection,
        // the object and the service name all succeeded.
        offered = connection.isConnected() &&
                  connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                            &standIn, QDBusConnection::ExportAllSlots) &&
                  connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    // Runs on every exit from the test's scope, so a later test never finds the service still
    // registered. Each test passes its own connection name.
    ~OfferedStandIn() {
        connection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(name);
    }
    QString name;
    QDBusConnection connection;
    StandInNotifications standIn;
    bool offered = false;
};

// What the timer's job tells after a draw, through the real program on a private session bus.
class TstAfterDraw : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void updateTellsNewWinsOnce();
    void withoutNotificationServiceCarriesOn();
    void openProgramTakesTheUpdate();

private:
    QProcessEnvironment environment() const;
    Run run(const QStringList& args);
    QString path(const QString& name) const { return QDir(dir->path()).filePath(name); }
    void makeFolder();

    QProcess bus;
    QString busAddress;
    std::unique_ptr<QTemporaryDir> dir;
    LocalHttpServer server;
};

void TstAfterDraw::initTestCase() {
    // --nofork keeps the daemon a child of this process, and --print-address=1 writes the bus
    // address to standard output as its first line.
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--print-address=1")});
    // If the daemon is missing or silent, busAddress stays empty and init skips every test.
    if (bus.waitForStarted(5000) && bus.waitForReadyRead(5000))
        busAddress = QString::fromUtf8(bus.readLine()).trimmed();
    QVERIFY(server.listening());
    server.set(QStringLiteral("/loto6.csv"), {200, Results});
}

void TstAfterDraw::cleanupTestCase() {
    if (bus.state() != QProcess::NotRunning) {
        bus.terminate();
        bus.waitForFinished(5000);
    }
}

void TstAfterDraw::init() {
    if (busAddress.isEmpty())
        QSKIP("dbus-daemon could not start a private session bus (install the dbus package)");
    // Replacing the pointer deletes the previous test's folder.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TstAfterDraw::makeFolder() {
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("data")));
    // A history from before draw 3, so that the update brings draw 3 in as new.
    writeAll(path(QStringLiteral("data/OldData.dat")), plainDraws(1, 2));
    writeAll(path(QStringLiteral("data/MyData.txt")), Cards);
    writeAll(path(QStringLiteral("data/MyData2.txt")), ZeroResult);
}

QProcessEnvironment TstAfterDraw::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    // The base directory spec wants XDG_RUNTIME_DIR owned by the user with owner-only access,
    // hence this mode.
    QDir().mkpath(path(QStringLiteral("runtime")));
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    return env;
}

Run TstAfterDraw::run(const QStringList& args) {
    // The stand-in service answers on this test's event loop meanwhile.
    return kazuna::test::runProgram(
        QStringLiteral(KAZUNA_EXECUTABLE),
        QStringList{QStringLiteral("--data-dir"), path(QStringLiteral("data"))} + args,
        environment());
}

void TstAfterDraw::updateTellsNewWinsOnce() {
    OfferedStandIn bus(busAddress, QStringLiteral("standin"));
    QVERIFY(bus.offered);
    const StandInNotifications& standIn = bus.standIn;
    makeFolder();
    const QStringList update{QStringLiteral("--update"), QStringLiteral("--results-url"),
                             server.url(QStringLiteral("/loto6.csv")).toString()};

    Run r = run(update);
    QCOMPARE(r.exitCode, 0);
    // endsWith, because other lines may come before the report.
    QVERIFY2(r.out.endsWith(QStringLiteral("第3回 カード1 A 2等 10,000,000円\n"
                                           "第3回 カード1 B 5等 1,000円\n"
                                           "当選金額の合計：10,001,000円\n")),
             qPrintable(r.out));
    // Two wins give one notification: the top win in the body, and the rest summed up as ほか1件.
    QCOMPARE(standIn.received.size(), 1);
    QCOMPARE(standIn.received[0],
             (QStringList{QStringLiteral("Kazuna"), QStringLiteral("ロト6 第3回 2等に当選しました"),
                          QStringLiteral("第3回 カード1 A 2等 10,000,000円\nほか1件\n"
                                         "当選金額の合計：10,001,000円")}));
    QCOMPARE(readAll(path(QStringLiteral("data/MyData2.txt"))), resultLine(1, 1, {2, 5}));

    // Draw 3 comes in once more (a history put back from a backup): nothing is told twice.
    writeAll(path(QStringLiteral("data/OldData.dat")), plainDraws(1, 2));
    r = run(update);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.endsWith(QStringLiteral("第3回：新しい当選はありません（照合 2組）\n")),
             qPrintable(r.out));
    QCOMPARE(standIn.received.size(), 1);
}

// No notification service is offered on the bus here. The update must still succeed and write
// nothing to standard error.
void TstAfterDraw::withoutNotificationServiceCarriesOn() {
    makeFolder();
    const Run r = run({QStringLiteral("--update"), QStringLiteral("--results-url"),
                       server.url(QStringLiteral("/loto6.csv")).toString()});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("第3回 カード1 A 2等 10,000,000円\n")),
             qPrintable(r.out));
    QCOMPARE(r.err, QString());
}

void TstAfterDraw::openProgramTakesTheUpdate() {
    OfferedStandIn bus(busAddress, QStringLiteral("standin-open"));
    QVERIFY(bus.offered);
    const StandInNotifications& standIn = bus.standIn;
    makeFolder();
    const QString data = path(QStringLiteral("data"));
    // A socket file left by a program that did not end cleanly.
    const QString socketFile = QDir(QDir::tempPath()).filePath(kazuna::handOffName(data));
    writeAll(socketFile, "stale");

    QProcess program;
    QProcessEnvironment env = environment();
    // Offscreen, since this run opens windows and no display is reachable.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KAZUNA_EXECUTABLE),
                  {QStringLiteral("--data-dir"), data, QStringLiteral("--today"),
                   QStringLiteral("2000-10-20")});
    QVERIFY(program.waitForStarted(10000));
    // Kills the windowed program however the test ends, a failed check included.
    const auto stop = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(10000);
    });
    // Polls until the hand-off socket accepts a connection, trying for 200 ms at a time for up to
    // 30 seconds, so the jobs below find the program listening.
    QVERIFY(QTest::qWaitFor(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(kazuna::handOffName(data));
            return probe.waitForConnected(200);
        },
        30000));

    // A slow download keeps the first job busy while a second one comes.
    server.set(QStringLiteral("/slow.csv"), {200, Results, 3000});
    QProcess first;
    first.setProcessEnvironment(environment());
    first.start(QStringLiteral(KAZUNA_EXECUTABLE),
                {QStringLiteral("--data-dir"), data, QStringLiteral("--update"),
                 QStringLiteral("--results-url"),
                 server.url(QStringLiteral("/slow.csv")).toString()});
    QVERIFY(first.waitForStarted(10000));
    // Gives the first job time to get under way before the second one starts.
    QTest::qWait(1000);
    const Run second = run({QStringLiteral("--update")});
    // Exit code 3 with this message marks the job as refused because another update is in
    // progress.
    QCOMPARE(second.exitCode, 3);
    QCOMPARE(second.err, QStringLiteral("kazuna: 起動中のKazunaが当選番号を更新しています。"
                                        "終わってからもう一度実行してください。\n"));
    QVERIFY(QTest::qWaitFor([&] { return first.state() == QProcess::NotRunning; }, 60000));
    const QString out = QString::fromUtf8(first.readAllStandardOutput());
    QCOMPARE(first.exitCode(), 0);
    QVERIFY2(out.endsWith(QStringLiteral("第3回 カード1 A 2等 10,000,000円\n"
                                         "第3回 カード1 B 5等 1,000円\n"
                                         "当選金額の合計：10,001,000円\n")),
             qPrintable(out + QString::fromUtf8(first.readAllStandardError())));
    // The desktop hears of it once, from the job; the refused job sent nothing.
    QTRY_COMPARE(standIn.received.size(), 1);
    QCOMPARE(standIn.received[0][1], QStringLiteral("ロト6 第3回 2等に当選しました"));
    // The running program wrote the files, still holding the folder.
    QCOMPARE(readAll(path(QStringLiteral("data/MyData2.txt"))), resultLine(1, 1, {2, 5}));
    QCOMPARE(program.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TstAfterDraw)
#include "tst_afterdraw.moc"
