#pragma once

#include "platform/Result.h"
#include "settings/PrivateFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mv {

// The message being written, as a draft: enough to give it back after a crash. The placed
// photos' copies and the template's files are in the composer's own folder (folderName, inside
// the working folder, in the cache), which is kept as long as its draft is; the files the
// message shows from it are kept beside the draft as well (DraftStore::keepFiles), because the
// cache may be cleaned. The template's files can be unpacked again from the template entry.
struct Draft
{
    QString folderName; // the composer's own folder the draft belongs to
    QDateTime saved;    // when it was written (UTC)
    QString html;       // the editor's document
    QString to;
    QString cc;
    QString subject;
    int templateEntry = -1; // the entry of the template list applied last; -1: none
    QString templateName;   // that entry's caption, to check it is still the same entry
    QStringList templateFiles;
    QStringList placedFiles;
    QList<int> placedItemIds;

    bool operator==(const Draft&) const = default;
};

// The drafts folder ("Drafts" in the user's data folder, mode 0700, checked as a PrivateFolder):
// one file per composer folder, "<folderName>.draft", written whole or not at all (a temporary
// file, fsync, rename, fsync of the folder), so that a crash or a power loss at any moment leaves
// the previous draft or the new one. The files a draft needs from its composer's folder are kept
// in "<folderName>.files" beside it (mode 0700; each file a hard link to the composer's, or a
// copy with mode 0600 where no link can be made), and go with the draft.
class DraftStore
{
    Q_DECLARE_TR_FUNCTIONS(DraftStore)

  public:
    static constexpr char kFolderName[] = "Drafts";

    // Opens (with create, makes) the drafts folder inside userDataFolder.
    static Result<DraftStore> open(const QString& userDataFolder, bool create);

    QString path() const { return m_folder.path(); }

    Status save(const Draft& draft) const;
    // The draft of a composer folder; nothing when there is none or it cannot be read.
    std::optional<Draft> load(const QString& folderName) const;
    // Removes the draft and the files kept for it.
    void remove(const QString& folderName) const;

    // Keeps the files `names` (plain names) of the composer folder open as sourceFolder beside
    // the draft, and lets go of the kept files that are not among them. A file that is missing
    // or is not a regular file of the user's is not kept; the failure names the first file that
    // could not be kept, the others are kept all the same.
    Status keepFiles(const QString& folderName, int sourceFolder, const QStringList& names) const;
    // The names of the files kept for the draft.
    QStringList keptFiles(const QString& folderName) const;
    // Puts the kept files that targetFolder lacks into it; their names.
    QStringList restoreFiles(const QString& folderName, int targetFolder) const;
    // The composer folders that have a draft.
    QStringList folderNames() const;

    // The draft as stored, and back (nothing for what is no draft).
    static QByteArray encode(const Draft& draft);
    static std::optional<Draft> decode(const QByteArray& bytes);

  private:
    explicit DraftStore(PrivateFolder folder) : m_folder(std::move(folder)) {}

    PrivateFolder m_folder;
};

} // namespace mv
