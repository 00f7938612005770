#include "mail/smtp/SmtpClient.h"

#include "mail/smtp/LogonPolicy.h"
#include "platform/WipeSecret.h"
#include "platform/net/ResolveHost.h"

#include <QScopeGuard>
#include <QSysInfo>

#include <algorithm>

namespace mv {

namespace {

constexpr qint64 kReadChunk = 4096;
// Waiting long for the goodbye of a server that has all it needs helps nobody.
constexpr int kQuitReplyLimitMs = 10000;

// An address goes into MAIL FROM:<...> or RCPT TO:<...> as it is; anything that could end the
// command or the path (RFC 5321 4.1.2) is refused instead of sent.
bool isSafePath(const QString& address)
{
    for (QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == u'<' || c == u'>')
            return false;
    }
    return true;
}

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

// The base64 form of the secret made of `parts`, in order; every plain copy is wiped on the way.
QByteArray secretBase64(std::initializer_list<QStringView> parts)
{
    QByteArray plain;
    qsizetype length = 0;
    for (QStringView part : parts)
        length += part.size() * 3 + 1;
    plain.reserve(length); // no reallocation that would leave a copy behind
    for (QStringView part : parts) {
        QByteArray utf8 = part.toUtf8();
        plain.append(utf8);
        wipeSecret(utf8);
    }
    QByteArray encoded = plain.toBase64();
    wipeSecret(plain);
    return encoded;
}

// MAIL FROM, RCPT TO for each recipient, DATA: the name and the reply each is to get.
struct EnvelopeStep
{
    QString name;
    int expectedCode;
};

EnvelopeStep envelopeStepOf(qsizetype index, qsizetype count)
{
    if (index == 0)
        return {QStringLiteral("MAIL FROM"), 250};
    if (index + 1 == count)
        return {QStringLiteral("DATA"), 354};
    return {QStringLiteral("RCPT TO"), 250};
}

} // namespace

SmtpClient::SmtpClient(SmtpClientOptions options) : m_options(std::move(options)) {}

void SmtpClient::setIdleCallback(NetIdleCallback idle)
{
    m_idle = idle;
    m_connection.setIdleCallback(std::move(idle));
}

void SmtpClient::connectToServer(const QString& host, quint16 port, SmtpSecurity security)
{
    quit();
    m_host = host;
    m_port = port;
    m_security = security;
    m_state = State::Connecting;
    runUntil(State::Ready);
}

void SmtpClient::authenticate(const QString& userName, const QString& password)
{
    if (m_state != State::Ready)
        throw SmtpError(SmtpError::Kind::Protocol, QStringLiteral("authenticate: not connected"));
    m_userName = userName;
    m_password = password;
    m_bearerToken = false;
    runAuthentication();
}

void SmtpClient::authenticateWithToken(const QString& userName, const QString& accessToken)
{
    if (m_state != State::Ready)
        throw SmtpError(SmtpError::Kind::Protocol, QStringLiteral("authenticate: not connected"));
    m_userName = userName;
    m_password = accessToken;
    m_bearerToken = true;
    runAuthentication();
}

void SmtpClient::runAuthentication()
{
    const bool needsTls = m_security == SmtpSecurity::StartTls && !m_connection.isEncrypted();
    m_state = needsTls ? State::StartTls : State::ChooseAuth;
    try {
        runUntil(State::Authenticated);
    } catch (...) {
        wipeSecret(m_password);
        throw;
    }
    wipeSecret(m_password);
    m_state = State::Ready;
}

void SmtpClient::sendMail(const SmtpMessage& message, const SmtpProgress& progress)
{
    if (m_state != State::Ready)
        throw SmtpError(SmtpError::Kind::Protocol, QStringLiteral("send: not connected"));
    m_message = &message;
    m_progress = progress;
    m_state = State::CheckMessage;
    try {
        runUntil(State::Sent);
    } catch (...) {
        m_message = nullptr;
        throw;
    }
    m_message = nullptr;
    m_state = State::Ready;
}

