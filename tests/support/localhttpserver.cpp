/*
 * Answers HTTP requests on the loopback address with replies set per path. Each socket's bytes
 * build up in a property until the blank line that ends the headers arrives, and then the request
 * line picks the reply, or 404 when none is set. Every answer closes its connection.
 */
#include "localhttpserver.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace kazuna::test {

LocalHttpServer::LocalHttpServer() {
    // Listening without a port lets the system pick a free one, which url() reads back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QUrl LocalHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LocalHttpServer::serve(QTcpSocket* socket) {
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // The headers are not complete yet; the bytes wait in the property for the next readyRead.
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("request", QByteArray());
    ++m_requests;
    // For "GET /a HTTP/1.1" the second field is "/a", and that is the key used for the replies.
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
    Reply reply = m_replies.value(path, Reply{404, "not here"});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
    if (reply.sendLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location.toLatin1() + "\r\n";
    head += "Connection: close\r\n\r\n";
    // With a 10-byte body and cutAfter 4, only 4 bytes are sent while Content-Length still says
    // 10, so the client sees a body cut short.
    QByteArray body = reply.cutAfter >= 0 ? reply.body.left(reply.cutAfter) : reply.body;
    // During a delay the client may disconnect and the socket then deletes itself; the guard turns
    // the late send into nothing.
    QPointer<QTcpSocket> guard(socket);
    auto send = [guard, head, body] {
        if (!guard)
            return;
        guard->write(head + body);
        guard->disconnectFromHost();
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
}

} // namespace kazuna::test
