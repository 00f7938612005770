#pragma once

class QWidget;

namespace mv {

// Shows window application-modal and runs a nested event loop until it is closed or hidden.
// An error that escapes an event handler of a Qt widget (one that is not guarded) ends up here;
// it is reported to the host and the loop goes on, so the window stays usable.
void runModal(QWidget* window);

} // namespace mv