void SmtpClient::quit() noexcept
{
    if (m_connection.isOpen()) {
        try {
            if (m_state == State::Ready) {
                const int limit = m_options.replyTimeoutMs;
                sendCommand("QUIT");
                readReply(limit < 0 || limit > kQuitReplyLimitMs ? kQuitReplyLimitMs : limit);
            }
        } catch (...) {
            // Closing anyway; a server that does not say goodbye changes nothing.
        }
    }
    dropConnection();
}

void SmtpClient::dropConnection() noexcept
{
    m_connection.close();
    m_input.clear();
    m_extensions = {};
    m_state = State::Disconnected;
}

void SmtpClient::runUntil(State goal)
{
    try {
        while (m_state != goal)
            m_state = step(m_state);
    } catch (const NetError& error) {
        dropConnection();
        throw SmtpError::fromNet(error);
    } catch (const SmtpError& error) {
        const bool usable = error.kind() == SmtpError::Kind::Reply ||
                            error.kind() == SmtpError::Kind::NoStartTls ||
                            error.kind() == SmtpError::Kind::TooLarge ||
                            error.kind() == SmtpError::Kind::BadAddress ||
                            error.kind() == SmtpError::Kind::PlainTextLogon ||
                            error.kind() == SmtpError::Kind::NoTokenLogon;
        // A refusal during connecting leaves nothing worth keeping; after that the session is
        // back where the operation started and QUIT can end it politely. (A step that leaves
        // the session out of step drops the connection itself.)
        if (usable && m_connection.isOpen() && m_state > State::Ready)
            m_state = State::Ready;
        else
            dropConnection();
        throw;
    }
}

SmtpClient::State SmtpClient::step(State state)
{
    switch (state) {
    case State::Connecting:
        return stepConnect();
    case State::TlsAtConnect:
        return stepTlsAtConnect();
    case State::Greeting:
        return stepGreeting();
    case State::Ehlo:
        return stepEhlo();
    case State::Helo:
        return stepHelo();
    case State::StartTls:
        return stepStartTls();
    case State::TlsAfterStartTls:
        return stepTlsAfterStartTls();
    case State::EhloAfterStartTls:
        return stepEhloAfterStartTls();
    case State::ChooseAuth:
        return stepChooseAuth();
    case State::AuthLogin:
        return stepAuthLogin();
    case State::AuthLoginUser:
        return stepAuthLoginUser();
    case State::AuthLoginPassword:
        return stepAuthLoginPassword();
    case State::AuthPlain:
        return stepAuthPlain();
    case State::AuthXOAuth2:
        return stepAuthXOAuth2();
    case State::AuthOAuthBearer:
        return stepAuthOAuthBearer();
    case State::CheckMessage:
        return stepCheckMessage();
    case State::Envelope:
        return stepEnvelope();
    case State::Content:
        return stepContent();
    case State::DataEnd:
        return stepDataEnd();
    case State::Disconnected:
    case State::Ready:
    case State::Authenticated:
    case State::Sent:
        break;
    }
    throw SmtpError(SmtpError::Kind::Protocol, QStringLiteral("no step from this state"));
}

SmtpClient::State SmtpClient::stepConnect()
{
    m_connection.connectTo(m_host, m_port, m_options.connectTimeoutMs);
    return m_security == SmtpSecurity::TlsAtConnect ? State::TlsAtConnect : State::Greeting;
}

SmtpClient::State SmtpClient::stepTlsAtConnect()
{
    m_connection.startTls(m_host, m_options.tls, m_options.replyTimeoutMs);
    return State::Greeting;
}

SmtpClient::State SmtpClient::stepGreeting()
{
    expect(readReply(), 220, QStringLiteral("greeting"));
    return State::Ehlo;
}

