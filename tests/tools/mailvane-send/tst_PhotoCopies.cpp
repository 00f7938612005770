/*
 * Checks copyPhotos and checkPhotoFile. copyPhotos puts each photo in a numbered subfolder of the
 * work folder, 1/ for the first, 2/ for the second. As-is copies keep JPEG and GIF bytes, turn
 * other formats into JPEG and take the extension of their real content. Copies that are not as-is
 * are scaled into the box as JPEG. The cancel callback is asked once before each photo, and a true
 * answer stops before that photo. checkPhotoFile returns an error text, empty for a usable photo.
 */
#include "tools/mailvane-send/PhotoCopies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Samples = QStringLiteral(TEST_DATA_DIR "/../../samples/photos");

// Empty when the file cannot be opened.
QByteArray sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestPhotoCopies : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // A JPEG under names that do not say so.
        QVERIFY(QFile::copy(Samples + "/alpine-lake.jpg", m_folder.filePath("lake.png")));
        QVERIFY(QFile::copy(Samples + "/alpine-lake.jpg", m_folder.filePath("IMG_0001")));
    }

    void copies_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<bool>("asIs");
        QTest::addColumn<QString>("name");      // of the copy
        QTest::addColumn<bool>("sameBytes");    // the photo unchanged
        QTest::addColumn<QByteArray>("format"); // of the copy
        QTest::newRow("JPEG as is") << Samples + "/alpine-lake.jpg" << true << "alpine-lake.jpg"
                                    << true << QByteArray("jpeg");
        QTest::newRow("GIF as is")
            << Samples + "/balloons.gif" << true << "balloons.gif" << true << QByteArray("gif");
        QTest::newRow("PNG converted to JPEG")
            << Samples + "/harbour-boats.png" << true << "harbour-boats.jpg" << false
            << QByteArray("jpeg");
        // The bytes are kept but the copy is renamed to .jpg after its content.
        QTest::newRow("JPEG named .png")
            << m_folder.filePath("lake.png") << true << "lake.jpg" << true << QByteArray("jpeg");
        QTest::newRow("JPEG without extension") << m_folder.filePath("IMG_0001") << true
                                                << "IMG_0001.jpg" << true << QByteArray("jpeg");
        // Not as-is, so even a GIF becomes a scaled JPEG.
        QTest::newRow("GIF scaled to JPEG")
            << Samples + "/balloons.gif" << false << "balloons.jpg" << false << QByteArray("jpeg");
    }
    void copies()
    {
        QFETCH(QString, photo);
        QFETCH(bool, asIs);
        QFETCH(QString, name);
        QFETCH(bool, sameBytes);
        QFETCH(QByteArray, format);
        QTemporaryDir work;
        mv::PhotoCopyMode mode;
        mode.asIs = asIs;
        // Box and quality only matter to copies that are not as-is.
        mode.box = QSize(200, 150);
        mode.quality = 50;
        const mv::PhotoCopies copies = mv::copyPhotos({photo}, work.path(), mode, {});
        QCOMPARE(copies.error, QString());
        QCOMPARE(copies.paths, QStringList{work.filePath("1/" + name)});
        // sameBytes true means byte-identical to the original, false means it was re-encoded.
        QCOMPARE(sha256(copies.paths[0]) == sha256(photo), sameBytes);
        QImageReader reader(copies.paths[0]);
        QCOMPARE(reader.format(), format);
        const QSize size = reader.size();
        QVERIFY(size.isValid());
        // Only scaled copies must fit the 200 by 150 box; as-is copies keep their own size.
        if (!asIs)
            QVERIFY(size.width() <= 200 && size.height() <= 150);
    }

    // Photos of the same name from different folders both keep their name.
    void sameNamesAndOrder()
    {
        QTemporaryDir work;
        QVERIFY(QDir().mkpath(m_folder.filePath("other")));
        const QString twin = m_folder.filePath("other/alpine-lake.jpg");
        QVERIFY(QFile::copy(Samples + "/forest-path.jpg", twin));
        const QStringList photos{Samples + "/alpine-lake.jpg", twin};
        int asked = 0;
        const mv::PhotoCopies copies =
            mv::copyPhotos(photos, work.path(), {}, [&asked] { return ++asked > 5; });
        QVERIFY(copies.ok());
        QCOMPARE(copies.paths, (QStringList{work.filePath("1/alpine-lake.jpg"),
                                            work.filePath("2/alpine-lake.jpg")}));
        QCOMPARE(sha256(copies.paths[1]), sha256(twin));
        // One ask per photo.
        QCOMPARE(asked, 2);
    }

    void cancelledBeforeTheNextPhoto()
    {
        QTemporaryDir work;
        int asked = 0;
        const mv::PhotoCopies copies =
            mv::copyPhotos({Samples + "/alpine-lake.jpg", Samples + "/balloons.gif"}, work.path(),
                           {}, [&asked] { return ++asked == 2; });
        QVERIFY(copies.cancelled);
        // The first photo, copied before the cancel, stays in paths.
        QCOMPARE(copies.paths.size(), 1);
    }

    void unusablePhotos_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        const QString text = QStringLiteral(TEST_DATA_DIR "/host/text-named-like-a-photo.jpg");
        // Error texts must match exactly; the last row's empty text means the GIF is usable.
        QTest::newRow("missing") << "/no/such.jpg"
                                 << "/no/such.jpg: no such file";
        QTest::newRow("folder") << Samples << Samples + " is not a file";
        // A text file with a .jpg name is rejected by its content.
        QTest::newRow("text") << text << text + " is not an image file";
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
    // Holds the renamed JPEGs and the other/ folder that later tests read.
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestPhotoCopies)
#include "tst_PhotoCopies.moc"
