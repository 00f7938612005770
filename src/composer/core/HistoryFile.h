#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace mv {

// The history files of the address and subject fields ("LastRecipients.ini", "LastSubjects.ini"):
// plain UTF-8 text, one entry per line in list order, every line ended by CR LF; no header, no
// count, not an INI structure despite the name.

// Raised when a history file cannot be written; what() is the text shown to the user.
class HistoryFileError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The file's lines, or nothing when it cannot be read. CR, LF and CR LF each end a line; text
// after the last line end is a line of its own, an empty file has no lines.
std::optional<QStringList> readHistoryFile(const QString& path);

// Replaces the file with the given lines, each ended by CR LF; the old file stays intact until
// the new one is complete. Throws HistoryFileError.
void writeHistoryFile(const QString& path, const QStringList& lines);

// The splitting rule of ReadHistoryFile, on text already decoded.
QStringList splitHistoryLines(const QString& text);

} // namespace mv
