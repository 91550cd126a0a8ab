#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

namespace kazuna {

// How long and how much a download may take. Tests shorten the times.
struct FetchLimits {
    int idleTimeoutMs = 30000;   // no byte received for this long
    int totalTimeoutMs = 120000; // the whole download
    qint64 maxBytes = 16 * 1024 * 1024;
    int maxRedirects = 5;
};

struct FetchResult {
    bool ok = false;
    bool cancelled = false;
    QByteArray body;
    QString error; // what went wrong, for the user (Japanese)
};

// One download over http or https with Qt Network: redirects followed a few times (never from
// https to http), a timeout, a size cap. A failure is a result with a reason, never an exception
// or an ended program.
class Fetcher : public QObject {
    Q_OBJECT
public:
    explicit Fetcher(FetchLimits limits = {}, QObject* parent = nullptr);
    ~Fetcher() override;

    // Starts the download; `finished` follows exactly once.
    void start(const QUrl& url);
    void cancel();
    bool running() const { return m_reply != nullptr; }

    // Downloads in a local event loop and returns the result (for command-line jobs).
    FetchResult fetchAndWait(const QUrl& url);

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    void finished(const kazuna::FetchResult& result);

private:
    void finish(FetchResult result);
    void onReadyRead();
    void onFinished();
    void fail(const QString& error);

    FetchLimits m_limits;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_total;
    QByteArray m_body;
    QString m_failure;
    bool m_cancelled = false;
};

} // namespace kazuna
