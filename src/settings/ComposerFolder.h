#pragma once

#include "platform/Result.h"
#include "settings/PrivateFolder.h"

#include <QString>
#include <QStringList>

namespace mv {

// One composer's own folder inside the working folder: "composer-" and a random part, mode
// 0700, holding a lock file (".lock") that the composer keeps open and locked (flock) while it
// lives. Two composers, in one process or in two, never share a folder, and what one placed is
// never touched by another; a folder whose lock is free was left by a composer that is gone
// (a crash, kill -9, power loss) and is kept for its draft.
class ComposerFolder
{
  public:
    static constexpr char kPrefix[] = "composer-";
    static constexpr char kLockFile[] = ".lock";

    // Makes a new folder inside base and locks it. The failure names the folder.
    static Result<ComposerFolder> create(const PrivateFolder& base);
    // Takes over the folder `name` inside base that a composer left behind: it must be one of
    // ours (name, owner, mode 0700, no link) and its lock free; it is locked from now on.
    static Result<ComposerFolder> adopt(const PrivateFolder& base, const QString& name);

    ComposerFolder(ComposerFolder&& other) noexcept;
    ComposerFolder& operator=(ComposerFolder&& other) noexcept;
    ComposerFolder(const ComposerFolder&) = delete;
    ComposerFolder& operator=(const ComposerFolder&) = delete;
    // Unlocks the folder and leaves it where it is.
    ~ComposerFolder();

    QString path() const { return m_folder.path(); }
    QString name() const;
    int descriptor() const { return m_folder.descriptor(); }

    // Deletes everything inside the folder and the folder itself; the lock goes with it.
    void remove();

  private:
    ComposerFolder(PrivateFolder folder, int lock);

    PrivateFolder m_folder;
    int m_lock = -1;
};

// The names of the folders inside base that composers left behind: ours, with their lock
// free. A folder whose lock file is missing is being made or removed, and is not listed.
QStringList abandonedComposerFolders(const PrivateFolder& base);

} // namespace mv