SmtpClient::State SmtpClient::stepEhlo()
{
    const SmtpReply reply = exchange(ehloCommand());
    if (reply.code != 250)
        return State::Helo; // RFC 5321 4.1.4: a server that does not know EHLO still knows HELO
    m_extensions = parseEhloReply(reply);
    return State::Ready;
}

SmtpClient::State SmtpClient::stepHelo()
{
    QByteArray command = ehloCommand();
    command.replace(0, 4, "HELO");
    expect(exchange(command), 250, QStringLiteral("HELO"));
    m_extensions = {};
    return State::Ready;
}

SmtpClient::State SmtpClient::stepStartTls()
{
    if (!m_extensions.startTls)
        throw SmtpError(SmtpError::Kind::NoStartTls,
                        QStringLiteral("the server does not offer STARTTLS"));
    expect(exchange("STARTTLS"), 220, QStringLiteral("STARTTLS"));
    return State::TlsAfterStartTls;
}

SmtpClient::State SmtpClient::stepTlsAfterStartTls()
{
    // Anything the server sent after its 220 would be taken as coming over TLS although it did
    // not; RFC 3207 section 5 calls for discarding it, and an honest server sends nothing.
    if (!m_input.isEmpty())
        throw SmtpError(SmtpError::Kind::Protocol, QStringLiteral("data after the STARTTLS reply"));
    m_connection.startTls(m_host, m_options.tls, m_options.replyTimeoutMs);
    return State::EhloAfterStartTls;
}

SmtpClient::State SmtpClient::stepEhloAfterStartTls()
{
    // RFC 3207 4.2: what was learnt before TLS is forgotten and asked again.
    const SmtpReply reply = exchange(ehloCommand());
    expect(reply, 250, QStringLiteral("EHLO"));
    m_extensions = parseEhloReply(reply);
    return State::ChooseAuth;
}

SmtpClient::State SmtpClient::stepChooseAuth()
{
    if (m_userName.isEmpty())
        return State::Authenticated;
    State next = State::Authenticated;
    if (m_bearerToken) {
        if (m_extensions.offersAuth(QStringLiteral("OAUTHBEARER")))
            next = State::AuthOAuthBearer;
        else if (m_extensions.offersAuth(QStringLiteral("XOAUTH2")))
            next = State::AuthXOAuth2;
        else
            throw SmtpError(SmtpError::Kind::NoTokenLogon,
                            QStringLiteral("the server offers neither OAUTHBEARER nor XOAUTH2"));
    } else if (m_extensions.offersAuth(QStringLiteral("LOGIN")))
        next = State::AuthLogin;
    else if (m_extensions.offersAuth(QStringLiteral("PLAIN")))
        next = State::AuthPlain;
    if (next != State::Authenticated)
        checkPlainTextLogon();
    return next;
}

void SmtpClient::checkPlainTextLogon() const
{
    const bool loopback = m_options.trustLoopback && m_connection.peerIsLoopback();
    if (!passwordMayBeSent(m_connection.isEncrypted(), loopback, m_options.allowPlainTextLogon))
        throw SmtpError(SmtpError::Kind::PlainTextLogon,
                        QStringLiteral("AUTH: the connection to %1 is not encrypted").arg(m_host));
}

SmtpClient::State SmtpClient::stepAuthLogin()
{
    expect(exchange("AUTH LOGIN"), 334, QStringLiteral("AUTH LOGIN"));
    return State::AuthLoginUser;
}

SmtpClient::State SmtpClient::stepAuthLoginUser()
{
    expect(exchange(m_userName.toUtf8().toBase64()), 334, QStringLiteral("AUTH LOGIN user name"));
    return State::AuthLoginPassword;
}

SmtpClient::State SmtpClient::stepAuthLoginPassword()
{
    QByteArray password = secretBase64({m_password});
    expect(exchangeSecret(password), 235, QStringLiteral("AUTH LOGIN password"));
    return State::Authenticated;
}

