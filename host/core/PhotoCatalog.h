#pragma once

#include "platform/Result.h"

#include <mailvane/plugin_api.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace mv {

struct PhotoItem
{
    HostItemRecord record;
    QString path;
};

// The photos the host offers the plug-in (its IdList, in this order) and which of them are
// selected. The records never move once the catalog is built, since the plug-in keeps pointers
// to them for the whole run; identifiers are stable and differ from positions on purpose.
class PhotoCatalog
{
  public:
    static constexpr int32_t kFirstItemId = 1001;

    PhotoCatalog() = default;
    explicit PhotoCatalog(const QStringList& paths);

    qsizetype size() const { return qsizetype(m_items.size()); }
    const PhotoItem& item(qsizetype index) const { return m_items[size_t(index)]; }
    const PhotoItem* findById(int32_t id) const;
    // The index of the photo at path (compared after resolving links), or -1.
    qsizetype indexOfPath(const QString& path) const;

    const QList<qsizetype>& selection() const { return m_selection; }
    void setSelection(const QList<qsizetype>& indexes);
    void selectAll();

  private:
    std::vector<PhotoItem> m_items;
    QList<qsizetype> m_selection;
};

// The catalog for mailvane-host's photo arguments.
struct PhotoArguments
{
    PhotoCatalog catalog;
    bool folderGiven = false; // one folder was given: nothing is selected yet
    QStringList skipped;      // "<file>: <why>" for each given file that cannot be used
};

// One folder: its photos, none selected. Photo files: every photo in the first usable one's
// folder, sorted by name, then any given photo from another folder; the given photos are
// selected. A missing file, a non-image or a folder among files is left out and named in
// skipped; when nothing is left, the status fails and says so.
Partial<PhotoArguments> resolvePhotoArguments(const QStringList& inputs);

} // namespace mv
