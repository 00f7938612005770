#pragma once

#include <QDeadlineTimer>

#include <functional>

namespace mv {

// Called now and then while the network layer waits, so that a caller on a user-interface thread
// can process its pending events (and, for example, note a click on Cancel).
using NetIdleCallback = std::function<void()>;

// Waits until the socket is ready for `events` (POLLIN and/or POLLOUT) or has an error or hang-up
// to report. Returns false when the deadline passes first. With an idle callback the wait is cut
// into short slices and the callback runs between them.
bool waitForSocket(int fd, short events, QDeadlineTimer deadline, const NetIdleCallback& idle);

} // namespace mv
