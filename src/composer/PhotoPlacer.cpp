#include "composer/PhotoPlacer.h"
#include "composer/PhotoStrip.h"
#include "composer/PlacedPictures.h"
#include "editor/MessageEditor.h"
#include "editor/ShownPictures.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostBitmap.h"
#include "hostlink/HostCallLock.h"
#include "hostlink/ModalLoop.h"
#include "photos/ResizeDialog.h"
#include "photos/core/StripDrag.h"
#include "templates/CheckedPicture.h"

#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <mutex>

namespace mv {

namespace {

const char* const kImageLoadError =
    QT_TRANSLATE_NOOP("mv::PhotoPlacer", "Error loading image file.\n"
                                         "\n"
                                         "Possible reasons:\n"
                                         "- the file has image in format which is not supported by "
                                         "this application;\n"
                                         "- the file does not contain an image;\n"
                                         "- the file is corrupted;\n"
                                         "- the file is opened and locked by another application.");
const char* const kCannotConvert =
    QT_TRANSLATE_NOOP("mv::PhotoPlacer", "This host cannot convert pictures.");
const char* const kPastedPictureName = "Clipboard";
// Pictures are held at most as wide as the page, whatever their height.
constexpr int kTallestPicture = 1 << 20;

// A picture from a file whose name says it is a format we read, upright, decoded to fit the box
// when it is larger; null when the file cannot be read as one.
QImage loadPicture(const QString& path, QSize box)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageReader::supportedImageFormats().contains(suffix))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // By its content, and refused before decoding when its header claims absurd dimensions.
    return decodeCheckedPicture(file.readAll(), {}, box, true);
}

// The size of a JPEG file whose name says it is a format we read, upright, from its header
// alone; invalid when the file is not a JPEG or cannot be read as one.
QSize jpegFileSize(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageReader::supportedImageFormats().contains(suffix))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return checkedPictureSize(&file, "jpeg", true);
}

// The bitmap as 24-bit pixels, transparent parts on white (what a mail shows behind them).
QImage opaqueOnWhite(const QImage& bitmap)
{
    // Every pixel counts, whatever screen density the picture was taken at.
    QImage pixels = bitmap;
    pixels.setDevicePixelRatio(1);
    if (!pixels.hasAlphaChannel())
        return pixels;
    QImage opaque(pixels.size(), QImage::Format_RGB888);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, pixels);
    return opaque;
}

} // namespace

PhotoPlacer::PhotoPlacer(QWidget* window, MessageEditor* editor, PhotoStrip* strip,
                         PlacedPictures* placed, const PluginFolders* folders,
                         const HostItemList* selected)
    : QObject(window), m_window(window), m_editor(editor), m_strip(strip), m_placed(placed),
      m_folders(folders), m_selected(selected)
{
    // Queued: the dialog opens once the paste or the drop that brought the bitmap is over.
    connect(m_editor, &MessageEditor::bitmapPasted, this, &PhotoPlacer::pasteBitmap,
            Qt::QueuedConnection);
    m_editor->setFileDropHandler([this](const QList<QUrl>& urls) { return takeFileDrop(urls); });
    // At the caret, once the key press is over.
    connect(m_strip, &PhotoStrip::photoChosen, this, &PhotoPlacer::placeDraggedPhoto,
            Qt::QueuedConnection);
}

// Files dropped on the editor. The photo dragged from the strip is placed through the resize
// dialog, once the drop is over, at the drop point (where the editor has put its caret): the drop
// itself delivers nothing, so the photo is placed exactly once. Image files from elsewhere are
// placed as they are; anything else is left to the editor.
bool PhotoPlacer::takeFileDrop(const QList<QUrl>& urls)
{
    if (const std::optional<HostItemRecord> item = m_strip->draggedPhoto(urls)) {
        QMetaObject::invokeMethod(
            this, [this, item] { placeDraggedPhoto(*item); }, Qt::QueuedConnection);
        return true;
    }
    QStringList pictures;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !QImageReader::imageFormat(url.toLocalFile()).isEmpty())
            pictures.append(url.toLocalFile());
    }
    for (const QString& path : std::as_const(pictures))
        placePhotoFile(path, -1);
    return !pictures.isEmpty();
}

void PhotoPlacer::placeDraggedPhoto(const HostItemRecord& record)
{
    const auto release = qScopeGuard([this] { releaseResizeDialog(); });
    prepareResizeDialog();
    if (!m_resizeDialog)
        return;
    m_resizeDialog->setDraggedPhoto(record);
    runResizeDialog();
    emit dialogDone();
}

