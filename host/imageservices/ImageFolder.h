#pragma once

#include <QString>
#include <QStringList>

namespace mv {

// The image files directly inside a folder (by content, not by name), as absolute paths sorted
// by name the way a file manager sorts them ("img2" before "img10", case ignored). Hidden files
// and sub-folders are left out; an unreadable folder gives an empty list.
QStringList listImageFiles(const QString& folder);

} // namespace mv
