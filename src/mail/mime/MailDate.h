#pragma once

#include <QByteArray>
#include <QDateTime>

namespace mv {

// The Date header's value (RFC 5322 3.3): "Tue, 05 Mar 2024 14:07:09 +0100", in the time's own
// zone with its numeric offset, English names whatever the locale.
QByteArray formatMailDate(const QDateTime& time);

} // namespace mv
