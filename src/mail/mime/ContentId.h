#pragma once

#include <QString>

namespace mv {

// The file-name part of a path: the text after the last "/"; a path without one is its own
// file-name part. Package entries name their folders with "\" in the archive: turn those into
// "/" first (PackageEntryPath).
QString fileNamePart(const QString& path);

// The content identifier of a picture of the message, written the same way in its part's
// Content-ID header (in angle brackets) and in the body's reference ("cid:" + identifier), so
// that it resolves whatever the file is called. Letters, digits, ".", "-", "_" and "/" stay as
// they are ("photo.jpg" stays "photo.jpg", "images/frame.gif" too); every other
// UTF-8 byte, blanks, "\" and "=" included, becomes "=" and two hex digits. The result is safe
// in a header and in a URL, and no two names give the same identifier.
QString contentIdForName(const QString& name);

// A package entry as a relative path: the archive's "\" folder separators become "/".
QString packageEntryPath(const QString& entry);

} // namespace mv
