#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mv {

// What the catalogue reads from a letter's "content.ini": the values "Type" and "Display" of
// the section "General" (section and key names in any letter case).
struct LetterContent
{
    QString type;
    QString display;

    // Only letters of the type "letter", in any letter case, are listed.
    bool isLetter() const { return type.trimmed().toUpper() == u"LETTER"; }
};

// Reads "content.ini" (UTF-8, or UTF-16 with its byte order mark; text that is not valid UTF-8
// is taken as Latin-1). Nothing when the file cannot be parsed.
std::optional<LetterContent> readLetterContent(const QByteArray& contentIni);

} // namespace mv
