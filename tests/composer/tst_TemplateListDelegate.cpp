#include "composer/TemplateListDelegate.h"
#include "tests/support/TemplateFixtures.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>

// The template list as painted on the screen, in device pixels: run once at the screen's own
// density and once with QT_SCALE_FACTOR=2, where every logical pixel is four.

using mv::TemplateListDelegate;

namespace {

const QRgb Grey = qRgb(128, 128, 128);
const QRgb White = qRgb(255, 255, 255);

struct Entry
{
    QString caption;
    TemplateListDelegate::Picture picture;
    QImage preview;
};

QImage previewWithBlackBand()
{
    QImage preview;
    preview.loadFromData(testsupport::jpegBytes(100, 64, QColor(40, 120, 200), true), "JPEG");
    return preview;
}

// A list as the composer has it: 128 pixels wide, the entries painted by the delegate.
class PaintedList
{
  public:
    explicit PaintedList(const QList<Entry>& entries)
    {
        list.setFixedSize(128, 480);
        list.setViewMode(QListView::IconMode);
        list.setIconSize(QSize(60, 60));
        list.setMovement(QListView::Static);
        list.setResizeMode(QListView::Adjust);
        list.setItemDelegate(&delegate);
        for (const Entry& entry : entries) {
            auto* item = new QListWidgetItem(entry.caption, &list);
            item->setData(TemplateListDelegate::PictureRole, entry.picture);
            if (!entry.preview.isNull())
                item->setData(TemplateListDelegate::PreviewRole, entry.preview);
        }
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The entries as painted without the keyboard focus, which frames the current one.
        list.clearFocus();
    }

    qreal ratio() const { return list.devicePixelRatioF(); }
    QImage shot() const { return list.viewport()->grab().toImage(); }
    QRect entry(int row) const { return list.visualItemRect(list.item(row)); }
    QRgb base() const { return list.palette().color(QPalette::Base).rgb(); }
    // A logical rectangle in device pixels.
    QRect device(const QRect& logical) const
    {
        return QRect(qRound(logical.x() * ratio()), qRound(logical.y() * ratio()),
                     qRound(logical.width() * ratio()), qRound(logical.height() * ratio()));
    }
    // Where the entry's caption goes: below the picture slot of 60 pixels (more for a taller
    // picture).
    QRect captionArea(int row, int pictureHeight = 60) const
    {
        const QRect bounds = entry(row);
        return QRect(bounds.left(), bounds.top() + 2 + pictureHeight + 2, bounds.width(),
                     bounds.bottom() - (bounds.top() + 2 + pictureHeight + 2) + 1);
    }

    QListWidget list;
    TemplateListDelegate delegate;
};

// The pixels of area (device pixels) that differ from colour.
QRect ink(const QImage& shot, const QRect& area, QRgb colour)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixel(x, y) != colour)
                found |= QRect(x, y, 1, 1);
    return found;
}

} // namespace

class TestTemplateListDelegate : public QObject
{
    Q_OBJECT

