/*
 * Exercises the picture checks of mv: checkPictureFile turns a file path and a display name into
 * the detected PictureFormat or an error message built from that name. pictureFormatOf,
 * pictureDamage and declaredPictureSize work on bytes already in memory. Whole pictures, pictures
 * cut short, signatures followed by rubbish and headers overwritten with large sizes all go
 * through the same functions. Each test therefore checks both the structural verdict and the size
 * limits.
 */
#include "mail/body/PictureCheck.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mv::PictureFormat;

namespace {
// Fixtures of the test data folder; the trailing slash lets rows append bare file names.
const QString Data = QStringLiteral(TEST_DATA_DIR "/mail/");
// Larger sample photos from the test support paths, with the same trailing slash.
const QString Samples = testsupport::samplePhotos() + u'/';
} // namespace

class TestPictureCheck : public QObject
{
    Q_OBJECT
  private slots:
    void files_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<PictureFormat>("format");
        QTest::addColumn<QString>("damage"); // empty: whole
        QTest::newRow("small JPEG") << Data + "photo.jpg" << PictureFormat::Jpeg << "";
        QTest::newRow("camera JPEG") << Samples + "alpine-lake.jpg" << PictureFormat::Jpeg << "";
        QTest::newRow("small GIF") << Data + "frame.gif" << PictureFormat::Gif << "";
        QTest::newRow("animated GIF") << Samples + "balloons.gif" << PictureFormat::Gif << "";
        // The file lacks only its final trailer byte yet passes, which matches everyCutIsSeen,
        // where a GIF one byte short counts as whole.
        QTest::newRow("GIF without trailer, as browsers show it")
            << Data + "without-trailer.gif" << PictureFormat::Gif << "";
        QTest::newRow("PNG") << Data + "grey.png" << PictureFormat::Png << "";
        QTest::newRow("sample PNG") << Samples + "harbour-boats.png" << PictureFormat::Png << "";
        QTest::newRow("JPEG cut in its image data")
            << Data + "truncated-in-scan.jpg" << PictureFormat::Jpeg << "the file ends early";
        QTest::newRow("JPEG signature, then rubbish")
            << QStringLiteral(TEST_DATA_DIR "/host/jpeg-signature-then-rubbish.jpg")
            << PictureFormat::Jpeg << "the file ends early"; // its first segment claims 30 KB
        QTest::newRow("GIF signature, then rubbish")
            << Data + "gif-signature-then-rubbish.gif" << PictureFormat::Gif
            << "no GIF block where one must be";
        QTest::newRow("GIF cut in its image data")
            << Data + "truncated-in-image-data.gif" << PictureFormat::Gif << "the file ends early";
        QTest::newRow("PNG cut before its end")
            << Data + "truncated-before-iend.png" << PictureFormat::Png << "the file ends early";
        // A file that is no picture succeeds with Unknown rather than failing, so its damage
        // column stays empty.
        QTest::newRow("text is no picture, not judged")
            << QStringLiteral(TEST_DATA_DIR "/host/text-named-like-a-photo.jpg")
            << PictureFormat::Unknown << "";
    }
    void files()
    {
        QFETCH(QString, path);
        QFETCH(PictureFormat, format);
        QFETCH(QString, damage);
        // The display name "x" starts every message, so rows can compare the whole text.
        const mv::Result<PictureFormat> checked = mv::checkPictureFile(path, QStringLiteral("x"));
        if (damage.isEmpty()) {
            QVERIFY2(checked.ok(), qPrintable(checked.error()));
            QCOMPARE(*checked, format);
        } else {
            QVERIFY(!checked.ok());
            // Damage is reported as the name, "is damaged: " and the reason from the table.
            QCOMPARE(checked.error(), QStringLiteral("x is damaged: ") + damage);
        }
    }

    // Every shorter piece of a whole picture is damaged (but for the GIF without its trailer).
    void everyCutIsSeen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("JPEG") << Data + "photo.jpg";
        QTest::newRow("GIF") << Data + "frame.gif";
        QTest::newRow("PNG") << Data + "grey.png";
    }
    void everyCutIsSeen()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        // The format comes from the bytes, not the file name, and the whole file must pass first
        // so that each failure below is caused by the cut.
        const PictureFormat format = mv::pictureFormatOf(whole);
        QVERIFY(mv::pictureDamage(whole, format).isEmpty());
        // Every prefix from 8 bytes up to one byte short is tried; for the 310-byte photo.jpg that
        // is sizes 8 to 309.
        for (qsizetype size = 8; size < whole.size(); ++size) {
            // For a GIF of N bytes, only the prefix of N - 1 bytes lacks nothing but the trailer
            // and must pass; every other cut must report damage.
            const bool trailerOnly = format == PictureFormat::Gif && size == whole.size() - 1;
            QVERIFY2(mv::pictureDamage(whole.left(size), format).isEmpty() == trailerOnly,
                     qPrintable(QString::number(size)));
        }
    }

    // What the header declares is what a mail program or the scaling allocates for: the
    // limits of every picture from outside hold for each picture a message carries.
    void declaredSizes_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<qsizetype>("at"); // where the size is written over; -1: as it is
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<QSize>("declared");
        QTest::addColumn<QString>("error"); // empty: accepted
        // Writes width then height, each as a big-endian integer of the given byte count:
        // be(20000, 20000, 4) gives 00 00 4E 20 00 00 4E 20.
        const auto be = [](quint32 width, quint32 height, int bytes) {
            QByteArray out;
            for (const quint32 value : {width, height})
                for (int i = bytes - 1; i >= 0; --i)
                    out += char(value >> (8 * i));
            return out;
        };
        // Writes each 16-bit value low byte first, as GIF stores its sizes: le16(60000, 60000)
        // gives 60 EA 60 EA.
        const auto le16 = [](quint16 a, quint16 b) {
            QByteArray out;
            for (const quint16 value : {a, b})
                out.append(char(value & 0xFF)).append(char(value >> 8));
            return out;
        };
        // photo.jpg's frame header (SOF0) is at 158: marker, length, precision, height, width.
        const auto jpegSize = [&](quint16 width, quint16 height) { return be(height, width, 2); };
        QTest::newRow("JPEG of its own size")
            << "photo.jpg" << qsizetype(-1) << QByteArray() << QSize(16, 12) << "";
        QTest::newRow("JPEG claiming 60000 x 60000 pixels")
            << "claims-60000x60000.jpg" << qsizetype(-1) << QByteArray() << QSize(60000, 60000)
            << "x is too large (60000 x 60000 pixels; at most 100 megapixels)";
        // 10000 x 10000 is exactly 100 megapixels, within the absolute limit, so the rejection
        // comes from the pixels claimed for a file that stays 310 bytes.
        QTest::newRow("JPEG of 100 megapixels in 310 bytes")
            << "photo.jpg" << qsizetype(163) << jpegSize(10000, 10000) << QSize(10000, 10000)
            << "x is too large for its file size (10000 x 10000 pixels in 310 bytes)";
        // Two megapixels in the same 310 bytes pass, so the per-size limit lies between this row
        // and the one above.
        QTest::newRow("JPEG of 2 megapixels in 310 bytes")
            << "photo.jpg" << qsizetype(163) << jpegSize(2000, 1000) << QSize(2000, 1000) << "";
        // A zero height counts as no size and is rejected, though the declared size still reads 16
        // x 0.
        QTest::newRow("JPEG whose height is left to a later marker")
            << "photo.jpg" << qsizetype(163) << jpegSize(16, 0) << QSize(16, 0)
            << "x declares no picture size";
        QTest::newRow("GIF claiming a screen of 65535 x 65535 pixels")
            << "claims-65535x65535-screen.gif" << qsizetype(-1) << QByteArray()
            << QSize(65535, 65535)
            << "x is too large (65535 x 65535 pixels; at most 100 megapixels)";
        // frame.gif's picture: left, top, width, height from 28.
        QTest::newRow("GIF whose picture reaches far beyond its screen")
            << "frame.gif" << qsizetype(28) << le16(60000, 60000) + le16(60000, 60000)
            << QSize(120000, 120000)
            << "x is too large (120000 x 120000 pixels; at most 100 megapixels)";
        // Offset 16 lies past the 8-byte PNG signature and the IHDR chunk's length and type, where
        // width and height sit as 4-byte big-endian values.
        QTest::newRow("PNG claiming 20000 x 20000 pixels")
            << "grey.png" << qsizetype(16) << be(20000, 20000, 4) << QSize(20000, 20000)
            << "x is too large (20000 x 20000 pixels; at most 100 megapixels)";
    }
    void declaredSizes()
    {
        QFETCH(QString, fixture);
        QFETCH(qsizetype, at);
        QFETCH(QByteArray, size);
        QFETCH(QSize, declared);
        QFETCH(QString, error);
        QFile file(Data + fixture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        // Replacing with a piece of equal length overwrites in place, so the file size seen by the
        // size check stays unchanged.
        if (at >= 0)
            bytes.replace(at, size.size(), size);
        const mv::PictureFormat format = mv::pictureFormatOf(bytes);
        QVERIFY(mv::pictureDamage(bytes, format).isEmpty()); // whole, only too large
        // The declared size is read from the header even when the check later rejects the file.
        QCOMPARE(mv::declaredPictureSize(bytes, format), declared);

        // checkPictureFile takes a path, so the edited bytes go through a temporary file that is
        // removed with dir.
        QTemporaryDir dir;
        QFile written(dir.filePath("picture"));
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(bytes) == bytes.size());
        written.close();
        const mv::Result<PictureFormat> checked =
            mv::checkPictureFile(written.fileName(), QStringLiteral("x"));
        if (error.isEmpty()) {
            QVERIFY2(checked.ok(), qPrintable(checked.error()));
            QCOMPARE(*checked, format);
        } else {
            QVERIFY(!checked.ok());
            QCOMPARE(checked.error(), error);
        }
    }

    void unreadableFile()
    {
        const mv::Result<PictureFormat> checked =
            mv::checkPictureFile(Data + "no-such-file.jpg", QStringLiteral("gone.jpg"));
        QVERIFY(!checked.ok());
        QVERIFY(checked.error().startsWith(QStringLiteral("Cannot read gone.jpg: ")));
    }
};

// Runs without an application object.
QTEST_APPLESS_MAIN(TestPictureCheck)
#include "tst_PictureCheck.moc"
