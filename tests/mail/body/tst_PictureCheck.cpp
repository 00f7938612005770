#include "mail/body/PictureCheck.h"

#include <QFile>
#include <QTest>

using mv::PictureFormat;

namespace {
const QString Data = QStringLiteral(TEST_DATA_DIR "/mail/");
const QString Samples = QStringLiteral(TEST_DATA_DIR "/../../samples/photos/");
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
        QTest::newRow("text is no picture, not judged")
            << QStringLiteral(TEST_DATA_DIR "/host/text-named-like-a-photo.jpg")
            << PictureFormat::Unknown << "";
    }
    void files()
    {
        QFETCH(QString, path);
        QFETCH(PictureFormat, format);
        QFETCH(QString, damage);
        const mv::Result<PictureFormat> checked = mv::checkPictureFile(path, QStringLiteral("x"));
        if (damage.isEmpty()) {
            QVERIFY2(checked.ok(), qPrintable(checked.error()));
            QCOMPARE(*checked, format);
        } else {
            QVERIFY(!checked.ok());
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
        const PictureFormat format = mv::pictureFormatOf(whole);
        QVERIFY(mv::pictureDamage(whole, format).isEmpty());
        for (qsizetype size = 8; size < whole.size(); ++size) {
            const bool trailerOnly = format == PictureFormat::Gif && size == whole.size() - 1;
            QVERIFY2(mv::pictureDamage(whole.left(size), format).isEmpty() == trailerOnly,
                     qPrintable(QString::number(size)));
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

QTEST_APPLESS_MAIN(TestPictureCheck)
#include "tst_PictureCheck.moc"
