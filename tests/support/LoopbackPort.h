/*
 * Binds a stream socket to the loopback address with port zero so the kernel picks a free port,
 * reads that port back with getsockname, then closes the socket, so nothing holds the port
 * afterwards.
 */
#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// A port of the loopback interface on which nothing listens: one that was free a moment ago.
inline quint16 unusedLoopbackPort(int family = AF_INET)
{
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zero-filled, so the port stays zero and bind lets the kernel choose one.
    sockaddr_storage address{};
    socklen_t length = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    if (family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    } else {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_loopback;
    }
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The port comes back in network byte order, and ntohs converts it.
    const quint16 port =
        ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    close(fd);
    return port;
}

} // namespace testsupport
