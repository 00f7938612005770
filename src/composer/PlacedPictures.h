#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

class QTextDocument;

namespace mv {

// The pictures the user placed in the message, in order of placing: each one's full path and the
// host item it came from (-1: none, such as a pasted bitmap or a picture of pasted text), with a
// scaled copy in its photo's place once the message was made to fit a server's limit; and the
// names of the pictures the design applied last brings along, which are looked up in the working
// folder only. The editor, the message size, drafts and Send read them here.
class PlacedPictures : public QObject
{
    Q_OBJECT

  public:
    explicit PlacedPictures(QObject* parent = nullptr);

    const QStringList& files() const { return m_files; }
    const QList<int>& hostItemIds() const { return m_hostItemIds; }
    qsizetype count() const { return m_files.size(); }
    // Paths are compared exactly: "PHOTO.JPG" is another file than "photo.jpg".
    bool contains(const QString& path) const { return m_files.contains(path); }

    void add(const QString& path, int hostItemId = -1);
    // The first entry of path goes, with its host item; false when there is none.
    bool removeFirst(const QString& path);
    // The scaled copy takes the place of entry index; its host item stays.
    void replaceFile(qsizetype index, const QString& copy);
    // All entries at once, as a template change's Undo or a draft brings them back; a missing
    // host item is -1.
    void reset(const QStringList& files, const QList<int>& hostItemIds);
    void clear();

    // The placed files the document still shows, in order of placing: a picture placed twice
    // counts as often as the document shows it. A picture that left the document (deleted,
    // cut, undone) is not listed, and is again when Redo or Undo brings it back.
    QStringList shownIn(const QTextDocument& document) const;

    // Every picture the document names other than the placed photos: pictures, and the
    // backgrounds of the page, tables, cells and text, however the design gave them.
    void rememberDesignPictures(const QTextDocument& document);
    const QSet<QString>& designPictureNames() const { return m_designPictureNames; }
    void setDesignPictureNames(const QSet<QString>& names) { m_designPictureNames = names; }
    bool isDesignPicture(const QString& name) const { return m_designPictureNames.contains(name); }

  signals:
    void added(qsizetype index);
    void removed(qsizetype index);
    void replaced(qsizetype index);
    // After every change of the entries, including those above.
    void changed();

  private:
    QStringList m_files;      // PlacedFiles
    QList<int> m_hostItemIds; // PlacedItemIds
    QSet<QString> m_designPictureNames;
};

} // namespace mv
