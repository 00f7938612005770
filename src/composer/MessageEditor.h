#pragma once

#include <QImage>
#include <QTextEdit>

#include <functional>

namespace mv {

// The message editor ("WYSIWYGEditor"): a rich-text editor on Qt's text document with the few
// places where the composer takes over from it:
// - pictures the document names are asked of a picture source (a template's pictures in the
//   working folder); the answers are cached, because the document asks again on every paint;
// - a pasted or dropped bitmap is handed to the composer (it goes through the resize dialog)
//   instead of being inserted as it is;
// - dropped files are offered to the composer first.
class MessageEditor : public QTextEdit
{
    Q_OBJECT

  public:
    // Gives the picture a document names (an img src), or a null image when there is none.
    using PictureSource = std::function<QImage(const QString& name)>;
    // Takes over a drop of files; false lets the editor handle it.
    using FileDropHandler = std::function<bool(const QList<QUrl>& urls)>;

    explicit MessageEditor(QWidget* parent = nullptr);

    void setPictureSource(PictureSource source);
    void forgetCachedPictures();
    void setFileDropHandler(FileDropHandler handler) { m_fileDropHandler = std::move(handler); }

  signals:
    // A bitmap arrived by paste or drop; nothing was inserted.
    void bitmapPasted(const QImage& bitmap);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    PictureSource m_pictureSource;
    QHash<QString, QImage> m_pictureCache;
    FileDropHandler m_fileDropHandler;
};

} // namespace mv
