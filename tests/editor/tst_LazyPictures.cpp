// Photos placed by their size alone: laid out at once at the size they are shown at, decoded
// only near the view, let go far from it and decoded again when scrolled back to.
#include "editor/MessageEditor.h"
#include "templates/CheckedPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QMutex>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QThread>

using namespace mv;

namespace {

// A plain JPEG of one colour, as a camera would not make it but a decoder reads it like any.
QString writeJpeg(const QTemporaryDir& dir, const QString& name, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    return writer.write(picture) ? path : QString();
}

// How often each photo was decoded, from whichever worker thread.
struct DecodeCounts
{
    QMutex mutex;
    QHash<QString, int> counts;

    void add(const QString& path)
    {
        QMutexLocker lock(&mutex);
        ++counts[path];
    }
    int of(const QString& path)
    {
        QMutexLocker lock(&mutex);
        return counts.value(path);
    }
};

MessageEditor::PictureDecoder fileDecoder(const QString& path, DecodeCounts* counts,
                                          int delayMs = 0)
{
    return [path, counts, delayMs](QSize box) {
        if (counts)
            counts->add(path);
        if (delayMs > 0)
            QThread::msleep(delayMs);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        return decodeCheckedPicture(file.readAll(), {}, box, true);
    };
}

// Places the photo at the end of the document, in a paragraph of its own, as the composer does:
// by its header's size and a decoder.
void place(MessageEditor& editor, const QString& path, MessageEditor::PictureDecoder decode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QSize size = checkedPictureSize(&file, {}, true);
    QVERIFY(size.isValid());
    editor.addPicture(path, size, std::move(decode));
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    if (!editor.document()->isEmpty())
        cursor.insertBlock();
    QTextImageFormat format;
    format.setName(path);
    cursor.insertImage(format);
}

QImage held(const MessageEditor& editor, const QString& name)
{
    return qvariant_cast<QImage>(
        editor.document()->resource(QTextDocument::ImageResource, QUrl(name)));
}

struct ShownEditor
{
    MessageEditor editor;
    explicit ShownEditor(QSize size)
    {
        editor.resize(size);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qFatal("the editor is not shown");
    }
};

} // namespace

class TestLazyPictures : public QObject
{
    Q_OBJECT

