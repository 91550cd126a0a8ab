/*
 * Runs the program's side of the update hand-off: a local server on the folder's name accepts job
 * connections, serves the first line of each, and either refuses it with a status or downloads and
 * merges the results itself. The answer is written when the Fetcher finishes, then the socket is
 * disconnected and deleted. m_busy and the results updater's busy flag keep to one update at a
 * time.
 */
#include "app/handoffserver.h"

#include "app/handoff.h"
#include "core/check/arrivals.h"
#include "core/draws/drawhistory.h"
#include "core/platform/fetch.h"
#include "core/results/historyfiles.h"
#include "core/results/resultsupdate.h"
#include "gui/results/resultsupdater.h"
#include "gui/shell/programcontext.h"

#include <QLocalSocket>
#include <QPointer>
#include <QUrl>

namespace kazuna {

namespace {
HandOffReply refusal(int status, const QString& why) {
    HandOffReply r;
    r.status = status;
    r.lines << QStringLiteral("kazuna: ") + why;
    return r;
}

// The disconnected signal, tied to deleteLater in take, frees the socket.
void answer(QLocalSocket* socket, const HandOffReply& reply) {
    socket->write(encodeHandOffReply(reply));
    socket->flush();
    socket->disconnectFromServer();
}
} // namespace

HandOffServer::HandOffServer(ProgramContext& program, QObject* parent)
    : QObject(parent), m_program(program) {
    connect(&m_server, &QLocalServer::newConnection, this, &HandOffServer::take);
}

bool HandOffServer::listen() {
    const QString name = handOffName(m_program.config().installFolder);
    // Same-user access only; removeServer clears a name left by an earlier run so listen can take
    // it.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    return m_server.listen(name);
}

void HandOffServer::take() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
    }
}

void HandOffServer::serve(QLocalSocket* socket) {
    // readyRead may come before the whole line arrives.
    if (!socket->canReadLine())
        return;
    const std::optional<QString> url = decodeUpdateRequest(socket->readLine());
    // Later data on this connection is ignored.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (!url) {
        // Status 2: not an update request.
        answer(socket, refusal(2, QStringLiteral("起動中のKazunaはこの依頼を受け付けません。")));
        return;
    }
    // Status 3 while this server or the results updater is updating.
    if (m_busy || m_program.results().busy()) {
        answer(socket, refusal(3, QStringLiteral("起動中のKazunaが当選番号を更新しています。"
                                                 "終わってからもう一度実行してください。")));
        return;
    }
    update(socket, *url);
}

void HandOffServer::update(QLocalSocket* socket, const QString& address) {
    m_busy = true;
    // A job that disconnects mid-download deletes its socket; the QPointer then reads null and no
    // answer is written.
    const QPointer<QLocalSocket> client(socket);
    const QUrl url(address);
    auto* fetcher = new Fetcher({}, this);
    connect(fetcher, &Fetcher::finished, this, [this, fetcher, client, url](const FetchResult& r) {
        fetcher->deleteLater();
        // The cards are checked as the merge's draws arrive (the program's context listens); the
        // main window tells the player, and the job gets the same lines to print.
        std::optional<ArrivalOutcome> arrival;
        // Connected only around importDownload, so only checks made during it are captured, and
        // gone before the local arrival goes out of scope.
        const QMetaObject::Connection heard =
            connect(&m_program, &ProgramContext::arrivalsChecked, this,
                    [&arrival](const ArrivalOutcome& o) { arrival = o; });
        const ResultsImport done = importDownload(m_program.draws(), url, r, false);
        disconnect(heard);
        HandOffReply reply;
        const bool good =
            done.kind == ResultsImport::Changed || done.kind == ResultsImport::UpToDate;
        // A failed card check below forces 1 as well.
        reply.status = good ? 0 : 1;
        reply.lines << QStringLiteral("kazuna: ") + done.message;
        for (const ResultDifference& d : done.merge.differences)
            reply.lines << QStringLiteral("kazuna: ") + d.text();
        Q_EMIT m_program.results().status(done.message);
        if (arrival) {
            reply.lines << arrivalLines(arrival->check);
            const WinNotice notice = winNotice(arrival->check);
            reply.noticeTitle = notice.title;
            reply.noticeBody = notice.body;
            if (!arrival->error.isEmpty()) {
                reply.lines << arrival->error;
                reply.status = 1;
            }
        }
        // Cleared before answering, so the next job is accepted.
        m_busy = false;
        if (client)
            answer(client, reply);
    });
    fetcher->start(url);
}

} // namespace kazuna