// The message's export finds the file by its name in the document. A file that cannot be read as
// a picture is reported, unless the user is cancelling the resize dialog's job, and nothing is
// recorded.
bool PhotoPlacer::placePhotoFile(const QString& path, int hostItemId)
{
    // A JPEG is laid out from its header and decoded when near the view; other pictures (whose
    // headers tell less) are decoded now. Either is held at most as wide as the editor shows it;
    // the file itself goes into the message.
    const QSize size = path.isEmpty() ? QSize() : jpegFileSize(path);
    const QImage picture =
        size.isValid() || path.isEmpty()
            ? QImage()
            : loadPicture(path, QSize(m_editor->pagePixelWidth(), kTallestPicture));
    if (!size.isValid() && picture.isNull()) {
        if (!(m_resizeDialog && m_resizeDialog->cancelRequested())) {
            QMessageBox box(QMessageBox::Warning, tr("Error"), tr(kImageLoadError), QMessageBox::Ok,
                            m_window);
            box.setObjectName(QStringLiteral("ImageLoadError"));
            box.exec();
        }
        return false;
    }
    if (size.isValid())
        m_editor->addPicture(path, size, [path](QSize box) { return loadPicture(path, box); });
    else
        m_editor->addPicture(path, picture);
    QTextImageFormat format;
    format.setName(path);
    format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    QTextCursor cursor = m_editor->textCursor();
    cursor.insertImage(format);
    m_editor->setTextCursor(cursor);
    m_placed->add(path, hostItemId);
    return true;
}

// Creates m_resizeDialog with the settings, for photos that go to the working folder and into
// the editor through placePhotoFile.
void PhotoPlacer::prepareResizeDialog()
{
    releaseResizeDialog();
    if (!m_store || m_folders->WorkingFolder.isEmpty())
        return;
    m_resizeDialog = new ResizeDialog(m_window);
    m_resizeDialog->prepare(*m_store);
    m_resizeDialog->setWorkingFolder(m_folders->WorkingFolder);
    m_resizeDialog->setPlacePhoto(
        [this](const QString& path, int32_t hostItemId) { placePhotoFile(path, hostItemId); });
}

// First activation: the dialog for the photos selected in the host; none when nothing is
// selected.
void PhotoPlacer::placeSelectedPhotos()
{
    if (m_selected->count() != 0) {
        prepareResizeDialog();
        if (m_resizeDialog)
            m_resizeDialog->setSelectedPhotos(*m_selected);
    }
    runResizeDialog();
    emit dialogDone();
    releaseResizeDialog();
}

// Shows m_resizeDialog modally when there is one (at first activation, for the host's
// selection); the dialog places the photos itself when the user confirms. The composer has the
// keyboard again afterwards.
void PhotoPlacer::runResizeDialog()
{
    if (!m_resizeDialog)
        return;
    runModal(m_resizeDialog);
    if (m_window->isVisible())
        m_window->activateWindow();
}

void PhotoPlacer::releaseResizeDialog()
{
    delete m_resizeDialog;
    m_resizeDialog = nullptr;
}

// A bitmap pasted or dropped on the editor: the resize dialog asks for its size and quality, the
// host writes it as a JPEG into the working folder, and the file is placed. Cancelling places
// nothing.
void PhotoPlacer::pasteBitmap(const QImage& bitmap)
{
    const MvResizeCompressBitmapFn compress = hostApi().ResizeCompressBitmap;
    if (!compress) {
        QMessageBox::warning(m_window, m_window->windowTitle(), tr(kCannotConvert));
        return;
    }
    const auto release = qScopeGuard([this] {
        releaseResizeDialog();
        emit dialogDone();
    });
    prepareResizeDialog();
    if (!m_resizeDialog || bitmap.isNull())
        return;
    m_resizeDialog->setPasteMode();
    runResizeDialog();
    if (m_resizeDialog->result() != QDialog::Accepted)
        return;
    const bool asIs = m_resizeDialog->asIs();
    // The host's quality is 0 to 100: the dialog's level times 10, the best for "As is".
    const int width = asIs ? bitmap.width() : m_resizeDialog->photoWidth();
    const int height = asIs ? bitmap.height() : m_resizeDialog->photoHeight();
    const int quality = asIs ? 100 : m_resizeDialog->qualityLevel() * 10;
    const HostBitmap copy(opaqueOnWhite(bitmap));
    char written[MV_PATH_BUFFER_SIZE] = {};
    compress(copy.c(), width, height, quality, 1,
             QFile::encodeName(m_folders->WorkingFolder).constData(), kPastedPictureName, written);
    written[MV_PATH_BUFFER_SIZE - 1] = '\0';
    placePhotoFile(QFile::decodeName(written), -1);
}

} // namespace mv
