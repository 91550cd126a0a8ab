/*
 * Downloads one http or https address with Qt Network into memory, within limits on size,
 * redirects, silence and total time. `start` checks the address and opens the reply. `onReadyRead`
 * gathers the bytes and calls `fail` once the cap is passed, and the total timer calls `fail` too.
 * `cancel` and `fail` both abort the reply, and the reply's `finished` then runs `onFinished`.
 * `onFinished` picks one reason from the user's cancel, the recorded failure and the reply's own
 * error, in that order, clears the reply and emits `finished`. `fetchAndWait` wraps `start` in a
 * local event loop.
 */
#include "core/platform/fetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace kazuna {

namespace {
// Upper bound on what the reply buffers between reads; a smaller `maxBytes` gives a smaller buffer
// below.
constexpr qint64 ReadBufferBytes = 256 * 1024;
} // namespace

Fetcher::Fetcher(FetchLimits limits, QObject* parent)
    : QObject(parent), m_limits(limits), m_network(new QNetworkAccessManager(this)) {
    // One shot per download; `start` restarts it and `onFinished` stops it.
    m_total.setSingleShot(true);
    // `fail` returns at once when no reply is running, so a late timeout does no harm. With the
    // default 120000 ms the message names 120 seconds.
    connect(&m_total, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("%1秒たっても終わりません。").arg(m_limits.totalTimeoutMs / 1000.0));
    });
}

// The slots are disconnected first, so aborting here calls no `onFinished` on an object being
// destroyed and emits no `finished` result.
Fetcher::~Fetcher() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

// Clears what the previous download left, so an old body, failure or cancel never leaks into this
// result.
void Fetcher::start(const QUrl& url) {
    m_body.clear();
    m_failure.clear();
    m_cancelled = false;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        FetchResult r;
        r.error = QStringLiteral("http または https のアドレスではありません：%1")
                      .arg(url.toDisplayString());
        // Reported from the event loop, as every other outcome is.
        QMetaObject::invokeMethod(
            this, [this, r] { finish(r); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed except from https to http, and at most `maxRedirects` times.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    // This is the idle limit: Qt aborts the transfer when no byte arrives for this long.
    request.setTransferTimeout(m_limits.idleTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kazuna"));
    m_reply = m_network->get(request);
    // Without a bound the reply buffers whatever arrives before it is read: an endless body
    // without a length would fill the memory long before the size check below sees it.
    m_reply->setReadBufferSize(std::min<qint64>(m_limits.maxBytes + 1, ReadBufferBytes));
    connect(m_reply, &QNetworkReply::readyRead, this, &Fetcher::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &Fetcher::onFinished);
    // Progress is passed on unchanged; `total` is -1 when the server sends no length.
    connect(m_reply, &QNetworkReply::downloadProgress, this, &Fetcher::progress);
    // The total limit counts from the moment the request is issued.
    m_total.start(m_limits.totalTimeoutMs);
}

void Fetcher::cancel() {
    if (!m_reply)
        return;
    // `onFinished` checks this flag first, so a cancel is reported as a cancel even when a failure
    // was recorded as well.
    m_cancelled = true;
    m_reply->abort();
}

void Fetcher::fail(const QString& error) {
    if (!m_reply)
        return;
    // This reason is what `onFinished` reports unless the user cancelled.
    m_failure = error;
    m_reply->abort();
}

void Fetcher::onReadyRead() {
    // A declared length is checked before any byte is stored, so a 20,000,000-byte file against
    // the 16 MiB cap is refused at once.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes) {
        fail(QStringLiteral("ファイルが大きすぎます（%1バイト）。").arg(length.toLongLong()));
        return;
    }
    // The running total also catches bodies that have no length or declare a false one.
    m_body += m_reply->readAll();
    if (m_body.size() > m_limits.maxBytes)
        fail(QStringLiteral("ファイルが大きすぎます（%1バイトを超えました）。")
                 .arg(m_limits.maxBytes));
}

void Fetcher::onFinished() {
    // A local copy is kept because `m_reply` is cleared before the result is emitted.
    QNetworkReply* reply = m_reply;
    m_total.stop();
    FetchResult r;
    // The status is 0 when no HTTP answer came, so only real server errors reach the `>= 400`
    // branch.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_cancelled) {
        r.cancelled = true;
        r.error = QStringLiteral("中止しました。");
    } else if (!m_failure.isEmpty()) {
        r.error = m_failure;
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Qt ends a transfer that stays silent past the transfer timeout this way.
        r.error = QStringLiteral("%1秒間応答がありません。").arg(m_limits.idleTimeoutMs / 1000.0);
    } else if (status >= 400) {
        // The status is checked before the reply's generic error, because a 404 also sets an
        // error; this way the user sees the HTTP code.
        r.error = QStringLiteral("サーバーがエラーを返しました（HTTP %1）。").arg(status);
    } else if (reply->error() == QNetworkReply::TooManyRedirectsError) {
        r.error = QStringLiteral("転送（リダイレクト）が多すぎます。");
    } else if (reply->error() != QNetworkReply::NoError) {
        r.error = QStringLiteral("ダウンロードできません：%1").arg(reply->errorString());
    } else {
        // Collects what arrived after the last `readyRead`.
        m_body += reply->readAll();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A cut transfer shows here: a declared length of 1000 with 600 received reports "600 /
        // 1000".
        if (length.isValid() && length.toLongLong() != m_body.size())
            r.error = QStringLiteral("ダウンロードが途中で切れました（%1 / %2バイト）。")
                          .arg(m_body.size())
                          .arg(length.toLongLong());
        else if (m_body.size() > m_limits.maxBytes)
            r.error = QStringLiteral("ファイルが大きすぎます（%1バイトを超えました）。")
                          .arg(m_limits.maxBytes);
        else
            r.ok = true;
    }
    // The body is handed over only on success; otherwise it is dropped, so a failed result never
    // carries partial data.
    if (r.ok)
        r.body = std::move(m_body);
    m_body.clear();
    // Cleared before the signal, so `running()` is false and a slot may call `start` again.
    // `deleteLater` is used because this runs inside the reply's own signal.
    m_reply = nullptr;
    reply->deleteLater();
    finish(r);
}

void Fetcher::finish(FetchResult result) {
    Q_EMIT finished(result);
}

// The connection is made before `start`, so even the queued result for a refused address is
// caught. Disconnecting afterwards keeps later downloads from writing into this function's
// vanished locals.
FetchResult Fetcher::fetchAndWait(const QUrl& url) {
    FetchResult result;
    QEventLoop loop;
    const auto connection = connect(this, &Fetcher::finished, &loop, [&](const FetchResult& r) {
        result = r;
        loop.quit();
    });
    start(url);
    loop.exec();
    disconnect(connection);
    return result;
}

} // namespace kazuna
