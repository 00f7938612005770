#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mv {

// The history files of the address and subject fields ("LastRecipients.ini", "LastSubjects.ini"):
// plain UTF-8 text, one entry per line in list order, every line ended by CR LF; no header, no
// count, not an INI structure despite the name. They are private to the user: written with mode
// 0600 in a folder of mode 0700.

// The file's lines, or nothing when it cannot be read. CR, LF and CR LF each end a line; text
// after the last line end is a line of its own, an empty file has no lines. A line that is not
// valid UTF-8 is read as Latin-1 (single-byte files of older versions, damaged lines), so that
// no character is lost when the list is saved again.
std::optional<QStringList> readHistoryFile(const QString& path);

// Replaces the file with the given lines, each ended by CR LF; the old file stays intact until
// the new one is complete. Missing folders are created with mode 0700, and the file's own folder
// is made 0700. On failure the message names the file and the reason.
Status writeHistoryFile(const QString& path, const QStringList& lines);

// Saves one field's history when several composers may be open at once: under a lock on the
// file, the texts this window remembered (in the order it remembered them) are remembered again
// over the lines now in the file, as if this window had worked on them, so that entries another
// window saved meanwhile are kept and the 40-entry order holds. When there is no file yet,
// current (the window's own list) is written as it is.
Status saveHistoryFile(const QString& path, const QStringList& current,
                       const QStringList& remembered);

// The splitting rule of readHistoryFile, on text already decoded.
QStringList splitHistoryLines(const QString& text);

} // namespace mv
