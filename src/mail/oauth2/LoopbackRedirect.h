#pragma once

#include "platform/Result.h"

#include <QObject>
#include <QString>
#include <QUrlQuery>

#include <optional>

class QTcpServer;
class QTcpSocket;

namespace mv {

// What a request the browser sent to the loopback listener carries: the query of a GET of "/"
// that holds "code" or "error" (a "+" in it is a blank, as in a form); none for any other
// request (a favicon, a request cut short, something else entirely).
std::optional<QUrlQuery> redirectAnswerOf(const QByteArray& request);

// The redirect target of a sign-in in the system browser (RFC 8252 7.3): an HTTP listener on
// 127.0.0.1 at a port the system picks. The first request whose query carries "code" or "error"
// is the provider's answer: the browser is shown a short page and answered() is emitted once;
// every other request (a favicon) gets 404. Nothing but 127.0.0.1 is listened on.
class LoopbackRedirect : public QObject
{
    Q_OBJECT

  public:
    explicit LoopbackRedirect(QObject* parent = nullptr);
    ~LoopbackRedirect() override;

    Status listen();
    void close();
    // "http://127.0.0.1:<port>/"; empty before listen().
    QString redirectUri() const;

  signals:
    void answered(const QUrlQuery& query);

  private:
    void accept();
    void readRequest(QTcpSocket* socket);
    void respond(QTcpSocket* socket, int status, const QByteArray& reason, const QByteArray& body);

    QTcpServer* m_server = nullptr;
    bool m_answered = false;
};

} // namespace mv
