#pragma once

#include <QDeadlineTimer>

#include <functional>

namespace mv {

// Called now and then while the network layer waits, so that a caller on a user-interface thread
// can process its pending events and say whether to go on: false stops the wait at once (Cancel,
// an interrupt), and the operation that waited throws NetError (Cancelled).
using NetIdleCallback = std::function<bool()>;

// Waits until the socket is ready for `events` (POLLIN and/or POLLOUT) or has an error or hang-up
// to report. Returns false when the deadline passes first. With an idle callback the wait is cut
// into short slices, and the callback runs between them and whenever a signal interrupts the
// wait; when it returns false, NetError (Cancelled) is thrown.
bool waitForSocket(int fd, short events, QDeadlineTimer deadline, const NetIdleCallback& idle);

} // namespace mv
