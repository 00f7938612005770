#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextEdit>

#include <functional>

class QMenu;
class QTimer;

namespace mv {

class LazyPictures;

// The message editor ("WYSIWYGEditor"): a rich-text editor on Qt's text document with the few
// places where the composer takes over from it:
// - pictures the document names (img, background, style, from a design, paste or drop) are
//   asked of a picture source only, which reads nothing but the working folder and the placed
//   files; the editor itself never reads a file, and a name without an answer is drawn as a
//   missing picture. The answers are cached, because the document asks again on every paint;
// - a pasted or dropped bitmap is handed to the composer (it goes through the resize dialog)
//   instead of being inserted as it is; pasted text never is, even when the clipboard also
//   holds a picture of it;
// - dropped files are offered to the composer first; dropped web addresses become links;
// - pictures in pasted or dropped rich text are kept only when the composer accepts their names,
//   and the composer hears which ones were inserted;
// - keys are offered to the composer before the editor handles them, the context menu is the
//   composer's, and Ctrl+click on a link reports the link.
// A click on a picture selects it. A picture is drawn no wider than the room it has
// (FittedPictures), while the document keeps the size the message states for it.
class MessageEditor : public QTextEdit
{
    Q_OBJECT

  public:
    // Gives the picture a document names (an img src, a background), or a null image when there
    // is none.
    using PictureSource = std::function<QImage(const QString& name)>;
    // Takes over a drop of files; false lets the editor handle it.
    using FileDropHandler = std::function<bool(const QList<QUrl>& urls)>;
    // Sees a key before the editor; true: the key is used up.
    using KeyHandler = std::function<bool(QKeyEvent* key)>;
    // The context menu for a click at `at` (the caller's cursor there); the editor deletes it.
    using ContextMenuFactory = std::function<QMenu*(const QTextCursor& at)>;
    // Whether a picture of pasted or dropped rich text may stay in the message.
    using PictureFilter = std::function<bool(const QString& name)>;

    explicit MessageEditor(QWidget* parent = nullptr);

    void setPictureSource(PictureSource source);
    // The picture source's answers are asked for again; photos added by size stay as they are
    // (their files do not change).
    void forgetCachedPictures();

    // The widest a picture is held, in device pixels: the page's width (the viewport less the
    // document's margins) at the screen's density; no limit while the editor is not shown.
    // Picture sources decode larger pictures straight to this width (JPEG by DCT scaling).
    int pagePixelWidth() const;
    // The picture as the editor holds it: scaled once to pagePixelWidth() when it is wider, and
    // shown at its own size or the page's width, whichever is less (the document's img gets no
    // size of its own for it).
    QImage fitToPage(QImage picture) const;
    // Puts a picture into the document under `name`, held as fitToPage() makes it; when the page
    // grows, it is asked of the picture source again at the larger size.
    void addPicture(const QString& name, const QImage& picture);
    // Decodes a placed photo upright to fit a box (device pixels); runs on a worker thread.
    using PictureDecoder = std::function<QImage(QSize box)>;
    // Puts a photo of `size` pixels (upright, from its header) into the document under `name`
    // without decoding it: laid out at once at the size it is shown at, decoded by `decode` on a
    // worker thread when it comes near the view, and let go again when it is far from it.
    void addPicture(const QString& name, QSize size, PictureDecoder decode);
    // Photos added by size being decoded or waiting for a worker.
    int decodingPictures() const;
    // Whether the photo added by size is held decoded (not as its placeholder).
    bool holdsDecodedPicture(const QString& name) const;
    void setFileDropHandler(FileDropHandler handler) { m_fileDropHandler = std::move(handler); }
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    void setContextMenuFactory(ContextMenuFactory factory) { m_menuFactory = std::move(factory); }
    void setPastedPictureFilter(PictureFilter filter) { m_pictureFilter = std::move(filter); }

    // What stands for a picture that cannot be shown: nothing but a dotted frame around the
    // place it would take (of dots dark and light, so it shows on any background); 80 x 60
    // where the size is not given.
    static QImage missingPicture(QSize size, qreal ratio);

  signals:
    // A bitmap arrived by paste or drop; nothing was inserted.
    void bitmapPasted(const QImage& bitmap);
    // Pictures arrived with pasted or dropped rich text and were inserted, by their names.
    void picturesInserted(const QStringList& names);
    // The user asked to follow a link (Ctrl+click).
    void linkActivated(const QString& target);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool insertRichText(const QMimeData* source);
    bool insertWebLinks(const QList<QUrl>& urls);
    bool selectPictureAt(const QPoint& position);
    // Where the picture at document position `position` is shown, in viewport coordinates; an
    // empty rectangle when there is no picture.
    QRectF pictureArea(int position) const;
    void showLinkPointer(const QPoint& position, Qt::KeyboardModifiers modifiers);
    // Holds the document's pictures at the page's width again after it changed.
    void refitPictures(bool reload);

    PictureSource m_pictureSource;
    QHash<QString, QImage> m_pictureCache;
    // Pictures held narrower than they are, at the page width they were fitted to, by name.
    QHash<QString, int> m_pageWidePictures;
    // Pictures held as fitToPage() makes them (not the missing-picture frames), by name.
    QSet<QString> m_fittedPictures;
    int m_fittedWidth = 0; // pagePixelWidth() when the pictures were last fitted
    QTimer* m_refitTimer = nullptr;
    LazyPictures* m_lazyPictures = nullptr;
    FileDropHandler m_fileDropHandler;
    KeyHandler m_keyHandler;
    ContextMenuFactory m_menuFactory;
    PictureFilter m_pictureFilter;
};

} // namespace mv
