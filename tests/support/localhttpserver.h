#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

namespace kazuna::test {

// A small HTTP/1.1 server on 127.0.0.1 for download tests: each path answers with a set status and
// body, optionally late, cut short or redirected. It runs on the test's own event loop.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        Reply(int status = 200, QByteArray body = {}, int delayMs = 0, qint64 cutAfter = -1,
              QString location = {}, bool sendLength = true)
            : status(status), body(std::move(body)), delayMs(delayMs), cutAfter(cutAfter),
              location(std::move(location)), sendLength(sendLength) {}
        int status;
        QByteArray body;
        int delayMs;      // wait before answering
        qint64 cutAfter;  // send only this many body bytes, then close
        QString location; // a redirect target
        bool sendLength;  // a Content-Length header; without one, the close ends the body
    };

    LocalHttpServer();
    bool listening() const { return m_server.isListening(); }
    QUrl url(const QString& path) const;
    void set(const QString& path, const Reply& reply) { m_replies[path] = reply; }
    int requests() const { return m_requests; }

private:
    void serve(class QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    int m_requests = 0;
};

} // namespace kazuna::test
