/*
 * Tests the results download: updateIn opens the draw history of a temporary folder, and
 * updateResults fetches a CSV from a local HTTP server and merges it into "OldData.dat" and
 * "HitData2.dat". Each data-driven update row pairs the server's reply with the expected import
 * kind, the user message and both files' bytes afterwards, starting from a folder that holds draw
 * 1 only. The other tests check that a second identical download leaves every file and backup as
 * it was, that addresses other than http or https are refused before anything is written, and that
 * a raw socket server streaming with no length is cut off at the byte cap.
 */
#include "core/draws/drawhistory.h"
#include "core/platform/fetch.h"
#include "core/results/resultsupdate.h"
#include "localhttpserver.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace kazuna;
using namespace kazuna::test;

namespace {

const QByteArray Header = ResultsHeader + "\r\n";
// Draw 1 as the draw file stores it: the draw number, a 0, the six numbers and the bonus, taken
// from the first row of Good.
const QByteArray Draw1 = "1,0,2,8,10,13,27,30,39\r\n";
// The same draw's prize line pairs each count in Good with its amount: Good's counts
// 2,2,262,12413,174452 and amounts 45513600,40961900,375200,6900,1000 become 2,45513600,
// 2,40961900, 262,375200 and so on.
const QByteArray Prize1 = "1,0,2,45513600,2,40961900,262,375200,12413,6900,174452,1000,0,0\r\n";
// A results CSV holding draws 1 and 2; draw 2's last field, 102580607, lands as the second-to-last
// field of its prize line in Prizes2.
const QByteArray Good =
    Header +
    "1,2000/10/05,2,8,10,13,27,30,39,2,2,262,12413,174452,45513600,40961900,375200,6900,1000,0\r\n"
    "2,2000/10/12,1,9,16,20,21,43,5,0,7,195,8426,144860,0,13188800,568100,11500,1000,102580607\r\n";
// Both files as a successful merge over the seeded draw 1 leaves them: one line added to each.
const QByteArray Draws2 = Draw1 + "2,0,1,9,16,20,21,43,5\r\n";
const QByteArray Prizes2 =
    Prize1 + "2,0,0,0,7,13188800,195,568100,8426,11500,144860,1000,102580607,0\r\n";

// Downloads and merges into the history of `folder` through its owner, as a job does.
ResultsImport updateIn(const QString& folder, const QUrl& url, const FetchLimits& limits = {}) {
    // The history is reloaded from the folder first, so updateResults merges against the files the
    // test placed there.
    DrawHistory history(folder);
    history.reload();
    return updateResults(history, url, limits);
}

} // namespace

class TstUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void update_data();
    void update();
    void sameFileTwiceChangesNothing();
    void refusesOtherSchemes();
    void sizeCapHoldsWithoutALength();
};