  private slots:
    // Before it is decoded the photo takes the place it will be shown at; once decoded it is
    // held at that size, with its own colours, and nothing moved. One that cannot be decoded
    // (its file gone by then) keeps the place as a missing-picture frame.
    void laidOutBeforeDecoded_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<bool>("gone");
        QTest::newRow("wider than the page") << QSize(2400, 1600) << false;
        QTest::newRow("narrower than the page") << QSize(200, 150) << false;
        QTest::newRow("file gone before decoding") << QSize(2400, 1600) << true;
    }
    void laidOutBeforeDecoded()
    {
        QFETCH(QSize, stored);
        QFETCH(bool, gone);
        QTemporaryDir dir;
        const QString path =
            writeJpeg(dir, QStringLiteral("photo.jpg"), stored, QColor(200, 40, 40));
        QVERIFY(!path.isEmpty());
        ShownEditor shown(QSize(700, 500));
        MessageEditor& editor = shown.editor;
        QSemaphore go;
        const MessageEditor::PictureDecoder decode = fileDecoder(path, nullptr);
        place(editor, path, [&go, decode](QSize box) {
            go.acquire();
            return decode(box);
        });
        const QSizeF before = editor.document()->documentLayout()->documentSize();
        const QImage placeholder = held(editor, path);
        const int page = editor.pagePixelWidth();
        const qreal ratio = editor.devicePixelRatioF();
        const QSizeF expected =
            stored.width() > page / ratio
                ? QSizeF(page / ratio, stored.height() * page / ratio / stored.width())
                : QSizeF(stored);
        QCOMPARE(placeholder.deviceIndependentSize(), expected);
        QTRY_COMPARE(editor.decodingPictures(), 1);
        if (gone)
            QVERIFY(QFile::remove(path));

        go.release();
        QTRY_COMPARE(editor.decodingPictures(), 0);
        const QImage decoded = held(editor, path);
        QCOMPARE(decoded.deviceIndependentSize().toSize(), expected.toSize());
        QCOMPARE(editor.document()->documentLayout()->documentSize(), before);
        QCOMPARE(editor.holdsDecodedPicture(path), !gone);
        const QRgb middle = decoded.pixel(decoded.width() / 2, decoded.height() / 2);
        if (gone) {
            // The frame is transparent inside.
            QCOMPARE(qAlpha(middle), 0);
        } else {
            QCOMPARE(decoded.width(), std::min(stored.width(), page));
            QVERIFY2(qRed(middle) > 180 && qGreen(middle) < 70, qPrintable(QColor(middle).name()));
        }
    }

    // Of a long message only the photos near the view are decoded; scrolled to the end, the
    // first ones are let go for their placeholders, and scrolled back they are decoded again.
    // The layout never changes its size.
    void farPicturesDroppedAndDecodedAgain()
    {
        QTemporaryDir dir;
        ShownEditor shown(QSize(600, 400));
        MessageEditor& editor = shown.editor;
        DecodeCounts counts;
        QStringList paths;
        for (int i = 0; i < 16; ++i) {
            const QString path = writeJpeg(dir, QStringLiteral("photo-%1.jpg").arg(i),
                                           QSize(1600, 1200), QColor::fromHsv(i * 20, 200, 200));
            QVERIFY(!path.isEmpty());
            place(editor, path, fileDecoder(path, &counts));
            paths.append(path);
        }
        editor.moveCursor(QTextCursor::Start);
        editor.verticalScrollBar()->setValue(0);
        const QSizeF size = editor.document()->documentLayout()->documentSize();
        // Each photo is taller than the view: the document is many screens long.
        QVERIFY(size.height() > 10 * editor.viewport()->height());
        QTRY_VERIFY(editor.holdsDecodedPicture(paths.first()));
        QTRY_COMPARE(editor.decodingPictures(), 0);
        QCOMPARE(counts.of(paths.last()), 0);
        QVERIFY(!editor.holdsDecodedPicture(paths.last()));

        editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
        QTRY_VERIFY(editor.holdsDecodedPicture(paths.last()));
        QTRY_VERIFY(!editor.holdsDecodedPicture(paths.first()));
        QTRY_COMPARE(editor.decodingPictures(), 0);
        QCOMPARE(counts.of(paths.first()), 1);
        // What the document shows for the first one now is its placeholder, at the same size.
        QCOMPARE(held(editor, paths.first()).deviceIndependentSize(),
                 held(editor, paths.last()).deviceIndependentSize());
        int decodedNow = 0;
        for (const QString& path : std::as_const(paths))
            decodedNow += editor.holdsDecodedPicture(path) ? 1 : 0;
        QVERIFY2(decodedNow <= 8, qPrintable(QString::number(decodedNow)));

        editor.verticalScrollBar()->setValue(0);
        QTRY_VERIFY(editor.holdsDecodedPicture(paths.first()));
        QTRY_COMPARE(editor.decodingPictures(), 0);
        QCOMPARE(counts.of(paths.first()), 2);
        QCOMPARE(editor.document()->documentLayout()->documentSize(), size);
    }

    // When the page grows, a photo held at the old width is decoded again at the new one.
    void pageGrowsPhotoDecodedAgain()
    {
        QTemporaryDir dir;
        const QString path =
            writeJpeg(dir, QStringLiteral("wide.jpg"), QSize(3000, 2000), Qt::darkGreen);
        ShownEditor shown(QSize(500, 400));
        MessageEditor& editor = shown.editor;
        DecodeCounts counts;
        place(editor, path, fileDecoder(path, &counts));
        QTRY_VERIFY(editor.holdsDecodedPicture(path));
        const int before = held(editor, path).width();
        QCOMPARE(before, editor.pagePixelWidth());
        editor.resize(900, 400);
        QTRY_VERIFY(counts.of(path) == 2 && editor.decodingPictures() == 0);
        QCOMPARE(held(editor, path).width(), editor.pagePixelWidth());
        QVERIFY(held(editor, path).width() > before);
    }

    // An editor closed while its photos are being decoded waits for them and goes quietly.
    void closedWhileDecoding()
    {
        QTemporaryDir dir;
        const QString path =
            writeJpeg(dir, QStringLiteral("slow.jpg"), QSize(800, 600), Qt::darkBlue);
        auto shown = std::make_unique<ShownEditor>(QSize(600, 400));
        DecodeCounts counts;
        place(shown->editor, path, fileDecoder(path, &counts, 300));
        QTRY_VERIFY(counts.of(path) == 1);
        QCOMPARE(shown->editor.decodingPictures(), 1);
        shown.reset();
        QTest::qWait(50);
    }
};

QTEST_MAIN(TestLazyPictures)
#include "tst_LazyPictures.moc"
