#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kazuna {

class Notifier;

// The local socket a running program listens on for the jobs of its data folder: named from the
// folder's canonical path, so two spellings of one folder meet and two folders never do.
QString handOffName(const QString& folder);

// What the running program answers a job: the job's exit status, its lines for standard output
// and the desktop notice to send (no title: none).
struct HandOffReply {
    int status = 1;
    QStringList lines;
    QString noticeTitle;
    QString noticeBody;
};
QByteArray encodeHandOffReply(const HandOffReply& reply);
std::optional<HandOffReply> decodeHandOffReply(const QByteArray& bytes);
QByteArray encodeUpdateRequest(const QString& url);
// The address of an update request; nothing for anything else.
std::optional<QString> decodeUpdateRequest(const QByteArray& bytes);

// Hands `--update` to the program that holds the folder: prints its answer, sends its notice and
// gives the exit status. Nothing when no program listens for the folder (the caller then says
// that the folder is in use).
std::optional<int> handOffUpdate(const QString& folder, const QString& url, Notifier& notifier);

} // namespace kazuna