// Each row gives the reply at /latest, the ResultsImport kind as an int, the exact message (%1
// stands for the address; empty checks only the failure wording) and both files afterwards;
// failing rows expect the seeded Draw1 and Prize1 untouched.
void TstUpdate::update_data() {
    QTest::addColumn<LocalHttpServer::Reply>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("draws");
    QTest::addColumn<QByteArray>("prizes");
    using R = LocalHttpServer::Reply;
    QTest::newRow("good file") << R{200, Good} << int(ResultsImport::Changed)
                               << "第2回（1回分）を追加しました。当選金額：1回分" << Draws2
                               << Prizes2;
    // /latest answers 302 to /loto6.csv, which update() serves with Good, so the outcome equals a
    // direct good file.
    QTest::newRow("redirected") << R{302, {}, 0, -1, QStringLiteral("/loto6.csv")}
                                << int(ResultsImport::Changed)
                                << "第2回（1回分）を追加しました。当選金額：1回分" << Draws2
                                << Prizes2;
    // /latest redirects to itself; with maxRedirects of 3 set in update() the fetch gives up.
    QTest::newRow("redirect loop")
        << R{302, {}, 0, -1, QStringLiteral("/latest")} << int(ResultsImport::Failed)
        << "当選番号をダウンロードできませんでした（%1）：転送（リダイレクト）"
           "が多すぎます。"
        << Draw1 << Prize1;
    QTest::newRow("404")
        << R{404, "no"} << int(ResultsImport::Failed)
        << "当選番号をダウンロードできませんでした（%1）：サーバーがエラーを返しまし"
           "た（HTTP 404）。"
        << Draw1 << Prize1;
    QTest::newRow("500")
        << R{500, "oops"} << int(ResultsImport::Failed)
        << "当選番号をダウンロードできませんでした（%1）：サーバーがエラーを返しまし"
           "た（HTTP 500）。"
        << Draw1 << Prize1;
    QTest::newRow("garbage")
        << R{200, "<html><body>maintenance</body></html>"} << int(ResultsImport::Refused)
        << "ダウンロードしたファイル（%1）は使えません：1行目：当選番号のファイ"
           "ルではありません（「開催回」の見出し行も、当選番号の行もありませ"
           "ん）。"
        << Draw1 << Prize1;
    // The body stops 30 bytes short of Good; with a length to compare with, the fetch itself
    // fails, so only the failure wording is checked.
    QTest::newRow("cut short") << R{200, Good, 0, qint64(Good.size() - 30)}
                               << int(ResultsImport::Failed) << QString() << Draw1 << Prize1;
    // Without a length to compare with, the cut shows in the file: its last row has no line end.
    QTest::newRow("cut short, no Content-Length")
        << R{200, Good, 0, qint64(Good.size() - 30), {}, false} << int(ResultsImport::Refused)
        << "ダウンロードしたファイル（%1）は使えません：3行目：最後の行が改行で終わっていません"
           "（ファイルが途中で切れているかもしれません）。"
        << Draw1 << Prize1;
    // The 0.3 seconds in the message is the idleTimeoutMs of 300 set in update().
    QTest::newRow("too slow")
        << R{200, Good, 3000} << int(ResultsImport::Failed)
        << "当選番号をダウンロードできませんでした（%1）：0.3秒間応答がありませ"
           "ん。"
        << Draw1 << Prize1;
    // 70413 is the whole body, Good plus 70000 spaces, well over the maxBytes of 64 × 1024 =
    // 65536.
    QTest::newRow("too large")
        << R{200, Good + QByteArray(70000, ' ')} << int(ResultsImport::Failed)
        << "当選番号をダウンロードできませんでした（%1）：ファイルが大きすぎま"
           "す（70413バイト）。"
        << Draw1 << Prize1;
    // The download's draw 1 has 3 where the stored line has 2; the stored draw stays, draw 2 is
    // still added, and the kind is Differs.
    QTest::newRow("differing draw")
        << R{200, QByteArray(Good).replace("1,2000/10/05,2,8,", "1,2000/10/05,3,8,")}
        << int(ResultsImport::Differs)
        << "第2回（1回分）を追加しました。当選金額：1回分 第1回は登録済みと違います（登録済みのまま"
           "です）。"
        << Draws2 << Prizes2;
}

void TstUpdate::update() {
    QFETCH(LocalHttpServer::Reply, reply);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QByteArray, draws);
    QFETCH(QByteArray, prizes);
    LocalHttpServer server;
    QVERIFY(server.listening());
    // /latest answers with the row's reply; /loto6.csv is the target of the redirect row.
    server.set(QStringLiteral("/latest"), reply);
    server.set(QStringLiteral("/loto6.csv"), {200, Good});
    QTemporaryDir dir;
    // With draw 1 stored, a good download adds exactly draw 2.
    writeAll(dir.filePath(QStringLiteral("OldData.dat")), Draw1);
    writeAll(dir.filePath(QStringLiteral("HitData2.dat")), Prize1);
    const QUrl url = server.url(QStringLiteral("/latest"));
    // Each limit serves a row: 300 ms idle for "too slow", 64 KiB for "too large", 3 redirects for
    // "redirect loop"; 2000 ms bounds the whole fetch.
    FetchLimits limits;
    limits.idleTimeoutMs = 300;
    limits.totalTimeoutMs = 2000;
    limits.maxBytes = 64 * 1024;
    limits.maxRedirects = 3;
    const ResultsImport result = updateIn(dir.path(), url, limits);
    if (message.isEmpty())
        QVERIFY2(result.message.contains(QStringLiteral("できませんでした")),
                 qPrintable(result.message));
    else
        QCOMPARE(result.message,
                 message.contains(u'%') ? message.arg(url.toDisplayString()) : message);
    QCOMPARE(int(result.kind), kind);
    // Failing rows compare against the seeded bytes, so no partial write may reach either file.
    QCOMPARE(readAll(dir.filePath(QStringLiteral("OldData.dat"))), draws);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("HitData2.dat"))), prizes);
}

