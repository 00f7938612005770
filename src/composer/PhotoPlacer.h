#pragma once

#include "hostlink/HostItemList.h"
#include "settings/PluginSettings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QImage;
class QWidget;

namespace mv {

class MessageEditor;
class PhotoStrip;
class PlacedPictures;
class ResizeDialog;
class SettingsManager;

// Photos into the message: image files placed in the editor at the caret, and the resize
// dialog's runs that make the copies placed (the host's selection at first activation, a photo
// dropped from the strip, a bitmap pasted or dropped on the editor).
class PhotoPlacer : public QObject
{
    Q_OBJECT

  public:
    // The window is the parent of the dialog and the boxes; the folders are the composer's (its
    // working folder, where the copies go, moves when a draft is taken back); selected are the
    // items selected in the host.
    PhotoPlacer(QWidget* window, MessageEditor* editor, PhotoStrip* strip, PlacedPictures* placed,
                const PluginFolders* folders, const HostItemList* selected);

    // The settings store, once open: the resize dialog reads its choices from it. Without one
    // no dialog opens.
    void open(SettingsManager* store) { m_store = store; }

    // Places an image file in the editor at the caret, named by its full path, and records it
    // with the host item it came from (-1: none). False, after telling the user, when the file
    // cannot be read as a picture.
    bool placePhotoFile(const QString& path, int hostItemId = -1);
    // First activation: the resize dialog for the photos selected in the host, when there are.
    void placeSelectedPhotos();

  signals:
    // A run of the resize dialog is over: what the message holds may have changed.
    void dialogDone();

  private:
    bool takeFileDrop(const QList<QUrl>& urls);
    void placeDraggedPhoto(const HostItemRecord& record);
    void prepareResizeDialog();
    void runResizeDialog();
    void releaseResizeDialog();
    void pasteBitmap(const QImage& bitmap);

    QWidget* m_window;
    MessageEditor* m_editor;
    PhotoStrip* m_strip;
    PlacedPictures* m_placed;
    const PluginFolders* m_folders;
    const HostItemList* m_selected;
    SettingsManager* m_store = nullptr;
    ResizeDialog* m_resizeDialog = nullptr;
};

} // namespace mv
