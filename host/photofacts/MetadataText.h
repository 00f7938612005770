#pragma once

#include <QString>

#include <string>

namespace mv {

// Text from a metadata field's bytes: UTF-8 when they are valid UTF-8, else Latin-1 (older
// cameras and editors wrote their single-byte code page).
QString decodeMetadataText(const std::string& bytes);

// One line of plain text: line breaks and other control characters become blanks, runs of
// blanks one blank, and blanks at either end go (fields are often padded with blanks or zeros).
QString oneLine(const QString& text);

// "2023:07:14 07:42:10" (the EXIF form) as "2023-07-14 07:42:10"; other texts unchanged.
QString readableDateTime(const QString& exifDateTime);

} // namespace mv
