#pragma once

#include "mail/smtp/SmtpError.h"
#include "mail/smtp/SmtpExtensions.h"
#include "mail/smtp/SmtpMessage.h"
#include "mail/smtp/SmtpSecurity.h"
#include "platform/net/NetConnection.h"
#include "platform/net/TlsOptions.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace mv {

struct SmtpClientOptions
{
    int connectTimeoutMs = 30000; // per address tried
    int replyTimeoutMs = 60000;   // per whole reply, TLS handshake and each wait while writing
    TlsOptions tls;
    QString ehloDomain; // empty: the machine's fully qualified name, else its address literal
    // Send the password over an unencrypted connection to a server that is not on a loopback
    // address (see LogonPolicy); off: such a logon is refused (SmtpError PlainTextLogon).
    bool allowPlainTextLogon = false;
    // A server on a loopback address counts as this machine's own: nothing it receives crosses a
    // network. Off, it is treated like any other server (tests of the refusal use this).
    bool trustLoopback = true;
    // The reply to the final "." (RFC 5321 4.5.3.2.6: 10 minutes), or replyTimeoutMs when that
    // is longer: the server may be checking the message, and giving up then makes a retry
    // send it twice.
    int dataEndReplyTimeoutMs = 600000;
};

// Bytes of the DATA text the server has acknowledged so far (closing line included; what still
// waits in this machine's queues does not count) and their total. Never goes back; reported
// after every chunk of the text and whenever it moves while the client waits.
using SmtpProgress = std::function<void(qint64 sent, qint64 total)>;

// An SMTP client (RFC 5321) as an explicit state machine: each public operation sets a start
// state and runs the steps until its goal state; every step is one small function that does one
// exchange with the server and names the next state.
//
// Error contract: every operation throws SmtpError on failure. After a refusal by the server
// (Kind::Reply, NoStartTls, TooLarge, BadAddress before DATA) or a refused plain-text logon
// (PlainTextLogon) the connection stays usable and only quit() is left to do; after a network,
// protocol or message failure, or when the idle callback stopped the exchange (Cancelled), the
// connection has already been dropped without QUIT, so that a half-sent message is never
// completed.
//
// The password (or access token) is held only during authenticate(); the buffers that carried it to
// the connection are overwritten before they are freed.
class SmtpClient
{
  public:
    enum class State
    {
        Disconnected,
        // connectToServer
        Connecting,
        TlsAtConnect,
        Greeting,
        Ehlo,
        Helo,
        Ready,
        // authenticate
        StartTls,
        TlsAfterStartTls,
        EhloAfterStartTls,
        ChooseAuth,
        AuthLogin,
        AuthLoginUser,
        AuthLoginPassword,
        AuthPlain,
        AuthXOAuth2,
        AuthOAuthBearer,
        Authenticated,
        // sendMail
        CheckMessage,
        Envelope,
        Content,
        DataEnd,
        Sent,
    };

    explicit SmtpClient(SmtpClientOptions options = {});

    const SmtpClientOptions& options() const { return m_options; }
    void setOptions(const SmtpClientOptions& options) { m_options = options; }
    // Runs now and then while the client waits on the network (see WaitForSocket), and after
    // every chunk of the message text; returning false stops the exchange at once (Cancelled).
    // Once the final "." has gone the message is the server's to deliver: the callback still
    // runs, but the client waits for the server's reply whatever it returns, so that the
    // outcome is known.
    void setIdleCallback(NetIdleCallback idle);

    // TCP connection, the TLS handshake for TlsAtConnect, the greeting, EHLO or else HELO.
    void connectToServer(const QString& host, quint16 port, SmtpSecurity security);
    // STARTTLS and EHLO again for StartTls; then AUTH LOGIN, or AUTH PLAIN when the server
    // offers PLAIN but not LOGIN. An empty user name, or a server without either, means no logon.
    void authenticate(const QString& userName, const QString& password);
    // The same with an OAuth2 access token: AUTH OAUTHBEARER (RFC 7628) when the server offers
    // it, else AUTH XOAUTH2. A server that offers neither is refused with NoTokenLogon. A refused
    // token is answered as both mechanisms require (an empty line for XOAUTH2, %x01 for
    // OAUTHBEARER) and the server's final reply is thrown. The token is wiped like a password.
    void authenticateWithToken(const QString& userName, const QString& accessToken);
    // MAIL, RCPT for every recipient and DATA (pipelined when offered), the text and ".".
    void sendMail(const SmtpMessage& message, const SmtpProgress& progress = {});
    // The polite QUIT when the connection is usable, then closes it; never throws.
    void quit() noexcept;

    bool isConnected() const { return m_connection.isOpen(); }
    bool isEncrypted() const { return m_connection.isEncrypted(); }
    QString tlsVersion() const { return m_connection.tlsVersion(); }
    State state() const { return m_state; }
    const SmtpExtensions& extensions() const { return m_extensions; }

  private:
    void runUntil(State goal);
    State step(State state);

    State stepConnect();
    State stepTlsAtConnect();
    State stepGreeting();
    State stepEhlo();
    State stepHelo();
    State stepStartTls();
    State stepTlsAfterStartTls();
    State stepEhloAfterStartTls();
    State stepChooseAuth();
    State stepAuthLogin();
    State stepAuthLoginUser();
    State stepAuthLoginPassword();
    State stepAuthPlain();
    State stepAuthXOAuth2();
    State stepAuthOAuthBearer();
    void runAuthentication();
    SmtpReply exchangeTokenLogon(QByteArray& command, const QByteArray& errorAnswer);
    State stepCheckMessage();
    State stepEnvelope();
    State stepContent();
    State stepDataEnd();

    QByteArray ehloCommand() const;
    QList<QByteArray> envelopeCommands() const;
    void sendEnvelopeInTurn(const QList<QByteArray>& commands);
    void sendEnvelopePipelined(const QList<QByteArray>& commands);
    void sendCommand(const QByteArray& command);
    SmtpReply exchangeSecret(QByteArray& command);
    void checkPlainTextLogon() const;
    SmtpReply readReply() { return readReply(m_options.replyTimeoutMs); }
    SmtpReply readReply(int timeoutMs); // the limit holds for the whole reply, not each read
    SmtpReply exchange(const QByteArray& command);
    void expect(const SmtpReply& reply, int code, const QString& command) const;
    void dropConnection() noexcept;
    void reportProgress(bool always = false);

    SmtpClientOptions m_options;
    NetConnection m_connection;
    QByteArray m_input; // received and not yet parsed
    State m_state = State::Disconnected;
    SmtpExtensions m_extensions;

    QString m_host;
    quint16 m_port = 0;
    SmtpSecurity m_security = SmtpSecurity::None;
    QString m_userName;
    QString m_password; // or the access token with m_bearerToken
    bool m_bearerToken = false;
    const SmtpMessage* m_message = nullptr;
    SmtpProgress m_progress;
    qint64 m_dataWritten = 0; // bytes of the text given to the connection
    qint64 m_dataTotal = 0;
    qint64 m_dataReported = 0; // the last progress reported
    NetIdleCallback m_idle;
};

} // namespace mv