SmtpClient::State SmtpClient::stepAuthPlain()
{
    // RFC 4616: authorization identity (empty), NUL, user name, NUL, password.
    static constexpr char16_t kNul[] = u"\0";
    const QStringView separator(kNul, 1);
    QByteArray credentials = secretBase64({separator, m_userName, separator, m_password});
    QByteArray command = "AUTH PLAIN " + credentials;
    SmtpReply reply;
    try {
        reply = exchangeSecret(command);
        if (reply.code == 334) // a server that ignores the initial response asks for it (RFC 4954)
            reply = exchangeSecret(credentials);
    } catch (...) {
        wipeSecret(credentials);
        throw;
    }
    wipeSecret(credentials);
    expect(reply, 235, QStringLiteral("AUTH PLAIN"));
    return State::Authenticated;
}

// A refused token is answered with a 334 challenge that holds the server's error (a JSON
// object); the client must answer it before the server sends its final reply.
SmtpReply SmtpClient::exchangeTokenLogon(QByteArray& command, const QByteArray& errorAnswer)
{
    SmtpReply reply = exchangeSecret(command);
    if (reply.code == 334)
        reply = exchange(errorAnswer);
    return reply;
}

SmtpClient::State SmtpClient::stepAuthXOAuth2()
{
    // "user=" user ^A "auth=Bearer " token ^A ^A, in base64.
    static constexpr char16_t kSeparator[] = u"\x01";
    const QStringView ctrlA(kSeparator, 1);
    QByteArray command =
        "AUTH XOAUTH2 " +
        secretBase64({u"user=", m_userName, ctrlA, u"auth=Bearer ", m_password, ctrlA, ctrlA});
    expect(exchangeTokenLogon(command, QByteArray()), 235, QStringLiteral("AUTH XOAUTH2"));
    return State::Authenticated;
}

SmtpClient::State SmtpClient::stepAuthOAuthBearer()
{
    // RFC 7628 3.1: GS2 header naming the user (',' and '=' escaped), then key=value pairs
    // separated by ^A, ended by two.
    QString user = m_userName;
    user.replace(u'=', QStringLiteral("=3D")).replace(u',', QStringLiteral("=2C"));
    const QString gs2 = QStringLiteral("n,a=") + user + u',';
    const QString host = QStringLiteral("host=") + m_host;
    const QString port = QStringLiteral("port=") + QString::number(m_port);
    static constexpr char16_t kSeparator[] = u"\x01";
    const QStringView ctrlA(kSeparator, 1);
    QByteArray command =
        "AUTH OAUTHBEARER " + secretBase64({gs2, ctrlA, host, ctrlA, port, ctrlA, u"auth=Bearer ",
                                            m_password, ctrlA, ctrlA});
    // RFC 7628 3.2.3: the error challenge is answered with a single ^A.
    expect(exchangeTokenLogon(command, QByteArray("\x01").toBase64()), 235,
           QStringLiteral("AUTH OAUTHBEARER"));
    return State::Authenticated;
}

SmtpClient::State SmtpClient::stepCheckMessage()
{
    const SmtpMessage& message = *m_message;
    if (message.recipients.isEmpty())
        throw SmtpError(SmtpError::Kind::BadAddress, QStringLiteral("no recipient"));
    if (!isSafePath(message.sender))
        throw SmtpError(SmtpError::Kind::BadAddress, QStringLiteral("sender address unusable"));
    for (const QString& recipient : message.recipients) {
        if (recipient.isEmpty() || !isSafePath(recipient))
            throw SmtpError(SmtpError::Kind::BadAddress,
                            QStringLiteral("recipient address unusable"));
    }
    // RFC 1870: a message over the announced limit is not offered at all.
    if (m_extensions.size && m_extensions.sizeLimit > 0 && message.size > m_extensions.sizeLimit)
        throw SmtpError::tooLarge(message.size, m_extensions.sizeLimit);
    return State::Envelope;
}

