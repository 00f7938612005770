#pragma once

#include <QString>
#include <QStringList>

namespace mv {

// Points the pictures of an HTML body at the message's picture parts: every src="..." (or
// '...') whose value names one of fileNames becomes "cid:" + contentIdForName(name), the form
// the message's Content-ID headers use. A value names a file when, after HTML entities and
// percent-encoding are undone, its part after the last "/" or "\" is that file name exactly
// ("a.jpg", "photos/a.jpg", "photo%20one.jpg"). Values with a URL scheme ("cid:", "http:",
// "data:"), names of other files and values without quotes are left as they are.
QString referencePicturesByContentId(const QString& html, const QStringList& fileNames);

} // namespace mv
