#include "platform/net/WaitForSocket.h"

#include "platform/net/NetError.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace mv {

namespace {
constexpr qint64 kIdleSliceMs = 50;
}

bool waitForSocket(int fd, short events, QDeadlineTimer deadline, const NetIdleCallback& idle)
{
    for (;;) {
        qint64 waitMs = deadline.remainingTime(); // -1 when the deadline never passes
        if (idle)
            waitMs = waitMs < 0 ? kIdleSliceMs : std::min(waitMs, kIdleSliceMs);
        pollfd entry{fd, events, 0};
        const int rc = poll(&entry, 1, int(waitMs));
        if (rc > 0)
            return true;
        if (rc < 0 && errno != EINTR)
            throw netErrorFromErrno(errno, QStringLiteral("poll"));
        // Asked after an interrupted wait too: Ctrl-C must not wait for the next slice.
        if (idle && !idle())
            throw NetError(NetErrorKind::Cancelled, QStringLiteral("cancelled"));
        if (deadline.hasExpired())
            return false;
    }
}

} // namespace mv
