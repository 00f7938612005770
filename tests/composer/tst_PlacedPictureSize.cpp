#include "composer/ComposerWindow.h"
#include "composer/MessageSender.h"
#include "editor/MessageEditor.h"
#include "mail/body/MessageBody.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

// Photos placed "As is" are held by the editor at the size it shows them, however large the
// file; the file itself is what the message sends.

namespace {

// A camera-sized JPEG: gradients, so that it decodes like a photo, at a low quality to keep the
// file small.
QString writePhoto(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0xff);
    }
    const QString path = dir.filePath(name);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(40);
    return writer.write(picture) ? path : QString();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void layOutAndPaint(mv::MessageEditor* editor)
{
    editor->document()->documentLayout()->documentSize();
    editor->viewport()->grab();
    QApplication::processEvents();
}

} // namespace

namespace mv {

class PlacedPictureSizeTest : public QObject
{
    Q_OBJECT

    struct Composer
    {
        ComposerWindow window;
        explicit Composer(QSize size)
        {
            window.resize(size);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                qFatal("the composer is not shown");
        }
        MessageEditor* editor() const
        {
            return window.findChild<MessageEditor*>(QStringLiteral("WYSIWYGEditor"));
        }
        QImage held(const QString& name) const
        {
            return qvariant_cast<QImage>(
                editor()->document()->resource(QTextDocument::ImageResource, QUrl(name)));
        }
    };

  private slots:
    // A 24-megapixel photo is held as wide as the page at the screen's density and shown at the
    // page's width; a photo narrower than the page is held and shown at its own size. The part
    // sent is the file placed, byte for byte.
    void heldAtShownSize_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<bool>("pageWide");
        QTest::newRow("24 megapixels") << QSize(6000, 4000) << true;
        QTest::newRow("narrower than the page") << QSize(300, 200) << false;
    }
    void heldAtShownSize()
    {
        QFETCH(QSize, stored);
        QFETCH(bool, pageWide);
        QTemporaryDir dir;
        const QString path = writePhoto(dir, QStringLiteral("photo.jpg"), stored);
        QVERIFY(!path.isEmpty());
        const QByteArray original = readAll(path);
        Composer composer(QSize(1000, 700));
        QVERIFY(composer.window.placePhotoFile(path));
        layOutAndPaint(composer.editor());
        QTRY_VERIFY(composer.editor()->holdsDecodedPicture(path));

        const QImage held = composer.held(path);
        const int page = composer.editor()->pagePixelWidth();
        QVERIFY(page > 300 && page < 1000);
        const QSize expected =
            pageWide ? QSize(page, stored.height() * page / stored.width()) : stored;
        QCOMPARE(held.width(), expected.width());
        QVERIFY2(qAbs(held.height() - expected.height()) <= 1,
                 qPrintable(QString::number(held.height())));
        const qreal shownWidth =
            pageWide ? page / composer.editor()->devicePixelRatioF() : qreal(stored.width());
        QCOMPARE(held.deviceIndependentSize().width(), shownWidth);

        const Result<MessageBody> body = composer.window.sender().exportMessageBody();
        QVERIFY2(body, qPrintable(body.error()));
        QCOMPARE(body->pictures.size(), 1);
        QVERIFY(readAll(body->pictures[0].file) == original);
    }

    // A photo stored on its side with EXIF orientation 6 is held at the page's width as it is
    // shown (upright, taller than wide), not as it is stored.
    void sidewaysPhotoHeldUpright()
    {
        QTemporaryDir dir;
        const QString path = writePhoto(dir, QStringLiteral("sideways.jpg"), QSize(3000, 2000));
        QVERIFY(!path.isEmpty());
        // APP1 "Exif": a little-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
        const QByteArray exif = QByteArray("\xFF\xE1\x00\x22"
                                           "Exif\0\0II*\0\x08\0\0\0\x01\0"
                                           "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0",
                                           36);
        QByteArray data = readAll(path);
        data.insert(2, exif);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(data), data.size());
        file.close();
        QImageReader upright(path);
        upright.setAutoTransform(true);
        QCOMPARE(upright.read().size(), QSize(2000, 3000));

        Composer composer(QSize(1000, 700));
        QVERIFY(composer.window.placePhotoFile(path));
        layOutAndPaint(composer.editor());
        QTRY_VERIFY(composer.editor()->holdsDecodedPicture(path));
        const QImage held = composer.held(path);
        const int page = composer.editor()->pagePixelWidth();
        QCOMPARE(held.width(), page);
        QVERIFY2(qAbs(held.height() - page * 3 / 2) <= 1,
                 qPrintable(QString::number(held.height())));
    }

    // When the page grows, a picture held at the old page width is decoded again at the new one
    // and shown at the new page width.
    void pageGrowsPictureFollows()
    {
        QTemporaryDir dir;
        const QString path = writePhoto(dir, QStringLiteral("wide.jpg"), QSize(3000, 2000));
        Composer composer(QSize(700, 600));
        // Shown, it opens at the size it was last closed at: narrowed here, and widened below to
        // a size that leaves the next run where this one started.
        composer.window.resize(700, 600);
        QApplication::processEvents();
        QVERIFY(composer.window.placePhotoFile(path));
        layOutAndPaint(composer.editor());
        QTRY_VERIFY(composer.editor()->holdsDecodedPicture(path));
        const int before = composer.editor()->pagePixelWidth();
        QCOMPARE(composer.held(path).width(), before);
        composer.window.resize(1200, 600);
        QApplication::processEvents();
        layOutAndPaint(composer.editor());
        // Decoded again once the size has stayed a moment, at the page's width then (a scroll
        // bar may have come or gone meanwhile).
        QTRY_VERIFY(composer.editor()->pagePixelWidth() > before &&
                    composer.editor()->holdsDecodedPicture(path) &&
                    composer.held(path).width() == composer.editor()->pagePixelWidth());
        QCOMPARE(composer.held(path).deviceIndependentSize().width(),
                 composer.editor()->pagePixelWidth() / composer.editor()->devicePixelRatioF());
    }
};

} // namespace mv

QTEST_MAIN(mv::PlacedPictureSizeTest)
#include "tst_PlacedPictureSize.moc"
