/*
 * Serves the redirect of a browser sign-in: a QTcpServer on the IPv4 loopback address at a
 * system-chosen port accepts connections, each socket collects its bytes until a blank line ends
 * the headers, and redirectAnswerOf decides whether the request carries the provider's answer.
 * m_answered lets only the first such answer produce the page and answered(); close() drops the
 * server and listen() begins again with a new one.
 */
#include "mail/oauth2/LoopbackRedirect.h"

#include "mail/oauth2/OAuth2Text.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace mv {

namespace {

// A browser's request line and headers fit easily; a peer that sends more is not a browser.
constexpr qsizetype kLargestRequest = 64 * 1024;

QByteArray escapedHtml(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

std::optional<QUrlQuery> redirectAnswerOf(const QByteArray& request)
{
    // "GET /?code=...&state=... HTTP/1.1": only the target counts.
    const qsizetype end = request.indexOf("\r\n");
    if (end < 0)
        return std::nullopt;
    // Splits on single blanks, so a request line with a doubled blank gives more than three parts
    // and is rejected.
    const QList<QByteArray> requestLine = request.left(end).split(' ');
    if (requestLine.size() != 3 || requestLine[0] != "GET")
        return std::nullopt;
    const QUrl target(QString::fromLatin1(requestLine[1]), QUrl::StrictMode);
    if (!target.isValid() || target.path() != QLatin1String("/"))
        return std::nullopt;
    // The provider writes the query as a form: "+" stands for a blank (HTML's urlencoded form).
    QUrlQuery query(target.query(QUrl::FullyEncoded).replace(u'+', QStringLiteral("%20")));
    if (!query.hasQueryItem(QStringLiteral("code")) && !query.hasQueryItem(QStringLiteral("error")))
        return std::nullopt;
    return query;
}

LoopbackRedirect::LoopbackRedirect(QObject* parent) : QObject(parent) {}

LoopbackRedirect::~LoopbackRedirect() = default;

Status LoopbackRedirect::listen()
{
    close();
    m_answered = false;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackRedirect::accept);
    // Port 0 lets the system choose; redirectUri() reads the chosen port back from the server.
    if (!m_server->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        const QString detail = m_server->errorString();
        close();
        return Failure{OAuth2Text::cannotListen(), detail};
    }
    return {};
}

void LoopbackRedirect::close()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

QString LoopbackRedirect::redirectUri() const
{
    if (!m_server)
        return {};
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server->serverPort());
}

void LoopbackRedirect::accept()
{
    // Takes every pending connection, not just one.
    while (QTcpSocket* socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        // Sockets become children of this object, not of the server, so they outlive close().
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackRedirect::readRequest(QTcpSocket* socket)
{
    // The bytes read so far are kept in a dynamic property of the socket, so a request arriving in
    // several reads is put together without a separate map.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    // Past 64 KiB the connection is dropped with no answer at all.
    if (request.size() > kLargestRequest) {
        socket->abort();
        return;
    }
    if (!request.contains("\r\n\r\n")) {
        socket->setProperty("request", request);
        return;
    }
    const std::optional<QUrlQuery> query = redirectAnswerOf(request);
    // Any answer after the first also gets 404, so reloading the page cannot emit answered() a
    // second time.
    if (!query || m_answered) {
        respond(socket, 404, "Not Found", QByteArray());
        return;
    }
    m_answered = true;
    const QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                            escapedHtml(OAuth2Text::browserPageTitle()) +
                            "</title></head><body><p>" +
                            escapedHtml(OAuth2Text::browserPageText()) + "</p></body></html>";
    respond(socket, 200, "OK", page);
    emit answered(*query);
}

void LoopbackRedirect::respond(QTcpSocket* socket, int status, const QByteArray& reason,
                               const QByteArray& body)
{
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                  "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                  QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + body);
    // The response is written before the disconnect, and disconnectFromHost waits for pending
    // writes before closing.
    socket->disconnectFromHost();
}

} // namespace mv