void TstUpdate::sameFileTwiceChangesNothing() {
    LocalHttpServer server;
    // The folder starts empty, so the first update creates both files.
    server.set(QStringLiteral("/loto6.csv"), {200, Good});
    QTemporaryDir dir;
    const QUrl url = server.url(QStringLiteral("/loto6.csv"));
    QCOMPARE(int(updateIn(dir.path(), url).kind), int(ResultsImport::Changed));
    const QByteArray draws = readAll(dir.filePath(QStringLiteral("OldData.dat")));
    const QByteArray prizes = readAll(dir.filePath(QStringLiteral("HitData2.dat")));
    QCOMPARE(draws, Draws2);
    // Lists every file under backup, subfolders included, so a backup made by the second run would
    // show up.
    const auto backupFiles = [&] {
        QStringList files;
        for (QDirIterator it(dir.filePath(QStringLiteral("backup")), QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next();
        return files;
    };
    const QStringList backups = backupFiles();
    const ResultsImport again = updateIn(dir.path(), url);
    QCOMPARE(int(again.kind), int(ResultsImport::UpToDate));
    QCOMPARE(again.message,
             QStringLiteral("新しい当選番号はありません（第2回まで登録済みです）。"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("OldData.dat"))), draws);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("HitData2.dat"))), prizes);
    QCOMPARE(backupFiles(), backups);
    // One request per update: the second run still downloads, then finds nothing new.
    QCOMPARE(server.requests(), 2);
}

void TstUpdate::refusesOtherSchemes() {
    QTemporaryDir dir;
    // A local file, another scheme, a bare word and an empty address.
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x.csv", "-x", ""}) {
        const ResultsImport r = updateIn(dir.path(), QUrl(QString::fromLatin1(address)));
        QCOMPARE(int(r.kind), int(ResultsImport::Failed));
        QVERIFY2(r.message.contains(QStringLiteral("http または https のアドレスではありません")),
                 qPrintable(r.message));
    }
    // A refused address leaves no file or backup behind.
    QVERIFY(QDir(dir.path()).isEmpty());
}

// A server that sends no length and never ends, on a thread of its own so that it writes as fast
// as the system takes the bytes: the download stops at the cap, and as the client buffers no more
// than it checks, the server gets little more than the cap through.
void TstUpdate::sizeCapHoldsWithoutALength() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    // Zero-initialised, so sin_port is 0 and bind picks a free port, which getsockname reads back
    // into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    QCOMPARE(::listen(listener, 1), 0);
    QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Written by the server thread while the fetch runs, hence atomic; the main thread reads it
    // after join.
    std::atomic<qint64> streamed = 0;
    std::thread server([&] {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        char request[4096];
        // One recv is taken as the whole request; its content is not looked at.
        if (::recv(client, request, sizeof request, 0) > 0) {
            // Neither Content-Length nor chunking, so the body's end is only the closed
            // connection.
            const char head[] = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
            ::send(client, head, sizeof head - 1, MSG_NOSIGNAL);
            const std::string chunk(64 * 1024, '1');
            // Until the client hangs up, or far beyond any cap.
            while (streamed < 1024LL * 1024 * 1024) {
                // MSG_NOSIGNAL makes a send to a closed connection return an error instead of
                // raising SIGPIPE, which ends the loop.
                const ssize_t n = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                streamed += n;
            }
        }
        ::close(client);
    });
    FetchLimits limits;
    // 4 × 1024 × 1024 = 4194304, the number the expected error names.
    limits.maxBytes = 4 * 1024 * 1024;
    limits.totalTimeoutMs = 60000;
    Fetcher fetcher(limits);
    const FetchResult result = fetcher.fetchAndWait(
        QUrl(QStringLiteral("http://127.0.0.1:%1/endless").arg(ntohs(address.sin_port))));
    // Returns once the client has hung up and send fails, or after 1 GiB has gone through.
    server.join();
    ::close(listener);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QStringLiteral("ファイルが大きすぎます（4194304バイトを超えました）。"));
    // The cap, the read buffer and what the system's socket buffers hold; without a bound on the
    // read buffer this ran to hundreds of megabytes.
    QVERIFY2(streamed < 8 * limits.maxBytes, qPrintable(QString::number(streamed)));
}

QTEST_GUILESS_MAIN(TstUpdate)
#include "tst_update.moc"