QList<QByteArray> SmtpClient::envelopeCommands() const
{
    const SmtpMessage& message = *m_message;
    QByteArray mailFrom = "MAIL FROM:<" + message.sender.toUtf8() + ">";
    if (m_extensions.size)
        mailFrom += " SIZE=" + QByteArray::number(message.size);
    bool ascii = isAscii(message.sender);
    for (const QString& recipient : message.recipients)
        ascii = ascii && isAscii(recipient);
    if (!ascii && m_extensions.smtpUtf8)
        mailFrom += " SMTPUTF8";
    QList<QByteArray> commands{mailFrom};
    for (const QString& recipient : message.recipients)
        commands.append("RCPT TO:<" + recipient.toUtf8() + ">");
    commands.append("DATA");
    return commands;
}

SmtpClient::State SmtpClient::stepEnvelope()
{
    const QList<QByteArray> commands = envelopeCommands();
    if (m_extensions.pipelining)
        sendEnvelopePipelined(commands);
    else
        sendEnvelopeInTurn(commands);
    return State::Content;
}

void SmtpClient::sendEnvelopeInTurn(const QList<QByteArray>& commands)
{
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const EnvelopeStep command = envelopeStepOf(i, commands.size());
        expect(exchange(commands[i]), command.expectedCode, command.name);
    }
}

void SmtpClient::sendEnvelopePipelined(const QList<QByteArray>& commands)
{
    // RFC 2920: the whole envelope and DATA go in one write; the replies come back in order and
    // every one of them is read, so that the session stays in step.
    sendCommand(commands.join("\r\n"));
    std::optional<SmtpError> firstFailure;
    int lastCode = 0;
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const EnvelopeStep command = envelopeStepOf(i, commands.size());
        const SmtpReply reply = readReply();
        if (reply.code != command.expectedCode && !firstFailure)
            firstFailure = SmtpError::fromReply(reply.code, command.name, reply.lines.value(0));
        lastCode = reply.code;
    }
    if (!firstFailure)
        return;
    // DATA was accepted although something before it failed: the server now waits for a text
    // that must not go out, and only closing the connection ends DATA without delivering
    // (RFC 5321 4.1.1.4).
    if (lastCode == 354)
        dropConnection();
    throw *firstFailure;
}

SmtpClient::State SmtpClient::stepContent()
{
    const SmtpMessage& message = *m_message;
    m_dataTotal = message.wireSize + 3;
    m_dataWritten = 0;
    m_dataReported = 0;
    // Progress follows what the server has taken, also while a write waits for room.
    m_connection.setIdleCallback([this] {
        reportProgress();
        return !m_idle || m_idle();
    });
    const auto restoreIdle = qScopeGuard([this] { m_connection.setIdleCallback(m_idle); });
    std::optional<NetError> writeFailure;
    QByteArray tail; // the last two bytes written
    const SmtpChunkSink sink = [&](const char* data, qsizetype size) {
        try {
            m_connection.writeAll(data, size, m_options.replyTimeoutMs);
        } catch (const NetError& error) {
            writeFailure = error;
            return false;
        }
        tail =
            size >= 2 ? QByteArray(data + size - 2, 2) : (tail + QByteArray(data, size)).right(2);
        m_dataWritten += size;
        reportProgress(true); // the caller hears of every chunk, moved on or not
        // A fast connection never waits, so the idle callback is asked here too.
        if (m_idle && !m_idle()) {
            writeFailure = NetError(NetErrorKind::Cancelled, QStringLiteral("cancelled"));
            return false;
        }
        return true;
    };
    if (const Status written = message.write(sink); !written) {
        if (writeFailure)
            throw *writeFailure;
        throw SmtpError(SmtpError::Kind::MessageSource, written.error());
    }
    // The closing line must stand on a line of its own (RFC 5321 4.1.1.4).
    const QByteArray ending = tail == "\r\n" ? QByteArray(".\r\n") : QByteArray("\r\n.\r\n");
    m_connection.writeAll(ending.constData(), ending.size(), m_options.replyTimeoutMs);
    m_dataWritten = m_dataTotal;
    reportProgress();
    return State::DataEnd;
}

