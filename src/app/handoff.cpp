/*
 * Names the local socket that a running program and a later `--update` job share for one data
 * folder, and carries their exchange as single-line compact JSON. handOffUpdate is the job side:
 * it connects, writes one update request, reads until a newline and decodes the reply, then prints
 * its lines and sends its notice when it has a title. Compact JSON holds no raw newline, so the
 * trailing one marks a whole message.
 */
#include "app/handoff.h"

#include "core/platform/notifier.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

#include <cstdio>

namespace kazuna {

namespace {
// The download and the check of every card fit well within this; a program that stops
// answering does not keep the timer's job for ever.
constexpr int ReplyWaitMs = 5 * 60 * 1000;
} // namespace

QString handOffName(const QString& folder) {
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path is used
    // instead.
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(folder).absolutePath());
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    // 24 of the 64 hex digits: a 31-character name.
    return QStringLiteral("kazuna-") + QString::fromLatin1(hash.left(24));
}

QByteArray encodeHandOffReply(const HandOffReply& r) {
    QJsonObject o;
    o[QStringLiteral("status")] = r.status;
    o[QStringLiteral("lines")] = QJsonArray::fromStringList(r.lines);
    o[QStringLiteral("noticeTitle")] = r.noticeTitle;
    o[QStringLiteral("noticeBody")] = r.noticeBody;
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<HandOffReply> decodeHandOffReply(const QByteArray& bytes) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.trimmed());
    // No numeric status means no reply; missing lines or notice fields decode empty.
    if (!doc.isObject() || !doc.object().value(QStringLiteral("status")).isDouble())
        return std::nullopt;
    const QJsonObject o = doc.object();
    HandOffReply r;
    r.status = o.value(QStringLiteral("status")).toInt();
    for (const QJsonValue& line : o.value(QStringLiteral("lines")).toArray())
        r.lines << line.toString();
    r.noticeTitle = o.value(QStringLiteral("noticeTitle")).toString();
    r.noticeBody = o.value(QStringLiteral("noticeBody")).toString();
    return r;
}

QByteArray encodeUpdateRequest(const QString& url) {
    QJsonObject o;
    o[QStringLiteral("job")] = QStringLiteral("update");
    o[QStringLiteral("url")] = url;
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QString> decodeUpdateRequest(const QByteArray& bytes) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.trimmed());
    // A request lacking url still gives an empty address.
    if (!doc.isObject() || doc.object().value(QStringLiteral("job")) != QStringLiteral("update"))
        return std::nullopt;
    return doc.object().value(QStringLiteral("url")).toString();
}

std::optional<int> handOffUpdate(const QString& folder, const QString& url, Notifier& notifier) {
    QLocalSocket socket;
    socket.connectToServer(handOffName(folder));
    // No listener within three seconds: the caller takes the folder itself. Past here an int
    // status is always returned, 1 when no reply can be decoded.
    if (!socket.waitForConnected(3000))
        return std::nullopt;
    socket.write(encodeUpdateRequest(url));
    QByteArray answer;
    const QDeadlineTimer deadline(ReplyWaitMs);
    // Stops at the closing newline, after ReplyWaitMs in all, or once the peer has closed and its
    // bytes are read.
    while (!answer.endsWith('\n') && !deadline.hasExpired()) {
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        if (socket.bytesAvailable() == 0)
            socket.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000)));
        answer += socket.readAll();
    }
    const std::optional<HandOffReply> reply = decodeHandOffReply(answer);
    if (!reply) {
        std::fprintf(
            stderr, "kazuna: %s\n",
            qPrintable(QStringLiteral("起動中のKazunaから更新の結果を受け取れませんでした。")));
        return 1;
    }
    for (const QString& line : reply->lines)
        std::fprintf(reply->status == 0 ? stdout : stderr, "%s\n", qPrintable(line));
    if (!reply->noticeTitle.isEmpty())
        notifier.notify(reply->noticeTitle, reply->noticeBody);
    return reply->status;
}

} // namespace kazuna
