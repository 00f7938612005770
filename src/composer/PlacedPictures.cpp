/*
 * Keeps two parallel lists, the placed paths and their host item ids, so that an index names the
 * same entry in both; each change emits its own signal and then changed(). shownIn() matches the
 * paths against the document's pictures, and rememberDesignPictures() collects every other picture
 * name the document holds.
 */
#include "composer/PlacedPictures.h"

#include "editor/ShownPictures.h"

#include <QHash>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace mv {

PlacedPictures::PlacedPictures(QObject* parent) : QObject(parent) {}

void PlacedPictures::add(const QString& path, int hostItemId)
{
    m_files.append(path);
    m_hostItemIds.append(hostItemId);
    emit added(m_files.size() - 1);
    emit changed();
}

bool PlacedPictures::removeFirst(const QString& path)
{
    // Only the first exact match goes; a later duplicate of the same path stays.
    const qsizetype index = m_files.indexOf(path);
    if (index < 0)
        return false;
    m_files.removeAt(index);
    m_hostItemIds.removeAt(index);
    emit removed(index);
    emit changed();
    return true;
}

void PlacedPictures::replaceFile(qsizetype index, const QString& copy)
{
    // An out-of-range index or an unchanged path emits nothing.
    if (index < 0 || index >= m_files.size() || m_files[index] == copy)
        return;
    m_files[index] = copy;
    emit replaced(index);
    emit changed();
}

void PlacedPictures::reset(const QStringList& files, const QList<int>& hostItemIds)
{
    if (files == m_files && hostItemIds == m_hostItemIds)
        return;
    m_files = files;
    // The ids are cut or padded to the files' length: 3 files with 1 id give [id, -1, -1].
    m_hostItemIds = hostItemIds.mid(0, files.size());
    while (m_hostItemIds.size() < m_files.size())
        m_hostItemIds.append(-1);
    emit changed();
}

void PlacedPictures::clear()
{
    reset({}, {});
}

QStringList PlacedPictures::shownIn(const QTextDocument& document) const
{
    QHash<QString, int> shown;
    for (const ShownPicture& picture : shownPictures(document)) {
        const QString& name = picture.name;
        // A "file:" URL is turned into a local path so that it can match a placed path.
        ++shown[name.startsWith(QLatin1String("file:")) ? QUrl(name).toLocalFile() : name];
    }
    QStringList placed;
    for (const QString& path : m_files) {
        auto found = shown.find(path);
        // Each placed entry uses up one showing: a path placed twice but shown once is listed
        // once.
        if (found != shown.end() && found.value() > 0) {
            --found.value();
            placed.append(path);
        }
    }
    return placed;
}

void PlacedPictures::rememberDesignPictures(const QTextDocument& document)
{
    const QSet<QString> photos(m_files.cbegin(), m_files.cend());
    for (const QTextFormat& format : document.allFormats()) {
        for (const int property :
             {int(QTextFormat::ImageName), int(QTextFormat::BackgroundImageUrl)}) {
            const QString name = format.stringProperty(property);
            // Names are only added here, never removed; setDesignPictureNames() replaces the whole
            // set.
            if (!name.isEmpty() && !photos.contains(name))
                m_designPictureNames.insert(name);
        }
    }
}

} // namespace mv
