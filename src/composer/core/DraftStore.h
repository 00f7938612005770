#pragma once

#include "platform/Result.h"
#include "settings/PrivateFolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mv {

// The message being written, as a draft: enough to give it back after a crash. The placed
// photos' copies and the template's files stay in the composer's own folder (folderName, inside
// the working folder), which is kept as long as its draft is.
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
// the previous draft or the new one.
class DraftStore
{
  public:
    static constexpr char kFolderName[] = "Drafts";

    // Opens (with create, makes) the drafts folder inside userDataFolder.
    static Result<DraftStore> open(const QString& userDataFolder, bool create);

    QString path() const { return m_folder.path(); }

    Status save(const Draft& draft) const;
    // The draft of a composer folder; nothing when there is none or it cannot be read.
    std::optional<Draft> load(const QString& folderName) const;
    void remove(const QString& folderName) const;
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
