/*
 * Checks host-name syntax and resolves names or numeric addresses to TCP socket addresses through
 * getaddrinfo. Bracketed literals are unwrapped first. Names with non-ASCII letters go through
 * Qt's IDNA conversion for both the syntax check and the lookup. Resolver failures become
 * NetError, with the kind chosen from the EAI code.
 */
#include "platform/net/ResolveHost.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <netdb.h>

namespace mv {

namespace {

QString withoutBrackets(const QString& host)
{
    // The length test keeps "[]" as it is, while "[::1]" becomes "::1".
    if (host.size() > 2 && host.startsWith(u'[') && host.endsWith(u']'))
        return host.mid(1, host.size() - 2);
    return host;
}

bool isValidLabel(QStringView label)
{
    // A label holds 1 to 63 characters and neither starts nor ends with a hyphen, so "-mx" and
    // "mx-" fail.
    if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    for (QChar c : label) {
        // '_' is not allowed by RFC 1123 but exists in real names; let the resolver judge it.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            return false;
    }
    return true;
}

QByteArray asciiName(const QString& host)
{
    return QUrl::toAce(host, QUrl::AceTransitionalProcessing);
}

} // namespace

bool isIpLiteral(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    // Sized for an IPv6 address, the larger of the two forms, so either parse fits.
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, latin.constData(), buffer) == 1 ||
           inet_pton(AF_INET6, latin.constData(), buffer) == 1;
}

QString ResolvedAddress::text() const
{
    char buffer[NI_MAXHOST] = {};
    // NI_NUMERICHOST gives the numeric form without a reverse lookup; any failure yields "?".
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, buffer, sizeof buffer,
                    nullptr, 0, NI_NUMERICHOST) != 0)
        return QStringLiteral("?");
    return QString::fromLatin1(buffer);
}

bool isValidHostName(const QString& host)
{
    if (isIpLiteral(withoutBrackets(host)))
        return true;
    QString ascii = QString::fromLatin1(asciiName(host));
    // One trailing dot is allowed: "mx.example.org." is checked as "mx.example.org". The ASCII
    // form must then hold 1 to 253 characters, so a name the IDNA conversion rejects (empty
    // result) fails here.
    if (ascii.endsWith(u'.'))
        ascii.chop(1);
    if (ascii.isEmpty() || ascii.size() > 253)
        return false;
    const auto labels = QStringView(ascii).split(u'.');
    for (QStringView label : labels) {
        if (!isValidLabel(label))
            return false;
    }
    return true;
}

NetErrorKind resolverErrorKind(int gaiCode)
{
    switch (gaiCode) {
    case EAI_NONAME:
        return NetErrorKind::HostNotFound;
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
        return NetErrorKind::NoAddress;
    default:
        return NetErrorKind::Io;
    }
}

QList<ResolvedAddress> resolveHost(const QString& host, quint16 port)
{
    if (!isValidHostName(host))
        throw NetError(NetErrorKind::NoAddress, QStringLiteral("not a valid host name"));
    const QString bare = withoutBrackets(host);
    const QByteArray name = isIpLiteral(bare) ? bare.toLatin1() : asciiName(bare);
    const QByteArray service = QByteArray::number(port);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(name.constData(), service.constData(), &hints, &list);
    if (rc != 0) {
        // For EAI_SYSTEM the cause is in errno, so that becomes the system code; the kind still
        // comes from the EAI code (Io).
        const int code = rc == EAI_SYSTEM ? errno : rc;
        throw NetError(
            resolverErrorKind(rc),
            QStringLiteral("resolving %1: %2")
                .arg(QString::fromLatin1(name), QString::fromLocal8Bit(gai_strerror(rc))),
            code);
    }
    // Frees the list on every path from here, including the throw below.
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(list, &freeaddrinfo);

    QList<ResolvedAddress> result;
    for (const addrinfo* it = list; it; it = it->ai_next) {
        // Only IPv4 and IPv6 entries are kept; if none remain, the host counts as having no
        // address.
        if (it->ai_family != AF_INET && it->ai_family != AF_INET6)
            continue;
        ResolvedAddress entry;
        memcpy(&entry.address, it->ai_addr, it->ai_addrlen);
        entry.length = it->ai_addrlen;
        result.append(entry);
    }
    if (result.isEmpty())
        throw NetError(NetErrorKind::NoAddress, QStringLiteral("no IPv4 or IPv6 address"));
    return result;
}

} // namespace mv
