#pragma once

#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

namespace mv {

// Paints the entries of the template list ("LBTemplateList"): the picture centred at the top of
// the entry at its own size, the caption centred below it on one line, cut with an ellipsis
// when it does not fit and with "&" shown as itself; a selected entry on a rounded rectangle
// in the highlight colours; the entry with the keyboard focus framed by a dotted line. Black is the
// pictures' transparent colour: the cards of the placeholders show without corners, and black areas
// of a package's preview let the list through. Pictures are prepared once for each screen density,
// so they stay sharp on high-density screens.
//
// An entry's caption is its Qt::DisplayRole; its picture is told by PictureRole (a Picture) and,
// for OwnPreview, PreviewRole (a QImage at its own size).
class TemplateListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

  public:
    enum Role
    {
        PictureRole = Qt::UserRole + 1,
        PreviewRole,
    };
    enum Picture
    {
        OwnPreview,        // the package's preview.jpg
        BlankEntry,        // the "Blank" entry's own small card
        BlankPlaceholder,  // a package without a preview
        LetterPlaceholder, // every letter
    };

    explicit TemplateListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Forgets the prepared pictures (the list's entries are going).
    void clearPictures();

    // The picture of index as painted at devicePixelRatio: black made transparent, as many
    // pixels as the ratio asks, carrying the ratio.
    QImage picture(const QModelIndex& index, qreal devicePixelRatio) const;

  private:
    mutable QHash<QString, QImage> m_pictures;
};

} // namespace mv
