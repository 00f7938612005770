#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mv {

// The lines of a design file's bytes. A byte order mark chooses the encoding; without one the
// text is UTF-8 when it is valid UTF-8 and Latin-1 otherwise (older designs were written in a
// single-byte code page). CR, LF and CR LF each end a line; a line end at the very end does not
// start another line.
QStringList decodeTemplateLines(const QByteArray& data);

// The lines with CR LF after every one, the last included.
QString joinTemplateLines(const QStringList& lines);

} // namespace mv
