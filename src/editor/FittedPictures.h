#pragma once

#include <QObject>
#include <QTextObjectInterface>

class QAbstractTextDocumentLayout;

namespace mv {

// Lays out a document's pictures no wider than the room they have: a picture wider than the page
// less the margins, paddings and borders around it (a design's 640-pixel photo in an editor 500
// pixels wide, a photo in a narrow column) is drawn as wide as that room, in its own
// proportions. Only the layout changes: the picture's format keeps the size the message states,
// so what is exported and saved is the same at any width of the window, and a resize adds no
// undo step and leaves the message unmodified. Takes the place of the layout's own picture
// handler, which still finds each picture, sizes it as its format says and draws it.
class FittedPictures : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

  public:
    explicit FittedPictures(QAbstractTextDocumentLayout* layout);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& area, QTextDocument* document, int position,
                    const QTextFormat& format) override;

    // The widest a picture at `position` is drawn: the document's text width less what the
    // frames, table cells and paragraph around it take at the sides; 0 for no limit (a document
    // without a text width).
    static qreal room(const QTextDocument& document, int position);

  private:
    QTextObjectInterface* m_drawer; // the layout's own picture handler, a child of the layout
};

} // namespace mv
