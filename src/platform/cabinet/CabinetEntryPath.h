#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace mv {

// Where a stored entry name puts its file, relative to the folder a cabinet is unpacked into.
// "\" separates folders (the archive's own separator), and so does "/"; empty and "." elements
// are dropped; the result joins the elements with "/" ("images\frame.gif" gives
// "images/frame.gif").
//
// A name that could lead outside the folder is refused with a Failure: an absolute name ("\x",
// "/x", "\\server\share\x"), a drive letter ("C:x", "C:\x"), a ".." element anywhere, and a
// name that names no file (empty, ".", ending in a separator).
Result<QString> cabinetEntryPath(const QString& storedName);

// The elements of a relative path as cabinetEntryPath gives it, or an empty list when the path
// is not such a path (absolute, with a drive letter, "..", "." or empty elements).
QStringList confinedPathElements(const QString& relativePath);

} // namespace mv
