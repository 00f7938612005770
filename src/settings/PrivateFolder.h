#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

namespace mv {

// A folder that only its user can reach, held open by descriptor: what is done inside it stays
// inside it, even when a component of its path is replaced by a link after it was opened.
//
// The folder is base + "/" + relative. The base is the user's own choice (the cache folder may
// well be a link to another disk) and is followed as given. Each component of relative is
// opened without following links and must be a folder that belongs to the user (or to root)
// and that nobody else may change (writable by the group or others only with the sticky bit);
// the last must belong to the user and have mode 0700 exactly. Nothing is changed in a folder
// that fails these checks, nor anywhere a link points.
class PrivateFolder
{
  public:
    // With create, missing folders of base and relative are made with mode 0700. The failure's
    // message names the folder and says what is wrong ("... is a symbolic link", "... belongs
    // to another user", "other users have access to it (mode 0755; it must be 0700)", or why it
    // cannot be created); a folder that does not exist, when create is false, fails as well.
    static Result<PrivateFolder> open(const QString& base, const QString& relative, bool create);

    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    QString path() const { return m_path; }
    int descriptor() const { return m_folder; }

    // The folder `name` directly inside this one, opened through this folder's descriptor and
    // checked as the last folder of open() is (not a link, the user's own, mode 0700); with
    // create and exclusive, it must not exist yet and is made with mode 0700.
    Result<PrivateFolder> subfolder(const QString& name, bool create, bool exclusive = false) const;

    // Deletes every entry directly inside the folder that is not a folder (read-only and hidden
    // files too, symbolic links as links), relative to the open folder. Subfolders stay.
    void removeFiles() const;
    // Deletes everything inside the folder, subfolders with their contents, never following a
    // link (a link goes as a link).
    void removeContents() const;
    // Removes the folder itself if it is empty; false when it is not (or is gone already).
    bool removeIfEmpty() const;

  private:
    PrivateFolder(int parent, int folder, QByteArray name, QString path);

    int m_parent = -1; // the folder that holds this one, to remove it by name
    int m_folder = -1;
    QByteArray m_name;
    QString m_path;
};

// Makes folder and its missing parents, each with mode 0700, following links as any path does.
// 0 when they all exist afterwards, else the errno of the one that could not be made.
int makePrivateFolders(const QString& folder);

// Deletes every entry directly inside the descriptor's folder that is not a folder, without
// following links (removeFiles above, for any open folder).
void removeFilesIn(int folderDescriptor);
// Deletes everything inside the descriptor's folder, subfolders too (removeContents above).
void removeContentsIn(int folderDescriptor);

} // namespace mv