void SmtpClient::reportProgress(bool always)
{
    if (!m_progress)
        return;
    const qint64 acknowledged =
        std::max<qint64>(0, m_dataWritten - m_connection.unacknowledgedBytes());
    if (acknowledged <= m_dataReported && !always)
        return;
    m_dataReported = std::max(m_dataReported, acknowledged);
    m_progress(m_dataReported, m_dataTotal);
}

SmtpClient::State SmtpClient::stepDataEnd()
{
    // The message is complete on the server's side: Cancel cannot take it back, and dropping
    // the connection now would only hide whether it was accepted. The idle callback keeps the
    // caller's events going while the rest of the text drains, but cannot stop the wait.
    m_connection.setIdleCallback([this] {
        reportProgress();
        if (m_idle)
            m_idle();
        return true;
    });
    const auto restoreIdle = qScopeGuard([this] { m_connection.setIdleCallback(m_idle); });
    const int limit = m_options.replyTimeoutMs < 0 || m_options.dataEndReplyTimeoutMs < 0
                          ? -1
                          : std::max(m_options.replyTimeoutMs, m_options.dataEndReplyTimeoutMs);
    const SmtpReply reply = readReply(limit);
    // Whatever it says, the server has read all of the text.
    m_dataWritten = m_dataTotal;
    if (m_progress && m_dataReported < m_dataTotal) {
        m_dataReported = m_dataTotal;
        m_progress(m_dataTotal, m_dataTotal);
    }
    expect(reply, 250, QStringLiteral("end of data"));
    return State::Sent;
}

QByteArray SmtpClient::ehloCommand() const
{
    QString domain = m_options.ehloDomain;
    if (domain.isEmpty()) {
        // RFC 5321 4.1.4: a fully qualified name, else the address literal of this end.
        const QString machine = QSysInfo::machineHostName();
        domain = machine.contains(u'.') && isValidHostName(machine)
                     ? machine
                     : m_connection.localAddressLiteral();
    }
    return "EHLO " + domain.toUtf8();
}

void SmtpClient::sendCommand(const QByteArray& command)
{
    const QByteArray line = command + "\r\n";
    m_connection.writeAll(line.constData(), line.size(), m_options.replyTimeoutMs);
}

// A command that carries a secret: it and the line made of it are wiped once sent.
SmtpReply SmtpClient::exchangeSecret(QByteArray& command)
{
    QByteArray line = command + "\r\n";
    wipeSecret(command);
    try {
        m_connection.writeAll(line.constData(), line.size(), m_options.replyTimeoutMs);
    } catch (...) {
        wipeSecret(line);
        throw;
    }
    wipeSecret(line);
    return readReply();
}

SmtpReply SmtpClient::readReply(int timeoutMs)
{
    // A server that sends a byte now and then must not hold the client for longer than the limit.
    const QDeadlineTimer deadline =
        timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    for (;;) {
        if (std::optional<SmtpReply> reply = takeSmtpReply(m_input))
            return *reply;
        char buffer[kReadChunk];
        const qint64 got = m_connection.readSome(buffer, sizeof buffer, deadline);
        if (got == 0)
            throw NetError(NetErrorKind::Closed,
                           QStringLiteral("the server closed the connection"));
        m_input.append(buffer, got);
    }
}

SmtpReply SmtpClient::exchange(const QByteArray& command)
{
    sendCommand(command);
    return readReply();
}

void SmtpClient::expect(const SmtpReply& reply, int code, const QString& command) const
{
    if (reply.code != code)
        throw SmtpError::fromReply(reply.code, command, reply.lines.value(0));
}

} // namespace mv