  private slots:
    // The cards are drawn at the screen's density: every pixel of them is the list's, white or
    // the outline's grey (nothing blurred by enlarging), the outline as thick as one logical
    // pixel, and the black corners let the list show through.
    void cardsAreSharpAndCornersTransparent_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<QRect>("card"); // in the 80 x 60 picture, logical pixels
        QTest::newRow("Blank entry")
            << int(TemplateListDelegate::BlankEntry) << QRect(5, 5, 70, 50);
        QTest::newRow("package without preview")
            << int(TemplateListDelegate::BlankPlaceholder) << QRect(0, 0, 80, 60);
    }
    void cardsAreSharpAndCornersTransparent()
    {
        QFETCH(int, picture);
        QFETCH(QRect, card);
        PaintedList painted({{QStringLiteral("Card"), TemplateListDelegate::Picture(picture), {}}});
        const QImage shot = painted.shot();
        const qreal r = painted.ratio();
        const QRect bounds = painted.entry(0);
        const QPoint origin(bounds.left() + bounds.width() / 2 - 40, bounds.top() + 2);
        const QRect area = painted.device(QRect(origin, QSize(80, 60)));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = shot.pixel(x, y);
                QVERIFY2(pixel == painted.base() || pixel == White || pixel == Grey,
                         qPrintable(QString("%1 at %2,%3").arg(pixel, 0, 16).arg(x).arg(y)));
            }
        }
        const QRect edge = painted.device(card.translated(origin));
        const int middle = edge.center().x();
        for (int i = 0; i < qRound(r); ++i)
            QCOMPARE(shot.pixel(middle, edge.top() + i), Grey);
        QCOMPARE(shot.pixel(middle, edge.top() + qRound(r)), White);
        QCOMPARE(shot.pixel(edge.topLeft()), painted.base());
        QCOMPARE(shot.pixel(edge.bottomRight()), painted.base());
        QCOMPARE(shot.pixel(edge.center()), White);
    }

    // A preview is drawn at its own size (wider than the icon slot, and taller), centred on the
    // entry; its black shows the list.
    void previewAtItsOwnSizeWithBlackTransparent()
    {
        const QImage preview = previewWithBlackBand();
        QCOMPARE(preview.size(), QSize(100, 64));
        PaintedList painted({{QStringLiteral("Wide"), TemplateListDelegate::OwnPreview, preview}});
        const QImage shot = painted.shot();
        const QRect bounds = painted.entry(0);
        const QRect pictureRows =
            painted.device(QRect(bounds.left() + 1, bounds.top(), bounds.width() - 2, 2 + 64));
        const QRect drawn = ink(shot, pictureRows, painted.base());
        const qreal r = painted.ratio();
        // The coloured three quarters, 100 wide, from the top; the black quarter is not drawn
        // (but for a row or two that JPEG tints at the border).
        QCOMPARE(drawn.width(), qRound(100 * r));
        QCOMPARE(drawn.top(), qRound((bounds.top() + 2) * r));
        QVERIFY2(drawn.height() >= 48 * r && drawn.height() <= 51 * r,
                 qPrintable(QString::number(drawn.height())));
        QVERIFY(qAbs(drawn.center().x() - painted.device(bounds).center().x()) <= 1);
        const QRgb inside = shot.pixel(drawn.center());
        QVERIFY(qAbs(qBlue(inside) - 200) <= 8 && qAbs(qRed(inside) - 40) <= 8);
        // The caption goes below the taller picture, not over it.
        QVERIFY(!ink(shot, painted.device(painted.captionArea(0, 64)), painted.base()).isEmpty());
    }

    // Letters show their placeholder with its three lines of grey text.
    void letterPlaceholder()
    {
        PaintedList painted(
            {{QStringLiteral("Letter"), TemplateListDelegate::LetterPlaceholder, {}}});
        const QImage shot = painted.shot();
        const QRect bounds = painted.entry(0);
        const QRect card = painted.device(
            QRect(bounds.left() + bounds.width() / 2 - 40 + 4, bounds.top() + 2 + 4, 72, 52));
        const QRect text = ink(shot, card, White);
        QVERIFY(!text.isEmpty());
        QVERIFY(text.height() >= 24 * painted.ratio());
    }

    // The selected entry lies on a rounded rectangle in the highlight colours, its caption in
    // the highlighted text colour; the others on the list's own colour.
    void selection()
    {
        PaintedList painted({{QStringLiteral("One"), TemplateListDelegate::BlankEntry, {}},
                             {QStringLiteral("Two"), TemplateListDelegate::BlankEntry, {}}});
        painted.list.setCurrentRow(1);
        const QImage shot = painted.shot();
        const QRgb fill = QApplication::palette("QMenu").color(QPalette::Highlight).rgb();
        const QRect selected = painted.device(painted.entry(1));
        const QRect other = painted.device(painted.entry(0));
        const QPoint beside(selected.left() + 3 * painted.ratio(), selected.center().y());
        QCOMPARE(shot.pixel(beside), fill);
        QCOMPARE(shot.pixel(other.left() + 3 * painted.ratio(), other.center().y()),
                 painted.base());
        // The card is still drawn over it, corners and all.
        QCOMPARE(shot.pixel(selected.center().x(), selected.top() + qRound(30 * painted.ratio())),
                 White);
    }

    // Captions: on one line, cut with an ellipsis inside the entry when too long, centred, and an
    // ampersand shown as itself (not taken as a keyboard accelerator).
    void captions()
    {
        const QString longName = QStringLiteral("A template name far too long for the list");
        PaintedList painted({{longName, TemplateListDelegate::BlankEntry, {}},
                             {QStringLiteral("R&D"), TemplateListDelegate::BlankEntry, {}},
                             {QStringLiteral("RD"), TemplateListDelegate::BlankEntry, {}}});
        const QImage shot = painted.shot();

        const QRect entry = painted.device(painted.entry(0));
        const QRect cut = ink(shot, painted.device(painted.captionArea(0)), painted.base());
        QVERIFY(!cut.isEmpty());
        QVERIFY2(cut.left() >= entry.left() && cut.right() <= entry.right(),
                 qPrintable(QString("caption %1..%2 in entry %3..%4")
                                .arg(cut.left())
                                .arg(cut.right())
                                .arg(entry.left())
                                .arg(entry.right())));
        // One line only.
        QVERIFY(cut.height() <= painted.list.fontMetrics().height() * painted.ratio());
        // It fills the label: cut short, not left out.
        QVERIFY(cut.width() >= entry.width() * 2 / 3);

        const QRect ampersand = ink(shot, painted.device(painted.captionArea(1)), painted.base());
        const QRect without = ink(shot, painted.device(painted.captionArea(2)), painted.base());
        const int ampersandWidth =
            qRound(painted.list.fontMetrics().horizontalAdvance(u'&') * painted.ratio());
        QVERIFY2(ampersand.width() >= without.width() + ampersandWidth / 2,
                 qPrintable(QString("R&D %1, RD %2").arg(ampersand.width()).arg(without.width())));
        QVERIFY(qAbs(ampersand.center().x() - painted.device(painted.entry(1)).center().x()) <=
                2 * painted.ratio());
    }
};

QTEST_MAIN(TestTemplateListDelegate)
#include "tst_TemplateListDelegate.moc"
