/*
 * Checks what metadata the JPEG copy writers keep, reading source and copy with exiftool as an
 * independent reader. Scaled copies must keep camera, date, place and caption tags while taking
 * the new size, orientation 1 and no thumbnail. A TIFF's storage tags, a profile for CMYK pixels
 * and a damaged EXIF block are left out, while a wide-gamut profile is kept. GPS position survives
 * only when asked for. Each test writes into its own temporary directory, so files from different
 * rows never clash.
 */
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegEncoder.h"
#include "host/imageservices/ParallelJpegCopies.h"
#include "host/imageservices/ScaledJpegCopy.h"
#include "tests/support/PositionTags.h"
#include "tests/support/TestPaths.h"

#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Samples = testsupport::samplePhotos();

// What exiftool, an independent reader, finds in a file: group:tag to value.
QJsonObject exiftool(const QString& path)
{
    QProcess process;
    // -j gives JSON, -G prefixes each tag with its group as in EXIF:Make, -n gives numeric values
    // and -a keeps duplicate tags.
    process.start("exiftool", {"-j", "-G", "-n", "-a", path});
    // If exiftool has not finished after 30 seconds, or its output is not a JSON array, the result
    // is an empty object.
    if (!process.waitForFinished(30000))
        return {};
    const QJsonArray files = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    // exiftool returns one object per file, and only one path is given.
    return files.isEmpty() ? QJsonObject() : files.first().toObject();
}

bool runExiftool(const QStringList& arguments)
{
    // -q quiets the output and -overwrite_original edits the file in place without a backup.
    // Success means exit code 0.
    return QProcess::execute("exiftool", QStringList{"-q", "-overwrite_original"} + arguments) == 0;
}

} // namespace

