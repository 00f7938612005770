#pragma once

#include <QString>

namespace mv {

// Copies a file's contents into a new file (mode 0600; an existing file is an error) the
// cheapest way the file systems allow: a shared-extent clone where they support it, else a copy
// inside the kernel (copy_file_range), else reading and writing. On failure the new file is
// removed and the reason, naming the file, is returned; empty on success.
QString copyFileContents(const QString& source, const QString& destination);

} // namespace mv
