#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace mv {

class MessageEditor;

// The placed photos of a message editor, held decoded only near the view. A photo is laid out at
// once from its size alone, with a plain placeholder of the size it is shown at; when it comes
// within a screen of the view it is decoded on a worker thread at the page's width and the
// pixels take the placeholder's place, and when it is farther than a few screens away its pixels
// are dropped for the placeholder again. The size shown never changes, so nothing moves when a
// photo arrives or goes.
class LazyPictures : public QObject
{
    Q_OBJECT

  public:
    // Decodes the picture upright to fit `box` (device pixels) when it is larger; null when it
    // cannot. Runs on a worker thread: it may touch nothing but what it holds itself.
    using Decoder = std::function<QImage(QSize box)>;

    explicit LazyPictures(MessageEditor* editor);
    ~LazyPictures() override;

    // Puts the picture of `size` pixels (upright) into the document under `name`, as a
    // placeholder until it is near the view.
    void add(const QString& name, QSize size, Decoder decode);
    bool contains(const QString& name) const { return m_pictures.contains(name); }
    // What the document holds for the picture now: its pixels, its placeholder, or a
    // missing-picture frame when it could not be decoded.
    QImage shown(const QString& name) const;
    // Whether the picture is held decoded at the page's current width.
    bool isDecoded(const QString& name) const;
    // Pictures being decoded or waiting for a worker.
    int decoding() const { return m_decoding; }
    // The page's width changed: every picture is shown at the new width at once (pixels held
    // wider are scaled down); with `reload`, pictures held narrower than they are and than the
    // page are decoded again when near the view. False when there are no such pictures.
    bool refit(bool reload);

  private:
    struct Picture
    {
        QSize size; // its own pixels, upright
        Decoder decode;
        QImage pixels;        // null while not decoded
        int decodedWidth = 0; // the page width the pixels were decoded for
        bool failed = false;
        quint64 job = 0; // the latest decode asked for; 0: none running
        std::shared_ptr<std::atomic_bool> wanted;
    };

    // The size the picture is shown at, in the editor's own pixels, and the pixels it is held
    // at, for page width `limit` (device pixels).
    QSizeF shownSize(QSize size, int limit) const;
    QSize heldSize(QSize size, int limit) const;
    QImage placeholder(QSize size, int limit) const;
    QImage present(const Picture& picture, int limit) const;
    void setResource(const QString& name, const QImage& image);
    void schedule();
    void update();
    void start(const QString& name, Picture& picture, int limit);
    void arrived(const QString& name, quint64 job, int limit, const QImage& image, bool done);

    MessageEditor* m_editor;
    QHash<QString, Picture> m_pictures;
    // Shared by every picture of the same size and page width.
    mutable QHash<QString, QImage> m_placeholders;
    QThreadPool m_workers;
    QTimer* m_updateTimer;
    quint64 m_jobs = 0;
    int m_decoding = 0;
};

} // namespace mv