class TestKeptMetadata : public QObject
{
    Q_OBJECT
  private slots:
    // The copy says what the photo said (camera, date, place, caption, keywords), with the new
    // size, upright, and without the old thumbnail.
    void scaledCopiesKeepTheFacts_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("city");
        // The expected size is the upright one fitted into 640x480. A 1800x1200 photo turned by
        // orientation 6 stands 1200x1800, and scaling by 480/1800 gives 320x480.
        QTest::newRow("turned by orientation 6")
            << "lighthouse-portrait.jpg" << QSize(320, 480) << "Ouessant";
        // A 3:2 photo fitted into 640x480 is 640 wide and 640 x 2 / 3 = 426.67, so 427, high.
        QTest::newRow("upright") << "alpine-lake.jpg" << QSize(640, 427) << "Sils im Engadin";
        QTest::newRow("without thumbnail")
            << "forest-path.jpg" << QSize(640, 427) << "Bad Münstereifel";
    }
    void scaledCopiesKeepTheFacts()
    {
        QFETCH(QString, photo);
        QFETCH(QSize, size);
        QFETCH(QString, city);
        QTemporaryDir dir;
        const QString copy = dir.filePath("copy.jpg");
        const QString error =
            mv::writeScaledJpeg(Samples + "/" + photo, copy, {640, 480}, 80).error();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(mv::loadImage(copy).value().size(), size);
        const QJsonObject original = exiftool(Samples + "/" + photo);
        const QJsonObject tags = exiftool(copy);
        // A missing orientation tag counts as 1, upright.
        QCOMPARE(tags["EXIF:Orientation"].toInt(1), 1);
        // The EXIF pixel dimensions must be rewritten to the copy's size.
        QCOMPARE(tags["EXIF:ExifImageWidth"].toInt(), size.width());
        QCOMPARE(tags["EXIF:ExifImageHeight"].toInt(), size.height());
        QVERIFY(!tags.contains("EXIF:ThumbnailImage"));
        QVERIFY(!tags.contains("EXIF:ThumbnailOffset"));
        for (const char* kept : {"EXIF:Make", "EXIF:Model", "EXIF:DateTimeOriginal",
                                 "EXIF:ExposureTime", "IPTC:ObjectName", "IPTC:Keywords",
                                 "IPTC:Caption-Abstract", "XMP:Title", "XMP:Subject"}) {
            QVERIFY2(tags.contains(kept), kept);
            // Each kept tag must equal the original's value exactly, not merely be present.
            QCOMPARE(tags[kept], original[kept]);
        }
        QCOMPARE(tags["IPTC:City"].toString(), city);
    }

    // A TIFF's first directory is its EXIF and also says how its pixels are stored; the JPEG
    // copy keeps the facts and none of the storage.
    void tiffFactsWithoutItsStorage()
    {
        QTemporaryDir dir;
        const QString tiff = dir.filePath("scan.tif");
        QImageWriter writer(tiff, "tiff");
        QVERIFY(writer.write(QImage(Samples + "/harbour-boats.png")));
        // Orientation#=6 writes the raw number rather than a named value.
        QVERIFY(runExiftool({"-Make=Northlight Optics", "-DateTimeOriginal=2023:06:01 12:00:00",
                             "-Orientation#=6", "-IPTC:City=Lisboa", tiff}));
        const QString copy = dir.filePath("copy.jpg");
        // An empty size asks for no fitting. The copy is full size and turned upright, which is
        // why a landscape picture tagged 6 comes out 800x1200.
        const QString error = mv::writeJpegCopy(tiff, copy, {}, 90).error();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(mv::loadImage(copy).value().size(), QSize(800, 1200));
        const QJsonObject tags = exiftool(copy);
        QCOMPARE(tags["EXIF:Make"].toString(), QString("Northlight Optics"));
        QCOMPARE(tags["EXIF:DateTimeOriginal"].toString(), QString("2023:06:01 12:00:00"));
        QCOMPARE(tags["IPTC:City"].toString(), QString("Lisboa"));
        QCOMPARE(tags["EXIF:Orientation"].toInt(), 1);
        // These tags describe how the TIFF stored its pixels and would be false for a JPEG.
        for (const char* storage :
             {"EXIF:StripOffsets", "EXIF:StripByteCounts", "EXIF:BitsPerSample", "EXIF:Compression",
              "EXIF:RowsPerStrip", "EXIF:ImageWidth"})
            QVERIFY2(!tags.contains(storage), storage);
    }

    // The colours are the photo's own only with its profile: a wide-gamut photo keeps it.
    void colourProfileKept()
    {
        QTemporaryDir dir;
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        mv::JpegMetadata metadata;
        // The source carries a Display P3 profile, which the scaled copy must carry on.
        metadata.iccProfile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
        QVERIFY(!metadata.iccProfile.isEmpty());
        const mv::Result<QByteArray> jpeg = mv::encodeJpeg(picture, 90, metadata);
        const QString photo = dir.filePath("p3.jpg");
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpeg.value());
        file.close();
        const QString copy = dir.filePath("copy.jpg");
        QVERIFY(mv::writeScaledJpeg(photo, copy, {200, 200}, 80).ok());
        QCOMPARE(QImage(copy).colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    }

    // A CMYK photo becomes RGB: its CMYK profile would make viewers show wrong colours.
    void profileOfOtherPixelsDropped()
    {
        QTemporaryDir dir;
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
        // Bytes 16 to 19 of an ICC profile header name its data colour space, so this profile now
        // claims CMYK while the pixels are RGB.
        profile.replace(16, 4, "CMYK");
        mv::JpegMetadata metadata;
        metadata.iccProfile = profile;
        const QString photo = dir.filePath("cmyk-profile.jpg");
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(mv::encodeJpeg(picture, 90, metadata).value());
        file.close();
        // Confirms the source really holds the profile before checking that the copy drops it.
        QVERIFY(exiftool(photo).contains("ICC_Profile:ColorSpaceData"));
        const QString copy = dir.filePath("copy.jpg");
        QVERIFY(mv::writeScaledJpeg(photo, copy, {32, 32}, 80).ok());
        QVERIFY(!exiftool(copy).contains("ICC_Profile:ColorSpaceData"));
    }

    // A damaged EXIF block is left out; the pictures still come through.
    void damagedMetadataLeftOut()
    {
        QTemporaryDir dir;
        QFile original(Samples + "/alpine-lake.jpg");
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray jpeg = original.readAll();
        const qsizetype exif = jpeg.indexOf("Exif");
        // Overwrites 34 bytes starting after the six-byte Exif identifier, where the TIFF header
        // and first directory offset begin.
        for (qsizetype i = exif + 6; i < exif + 40; ++i)
            jpeg[i] = char(0xEE);
        const QString photo = dir.filePath("damaged.jpg");
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
        file.close();
        const QString copy = dir.filePath("copy.jpg");
        const QString error = mv::writeScaledJpeg(photo, copy, {320, 240}, 80).error();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A 3:2 photo fitted into 320x240 is 320x213. The IPTC city is held outside the EXIF block
        // and must still come through.
        QCOMPARE(mv::loadImage(copy).value().size(), QSize(320, 213));
        QCOMPARE(exiftool(copy)["IPTC:City"].toString(), QString("Sils im Engadin"));
    }

    // Where the photo was taken (EXIF GPS directory, XMP exif:GPS...) goes only into a copy asked
    // to keep it, whether one copy is made or several at once; the date, the camera, the IPTC
    // place name and the XMP title stay in every copy.
    void positionLeftOutUnlessKept_data()
    {
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<bool>("keepLocation");
        QTest::newRow("one copy") << false << false;
        QTest::newRow("one copy, position kept") << false << true;
        QTest::newRow("copies at once") << true << false;
        QTest::newRow("copies at once, position kept") << true << true;
    }
    void positionLeftOutUnlessKept()
    {
        QFETCH(bool, parallel);
        QFETCH(bool, keepLocation);
        using namespace testsupport;
        // Guards against a sample that has lost its position tags, which would let the checks
        // below pass without testing anything.
        QVERIFY(positionTags(exiftoolTags(kPhotoWithPosition)).size() >= kPositionTags.size());
        QTemporaryDir dir;
        QStringList copies;
        if (parallel) {
            const QList<mv::JpegCopyJob> jobs = {{kPhotoWithPosition, dir.filePath("1.jpg")},
                                                 {kPhotoWithPosition, dir.filePath("2.jpg")}};
            // The progress callback always returns true, so no copy is cancelled. Two threads do
            // the work, and keepLocation is passed through.
            const QList<mv::Status> outcome = mv::writeJpegCopies(
                jobs, {240, 240}, 80, [](int) { return true; }, 2, keepLocation);
            QCOMPARE(outcome.size(), 2);
            QVERIFY2(outcome[0].ok() && outcome[1].ok(),
                     qPrintable(outcome[0].error() + outcome[1].error()));
            copies = QStringList{jobs[0].destination, jobs[1].destination};
        } else {
            copies.append(dir.filePath("copy.jpg"));
            const QString error =
                mv::writeScaledJpeg(kPhotoWithPosition, copies[0], {240, 240}, 80, keepLocation)
                    .error();
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        for (const QString& copy : std::as_const(copies)) {
            // A 3:2 photo fitted into a 240x240 box is 240x160.
            QCOMPARE(mv::loadImage(copy).value().size(), QSize(240, 160));
            // checkCopy returns an empty string when the copy's tags match what keepLocation asks
            // for.
            const QString problem = checkCopy(copy, keepLocation);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
};

// Runs the tests with a core application only.
QTEST_GUILESS_MAIN(TestKeptMetadata)
#include "tst_KeptMetadata.moc"
