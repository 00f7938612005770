/*
 * Checks writeScaledJpeg, which reads a photo in any of several formats and writes it as a JPEG
 * scaled to fit a box, plus the encodeJpeg and loadImageData pair beneath it. Each written file is
 * checked by detecting its format and then decoding it again with loadImage. Copies must keep the
 * aspect ratio, must never grow past the source size, and must grow in bytes as quality rises.
 * Failures must give a recognisable reason and leave the destination absent or exactly as it was.
 */
#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegEncoder.h"
#include "host/imageservices/ScaledJpegCopy.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Samples = testsupport::samplePhotos();
// TEST_DATA_DIR is a string literal defined by the build; its host folder holds the broken
// fixtures that the failure rows read.
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

} // namespace

class TestScaledJpegCopy : public QObject
{
    Q_OBJECT
  private slots:
    void scaledUprightJpeg_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("size");
        // The scale is the smaller of the two box-to-source ratios. An 1800 by 1200 source in a
        // 640 by 480 box takes 640/1800, about 0.356, so 1200 becomes 426.7, rounded to 427.
        QTest::newRow("landscape jpeg")
            << Samples + "/alpine-lake.jpg" << QSize(640, 480) << QSize(640, 427);
        QTest::newRow("portrait by orientation")
            << Samples + "/lighthouse-portrait.jpg" << QSize(640, 480) << QSize(320, 480);
        QTest::newRow("png to jpeg")
            << Samples + "/harbour-boats.png" << QSize(400, 300) << QSize(400, 267);
        // An 800 by 600 source scales by 0.4 on both sides and fills this box exactly.
        QTest::newRow("gif to jpeg")
            << Samples + "/balloons.gif" << QSize(320, 240) << QSize(320, 240);
        // With a box larger than the source, the copy keeps its 800 by 600 size; it is never
        // enlarged.
        QTest::newRow("smaller than the box: same size")
            << Samples + "/balloons.gif" << QSize(1280, 960) << QSize(800, 600);
    }
    void scaledUprightJpeg()
    {
        QFETCH(QString, source);
        QFETCH(QSize, box);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString destination = dir.filePath("copy.jpg");
        const QString error = mv::writeScaledJpeg(source, destination, box, 80).error();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(mv::detectImageFileFormat(destination), mv::ImageFormat::Jpeg);
        const mv::Result<QImage> copy = mv::loadImage(destination);
        QVERIFY2(copy.ok(), qPrintable(copy.error()));
        QCOMPARE(copy.value().size(), size);
    }

    void qualityChangesTheSize()
    {
        QTemporaryDir dir;
        qint64 previous = 0;
        // Each higher quality must give a strictly larger file. previous starts at 0, so the first
        // file only has to be non-empty.
        for (int quality : {0, 30, 70, 100}) {
            const QString destination = dir.filePath(QString("q%1.jpg").arg(quality));
            const QString error = mv::writeScaledJpeg(Samples + "/tulip-fields.jpg", destination,
                                                      QSize(800, 600), quality)
                                      .error();
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const qint64 size = QFileInfo(destination).size();
            QVERIFY2(size > previous,
                     qPrintable(QString("quality %1: %2 bytes").arg(quality).arg(size)));
            previous = size;
        }
    }

    // JPEG has no transparency; a mail reader shows it on white, so that is what it gets.
    void transparencyBecomesWhite()
    {
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Encoding directly, without writeScaledJpeg, checks only how the encoder treats alpha.
        const mv::Result<QByteArray> jpeg = mv::encodeJpeg(image, 90);
        QVERIFY2(jpeg.ok(), qPrintable(jpeg.error()));
        const mv::Result<QImage> decoded = mv::loadImageData(jpeg.value(), "white.jpg");
        QVERIFY(decoded.ok());
        // A lightness above 250 of 255 leaves room for JPEG rounding while still ruling out black
        // or grey.
        QVERIFY(decoded.value().pixelColor(10, 5).lightness() > 250);
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destinationName");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QString>("errorPart");
        // errorPart is a substring the error must contain. It is enough to tell the failures apart
        // without pinning down the whole text.
        QTest::newRow("damaged jpeg") << Fixtures + "/jpeg-signature-then-rubbish.jpg"
                                      << "out.jpg" << QSize(640, 480) << "is damaged";
        QTest::newRow("not an image") << Fixtures + "/text-named-like-a-photo.jpg"
                                      << "out.jpg" << QSize(640, 480) << "is not an image file";
        QTest::newRow("missing source") << Samples + "/missing.jpg"
                                        << "out.jpg" << QSize(640, 480) << "Cannot read";
        QTest::newRow("missing folder") << Samples + "/balloons.gif"
                                        << "no-folder/out.jpg" << QSize(640, 480) << "Cannot write";
        QTest::newRow("zero height") << Samples + "/balloons.gif"
                                     << "out.jpg" << QSize(640, 0) << "Invalid size";
        QTest::newRow("negative width") << Samples + "/balloons.gif"
                                        << "out.jpg" << QSize(-1, 480) << "Invalid size";
    }
    void failuresLeaveNoFile()
    {
        QFETCH(QString, source);
        QFETCH(QString, destinationName);
        QFETCH(QSize, box);
        QFETCH(QString, errorPart);
        QTemporaryDir dir;
        const QString destination = dir.filePath(destinationName);
        const QString error = mv::writeScaledJpeg(source, destination, box, 80).error();
        QVERIFY2(error.contains(errorPart), qPrintable(error));
        // Whatever step fails, no partial or empty destination file may remain.
        QVERIFY(!QFileInfo::exists(destination));
    }

    void failureKeepsAnEarlierFile()
    {
        QTemporaryDir dir;
        const QString destination = dir.filePath("out.jpg");
        QVERIFY(
            mv::writeScaledJpeg(Samples + "/balloons.gif", destination, QSize(100, 100), 80).ok());
        const QByteArray before = [&] {
            QFile f(destination);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // This time the destination already exists and the empty source fails to decode; the
        // earlier bytes must survive unchanged.
        QVERIFY(!mv::writeScaledJpeg(Fixtures + "/empty-file.jpg", destination, QSize(100, 100), 80)
                     .ok());
        QFile after(destination);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }
};

QTEST_GUILESS_MAIN(TestScaledJpegCopy)
#include "tst_ScaledJpegCopy.moc"
