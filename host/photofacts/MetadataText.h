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

// A date and time as a person writes them in the user's language (QLocale()): the locale's long
// date without the weekday, then hours and minutes: "14 July 2024, 11:21" (en_GB), "July 14,
// 2024, 11:21 AM" (en_US), "14. Juli 2024, 11:21" (de_DE). Reads the EXIF form
// ("2024:07:14 11:21:00") and the ISO form ("2024-07-14", with or without a time); a date
// without a time gives the date alone. A camera's blank date ("0000:00:00 00:00:00", blanks)
// gives nothing; other texts come back unchanged.
QString readableDateTime(const QString& exifDateTime);

} // namespace mv
