#pragma once

#include "platform/net/NetError.h"

#include <QList>
#include <QString>

#include <sys/socket.h>

namespace mv {

// One address a host name resolved to, ready for connect().
struct ResolvedAddress
{
    sockaddr_storage address{};
    socklen_t length = 0;

    int family() const { return address.ss_family; }
    QString text() const; // "192.0.2.1" or "2001:db8::1", for logs
};

// Resolves a host name (or a numeric IPv4/IPv6 address, also in brackets) to every IPv6 and IPv4
// address it has, in the resolver's order of preference. Names with non-ASCII letters are looked
// up in their ASCII (IDNA) form. Throws NetError: NoAddress for a text that is no valid host
// name, otherwise the kind that ResolverErrorKind gives.
QList<ResolvedAddress> resolveHost(const QString& host, quint16 port);

// The kind of a getaddrinfo() failure (an EAI_* code).
NetErrorKind resolverErrorKind(int gaiCode);

// An IPv4 or IPv6 address in numeric form (without brackets).
bool isIpLiteral(const QString& text);

// Syntax of a host name (RFC 1123 labels, ASCII form) or of an IP address literal.
bool isValidHostName(const QString& host);

} // namespace mv
