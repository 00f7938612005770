// SMTP replies from a hostile server. The input is a string of replies separated by NUL bytes
// (the first byte picks the security mode). First the reply parser takes the whole input as it
// would arrive; then a scripted server on 127.0.0.1 answers a real client's greeting, commands
// and message with those replies, one per line it receives, and closes when they run out. The
// client may fail only with SmtpError, and every failure must have a text for the user.
#include "mail/smtp/DeliveryErrorMessage.h"
#include "mail/smtp/SmtpClient.h"
#include "mail/smtp/SmtpExtensions.h"
#include "mail/smtp/SmtpReply.h"

#include "fuzz/FuzzSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace mv;

namespace {

void parseDirectly(const QByteArray& input)
{
    QByteArray buffer;
    // Bytes arrive in pieces of any size: feed them in uneven steps.
    for (qsizetype at = 0, step = 1; at < input.size(); at += step, step = step * 3 % 17 + 1) {
        buffer += input.mid(at, step);
        try {
            while (std::optional<SmtpReply> reply = takeSmtpReply(buffer)) {
                FUZZ_ASSERT(reply->code >= 0 && reply->code <= 999);
                FUZZ_ASSERT(!reply->lines.isEmpty());
                (void)parseEhloReply(*reply);
            }
        } catch (const SmtpError& error) {
            FUZZ_ASSERT(error.kind() == SmtpError::Kind::Protocol);
            buffer.clear();
        }
    }
}

int listenOnLoopback(quint16* port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 4) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    *port = ntohs(address.sin_port);
    return listener;
}

bool sendAll(int fd, const QByteArray& bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n =
            ::send(fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        at += n;
    }
    return true;
}

// Plays the replies to one client: the first at once, then one per line received; during the
// message text (after a 354 to DATA) only the closing "." line is answered.
void serve(int listener, const QList<QByteArray>& replies)
{
    pollfd waiting = {listener, POLLIN, 0};
    if (::poll(&waiting, 1, 2000) <= 0)
        return;
    const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return;
    qsizetype next = 0;
    bool inText = false;
    bool dataAsked = false;
    QByteArray received;
    bool open = replies.isEmpty() || sendAll(peer, replies[next++]);
    while (open && next < replies.size()) {
        pollfd reading = {peer, POLLIN, 0};
        if (::poll(&reading, 1, 2000) <= 0)
            break;
        char chunk[4096];
        const ssize_t n = ::recv(peer, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        received.append(chunk, n);
        qsizetype end;
        while (open && next < replies.size() && (end = received.indexOf('\n')) >= 0) {
            const QByteArray line = received.left(end + 1).trimmed();
            received.remove(0, end + 1);
            if (inText && line != ".")
                continue;
            if (!inText && line.toUpper() == "DATA")
                dataAsked = true;
            const QByteArray& reply = replies[next++];
            inText = !inText && dataAsked && reply.startsWith("354");
            if (inText)
                dataAsked = false;
            open = sendAll(peer, reply);
        }
    }
    ::shutdown(peer, SHUT_RDWR);
    ::close(peer);
}

void converse(const QByteArray& script, SmtpSecurity security)
{
    static quint16 port = 0;
    static const int listener = listenOnLoopback(&port);
    const QList<QByteArray> replies = script.split('\0');
    std::thread server(serve, listener, replies);

    SmtpClientOptions options;
    options.connectTimeoutMs = 2000;
    options.replyTimeoutMs = 100; // a reply cut short by the script waits this long at most
    options.ehloDomain = QStringLiteral("fuzz.example");
    SmtpClient client(options);
    SmtpMessage message;
    message.sender = QStringLiteral("ann@example.org");
    message.recipients = {QStringLiteral("bob@example.org"), QStringLiteral("cy@example.org")};
    const QByteArray text = "Subject: fuzz\r\n\r\nHello\r\n";
    message.size = message.wireSize = text.size();
    message.write = [&](const SmtpChunkSink& sink) -> mv::Status {
        return sink(text.constData(), text.size()) ? mv::Status() : mv::Status(mv::Failure{});
    };
    DeliveryStage stage = DeliveryStage::Connect;
    try {
        client.connectToServer(QStringLiteral("127.0.0.1"), port, security);
        stage = DeliveryStage::Authenticate;
        client.authenticate(QStringLiteral("ann"), QStringLiteral("secret"));
        stage = DeliveryStage::Send;
        client.sendMail(message);
    } catch (const SmtpError& error) {
        FUZZ_ASSERT(!deliveryErrorMessage(stage, error, QStringLiteral("127.0.0.1")).isEmpty());
    }
    client.quit();
    server.join();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray script = fuzz::bytesOf(data + 1, size - 1);
    parseDirectly(QByteArray(script).replace('\0', '\n'));
    converse(script, data[0] & 1 ? SmtpSecurity::StartTls : SmtpSecurity::None);
    return 0;
}
