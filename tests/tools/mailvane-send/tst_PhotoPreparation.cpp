/*
 * Checks how photos are made ready for a message. preparePhotos takes a list of photos, a working
 * folder, a PhotoMode and a cancel callback. It returns either an error or one PlacedPicture per
 * photo. JPEG and GIF photos sent as is stay in their own files. Every other photo is written as a
 * numbered JPEG into the working folder. checkPhotoFile gives the text shown for a path that
 * cannot be used.
 */
#include "tests/support/TestPaths.h"
#include "tools/mailvane-send/PhotoPreparation.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Samples holds readable photos; MailData holds the damaged fixtures used further down.
const QString Samples = testsupport::samplePhotos();
const QString MailData = QStringLiteral(TEST_DATA_DIR "/mail");

} // namespace

class TestPhotoPreparation : public QObject
{
    Q_OBJECT
  private slots:
    // QtTest runs initTestCase before any _data function, so these copies already exist when
    // pictures_data names them.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // A JPEG under names that do not say so.
        QVERIFY(QFile::copy(Samples + "/alpine-lake.jpg", m_folder.filePath("lake.png")));
        QVERIFY(QFile::copy(Samples + "/alpine-lake.jpg", m_folder.filePath("IMG_0001")));
    }

    // The name the recipient sees follows the content, not the extension. A JPEG called lake.png
    // becomes lake.jpg, and IMG_0001 gains ".jpg", yet both are still sent from their own files.
    void pictures_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<bool>("asIs");
        QTest::addColumn<QString>("name");      // the recipient sees
        QTest::addColumn<bool>("inPlace");      // the photo's own file is sent
        QTest::addColumn<QByteArray>("format"); // of what is sent
        QTest::newRow("JPEG as is, in place") << Samples + "/alpine-lake.jpg" << true
                                              << "alpine-lake.jpg" << true << QByteArray("jpeg");
        QTest::newRow("GIF as is, in place")
            << Samples + "/balloons.gif" << true << "balloons.gif" << true << QByteArray("gif");
        // Even as is, a PNG is not sent in place; it is written out as JPEG.
        QTest::newRow("PNG converted to JPEG")
            << Samples + "/harbour-boats.png" << true << "harbour-boats.jpg" << false
            << QByteArray("jpeg");
        QTest::newRow("JPEG named .png, in place")
            << m_folder.filePath("lake.png") << true << "lake.jpg" << true << QByteArray("jpeg");
        QTest::newRow("JPEG without extension, in place")
            << m_folder.filePath("IMG_0001") << true << "IMG_0001.jpg" << true
            << QByteArray("jpeg");
        QTest::newRow("GIF scaled to JPEG")
            << Samples + "/balloons.gif" << false << "balloons.jpg" << false << QByteArray("jpeg");
    }
    void pictures()
    {
        QFETCH(QString, photo);
        QFETCH(bool, asIs);
        QFETCH(QString, name);
        QFETCH(bool, inPlace);
        QFETCH(QByteArray, format);
        QTemporaryDir work;
        mv::PhotoMode mode;
        mode.asIs = asIs;
        // The box and quality only matter when asIs is false; the size bound checked below applies
        // only then.
        mode.box = QSize(200, 150);
        mode.quality = 50;
        // The empty braces pass no cancel callback.
        const auto prepared = mv::preparePhotos({photo}, work.path(), mode, {});
        QVERIFY2(prepared.ok(), qPrintable(prepared.error()));
        QCOMPARE(prepared->size(), 1);
        const mv::PlacedPicture& picture = prepared->first();
        QCOMPARE(picture.name, name);
        // Read in place: nothing is copied into the working folder.
        QCOMPARE(picture.file == photo, inPlace);
        // The working folder stays empty exactly when the photo is sent from its own file.
        QCOMPARE(QDir(work.path()).isEmpty(), inPlace);
        if (!inPlace) {
            // Copies are named by their position in the list, so the first photo becomes "1.jpg".
            QCOMPARE(picture.file, work.filePath("1.jpg"));
            QCOMPARE(picture.reference, photo); // the body may name the photo as given
        }
        QImageReader reader(picture.file);
        QCOMPARE(reader.format(), format);
        const QSize size = reader.size();
        QVERIFY(size.isValid());
        if (!asIs)
            QVERIFY(size.width() <= 200 && size.height() <= 150);
    }

    // A damaged photo is refused before it is scaled or converted, with the text the message
    // pipeline gives for one read in place.
    void damagedPhotosRefusedBeforeScaling_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("JPEG cut in its image data") << "truncated-in-scan.jpg";
        QTest::newRow("a file that only starts like a GIF") << "gif-signature-then-rubbish.gif";
        QTest::newRow("PNG cut before its end") << "truncated-before-iend.png";
    }
    void damagedPhotosRefusedBeforeScaling()
    {
        QFETCH(QString, fixture);
        const QString photo = MailData + u'/' + fixture;
        // Each fixture is tried both scaled and as is.
        for (const bool asIs : {false, true}) {
            QTemporaryDir work;
            mv::PhotoMode mode;
            mode.asIs = asIs;
            mode.box = QSize(100, 100);
            const auto prepared = mv::preparePhotos({photo}, work.path(), mode, {});
            // As is, a JPEG or GIF is read in place and passes here. A PNG is always converted, so
            // it is checked at once.
            if (asIs && !fixture.endsWith(u".png")) {
                QVERIFY(prepared.ok()); // read in place: the pipeline checks it
                continue;
            }
            QVERIFY(!prepared.ok());
            QVERIFY2(prepared.error().startsWith(photo + " is damaged: "),
                     qPrintable(prepared.error()));
            // A refused photo leaves nothing half-written in the working folder.
            QVERIFY(QDir(work.path()).isEmpty());
        }
    }

    // Scaled copies are made together; a cancel stops them and leaves no copy behind.
    void cancelledScalingLeavesNoCopies()
    {
        QTemporaryDir work;
        int asked = 0;
        mv::PhotoMode mode;
        mode.asIs = false;
        mode.box = QSize(100, 100);
        const auto prepared =
            mv::preparePhotos({Samples + "/alpine-lake.jpg", Samples + "/balloons.gif"},
                              work.path(), mode, [&asked] { return ++asked >= 1; });
        QVERIFY(!prepared.ok());
        QVERIFY(prepared.cancelled());
        QVERIFY(asked >= 1);
        // Cancelling also removes any copy that was already finished.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList());
    }

    void unusablePhotos_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        // This is a text file with a .jpg name, so it is judged by its content.
        const QString text = QStringLiteral(TEST_DATA_DIR "/host/text-named-like-a-photo.jpg");
        QTest::newRow("missing") << "/no/such.jpg"
                                 << "/no/such.jpg: no such file";
        QTest::newRow("folder") << Samples << Samples + " is not a file";
        QTest::newRow("text") << text << text + " is not an image file";
        // An empty error string means the file is usable.
        QTest::newRow("photo") << Samples + "/balloons.gif"
                               << "";
    }
    void unusablePhotos()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        QCOMPARE(mv::checkPhotoFile(path), error);
    }

  private:
    // This folder lives as long as the test object and holds the renamed copies for every pictures
    // row.
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestPhotoPreparation)
#include "tst_PhotoPreparation.moc"
