#pragma once

#include "platform/Result.h"
#include "platform/cabinet/UniqueFd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mv {

// A folder whose files are reached only through it. Paths are relative, "/" between elements
// (as cabinetEntryPath gives them); anything else (absolute, "..", a drive letter) is refused.
// Each path is walked one element at a time from the folder's own descriptor without following
// symbolic links, so that no link inside the folder, even one planted after it was opened, can
// lead a read, a write or a deletion outside it. The folder itself is the caller's choice and
// may be reached through links.
//
// Errors: operations return a Failure naming the path; nothing throws.
class ConfinedFolder
{
  public:
    static Result<ConfinedFolder> open(const QString& folder);

    const QString& path() const { return m_path; }
    int fd() const { return m_fd.get(); }

    // A regular file's content, at most maxSize bytes. With ignoreCase, an element not found
    // as written is looked up without regard to letter case (designs made where names ignore
    // case refer to "Images/Frame.GIF" for "images\frame.gif").
    Result<QByteArray> readFile(const QString& relativePath, qint64 maxSize,
                                bool ignoreCase = false) const;

    // Deletes a file (a symbolic link as the link itself), then the folders on its path that
    // are empty afterwards. False when there was no such file or it could not be deleted.
    bool removeFile(const QString& relativePath) const;

    // Whether a file could be written at relativePath without leaving the folder: every
    // existing folder on the way is a real folder (not a link, not a file), and the path is
    // not an existing folder.
    Status checkWritable(const QString& relativePath) const;

    // Moves the file `name` of the folder open as fromFolder to relativePath, creating the
    // folders on the way and replacing a file (or link) already there.
    Status moveIn(int fromFolder, const QByteArray& name, const QString& relativePath) const;

  private:
    ConfinedFolder(UniqueFd fd, QString path) : m_fd(std::move(fd)), m_path(std::move(path)) {}

    // The folder that holds the last element of `elements`, opened; create makes missing ones.
    Result<UniqueFd> openParent(const QStringList& elements, bool create, bool ignoreCase,
                                QByteArray* leaf) const;
    Failure failure(const QString& relativePath, const QString& why) const;

    UniqueFd m_fd;
    QString m_path;
};

} // namespace mv
