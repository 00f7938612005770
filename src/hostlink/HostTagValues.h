#pragma once

#include <QList>
#include <QStringList>

namespace mv {

// Whether the host offers the values of message tags (_GetCustomInfo is optional).
bool hostHasTagValues();

// The host's values of the message tags `codes` for the photo `itemId`, through _GetCustomInfo:
// one line per code, in the order of the codes, as the host gives them. The code count goes
// with the codes; the call is made without HostCallLock. Empty when the host does not offer
// the function.
QStringList hostTagValues(qint32 itemId, const QList<quint16>& codes);

} // namespace mv
