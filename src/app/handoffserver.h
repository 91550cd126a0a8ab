#pragma once

#include <QLocalServer>
#include <QObject>

class QLocalSocket;

namespace kazuna {

class ProgramContext;

// While the program holds its data folder, the timer's `kazuna --update` cannot: it hands the
// update over to this server (see handOffUpdate). The program downloads and merges the results
// itself, its windows follow and tell the player of new wins, and the job gets the outcome to
// print. One update at a time: a job arriving meanwhile is refused with a clear message.
class HandOffServer : public QObject {
    Q_OBJECT
public:
    explicit HandOffServer(ProgramContext& program, QObject* parent = nullptr);
    // Listens on the folder's name. A socket left behind by a program that ended without closing
    // it is taken over: whoever holds the folder lock owns the name.
    bool listen();

private:
    void take();
    void serve(QLocalSocket* socket);
    void update(QLocalSocket* socket, const QString& url);

    ProgramContext& m_program;
    QLocalServer m_server;
    bool m_busy = false;
};

} // namespace kazuna
