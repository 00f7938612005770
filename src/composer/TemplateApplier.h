#pragma once

#include "settings/MailSettings.h"
#include "settings/PluginSettings.h"
#include "templates/TemplateItem.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

class QKeyEvent;
class QListWidget;
class QTextCursor;
class QTextDocument;
class QWidget;

namespace mv {

class MessageEditor;
class PlacedPictures;
class TemplateListDelegate;

// The template catalogue in the template list ("LBTemplateList") and applying a chosen
// template: the message is rebuilt from the design around the photos placed in it, as one step
// of the editor's undo stack. It owns the files the template applied last unpacked into the
// working folder, and is the editor's picture source for them.
class TemplateApplier : public QObject
{
    Q_OBJECT

  public:
    // What applying a template changes beside the document, kept with each template change on
    // the document's undo stack so that Undo and Redo bring it back with the text.
    struct State
    {
        int entry = -1; // the list entry applied last; -1: none
        QStringList placedFiles;
        QList<int> placedItemIds;
        QStringList templateFiles;
        QStringList templateSource;
        QSet<QString> designPictureNames;
    };

    // The window is the parent of the boxes; the folders are the composer's (its working folder
    // moves when a draft is taken back).
    TemplateApplier(QWidget* window, MessageEditor* editor, PlacedPictures* placed,
                    QListWidget* list, const PluginFolders* folders);
    // The account whose name and address fill a design's sender tags.
    void setAccount(const MailSettings* account) { m_account = account; }

    // Creation: lists "Blank", the template packages and the letters, once.
    void buildCatalogue();
    // Entry `index` of the list, as the user picks it.
    void apply(int index);

    State state() const;
    void restoreState(const State& state);

    int appliedEntry() const { return m_appliedTemplate; }
    // The caption of the entry applied last, empty when none.
    QString appliedEntryName() const;
    // TemplateFiles: entries of the package last applied, in the working folder.
    const QStringList& templateFiles() const { return m_templateFiles; }
    // TemplateSource: the design being expanded.
    const QStringList& templateSource() const { return m_templateSource; }
    // LoadingTemplate: a design is being loaded into the editor.
    bool loadingTemplate() const { return m_loadingTemplate; }
    // ClearingMessage: the editor is being emptied.
    bool clearingMessage() const { return m_clearingMessage; }

    // A draft's template taken back: its entry when the list still shows the same one there,
    // and its files, unpacked again from that entry when the cache lost them.
    void takeBackDraft(int entry, const QString& entryName, const QStringList& files);
    // Marks entry as the applied one in the list without applying it.
    void selectEntry(int entry);

    // Editor margins of 5 pixels and no background picture.
    static void resetPage(QTextDocument& document);

    // Destruction: the list's pictures, the files of the template applied last (folders
    // included), and the record of every entry.
    void releaseListPictures();
    void removeTemplateFiles();
    void releaseItems();

  signals:
    // The template's files changed (applied, undone, taken back): the message size follows.
    void filesChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool handleListKey(QKeyEvent* key);
    void applyPackage(const TemplateItem& item, QTextCursor& cursor);
    void applyBlank(QTextCursor& cursor, bool movePhotos);
    void loadDesign(const QString& designPath, bool imageBlockMode, QTextCursor& cursor);
    QString namePlacedPictures(const QString& html, const QStringList& placeholders);
    QImage designPicture(const QString& name);
    const QString& workingFolder() const { return m_folders->WorkingFolder; }
    const MailSettings& account() const;

    QWidget* m_window;
    MessageEditor* m_editor;
    PlacedPictures* m_placed;
    QListWidget* m_list;
    const PluginFolders* m_folders;
    const MailSettings* m_account = nullptr;
    QList<TemplateItem> m_templateItems; // the record of each entry of m_list, in order
    TemplateListDelegate* m_listPainter = nullptr;
    QStringList m_templateFiles;
    QStringList m_templateSource;
    int m_appliedTemplate = -1; // the entry applied last, whose files are unpacked
    bool m_loadingTemplate = false;
    bool m_clearingMessage = false;
};

} // namespace mv
