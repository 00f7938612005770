/*
 * Builds the exception thrown for network failures, and turns an errno value into a failure kind,
 * with the system's message appended to the caller's label.
 */
#include "platform/net/NetError.h"

#include <cerrno>
#include <cstring>

namespace mv {

NetError::NetError(NetErrorKind kind, const QString& detail, int systemCode)
    : std::runtime_error(detail.toStdString()), m_kind(kind), m_systemCode(systemCode)
{
}

NetError netErrorFromErrno(int errnoValue, const QString& what)
{
    // Refused, timed-out, reset and broken-pipe errors get their own kinds; every other errno
    // value counts as Io.
    NetErrorKind kind = NetErrorKind::Io;
    if (errnoValue == ECONNREFUSED)
        kind = NetErrorKind::ConnectionRefused;
    else if (errnoValue == ETIMEDOUT)
        kind = NetErrorKind::TimedOut;
    else if (errnoValue == ECONNRESET || errnoValue == EPIPE)
        kind = NetErrorKind::Closed;
    return NetError(kind,
                    what + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errnoValue)),
                    errnoValue);
}

} // namespace mv
