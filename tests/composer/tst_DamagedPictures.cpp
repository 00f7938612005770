// Damaged pictures of every format the host takes (JPEG, PNG, GIF, TIFF, WebP: cut off, empty,
// with a wrong signature, claiming 60000 x 60000 pixels) fed to every path that decodes one:
// the host's thumbnails and the strip that paints them, placing photos as they are and scaled,
// pasting, dropping, the pictures of a design and the previews of the template list. The process
// must live through all of it, keep the good pictures and place none that it cannot read.
#include "tests/composer/HostLists.h"
#include "tests/support/CabinetMaker.h"
#include "tests/support/DamagedPictures.h"
#include "tests/support/DocumentPictures.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PhotoTestHost.h"

#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/Thumbnail.h"
#include "templates/DesignPicture.h"
#include "templates/TemplateCatalogue.h"
#include "widgets/PhotoGrid.h"

#include <QClipboard>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextFragment>
#include <QUrl>

using testsupport::DamagedPicture;
using testsupport::documentPictures;
using testsupport::ModalAnswerer;
using testsupport::PhotoTestHost;

namespace {

const QString kImageLoadError = QStringLiteral(
    "Error loading image file.\n\nPossible reasons:\n- the file has image in format which is not "
    "supported by this application;\n- the file does not contain an image;\n- the file is "
    "corrupted;\n- the file is opened and locked by another application.");

QList<DamagedPicture> everyPicture()
{
    return testsupport::picturesOfEveryFormat(QStringLiteral(TEST_DATA_DIR));
}

bool isGood(const QString& path)
{
    return QFileInfo(path).fileName().startsWith(u"good-");
}

struct Run
{
    mv::ComposerWindow composer;

    Run() { composertest::fetchHostLists(composer); }
    void show()
    {
        composer.show();
        composer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&composer));
    }
    QTextEdit* editor() const { return composer.findChild<QTextEdit*>("WYSIWYGEditor"); }
};

void clickOk(QWidget* dialog)
{
    dialog->findChild<QPushButton*>("bOK")->click();
}

} // namespace

class TestDamagedPictures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QStringList m_paths; // every picture, good and damaged, in the order of everyPicture()

  private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The host's WebP and TIFF support comes from Qt's image format plug-ins.
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        QVERIFY(formats.contains("webp") && formats.contains("tiff"));
        m_paths = testsupport::writePictures(m_folder.path(), everyPicture());
        // The fixtures are what they claim: the good ones decode, the huge ones say 60000.
        for (const QString& path : m_paths) {
            if (isGood(path))
                QVERIFY2(!QImage(path).isNull(), qPrintable(path));
            if (QFileInfo(path).fileName().startsWith(u"huge-")) {
                const QSize claimed = QImageReader(path).size();
                QVERIFY2(qint64(claimed.width()) * claimed.height() > 200'000'000,
                         qPrintable(path));
            }
        }
    }

    // The host's thumbnails and pictures of every file: the good ones are drawn, the others
    // give nothing, and nothing is allocated for 60000 x 60000 pixels.
    void hostDecoders()
    {
        PhotoTestHost host(m_paths);
        for (int i = 0; i < m_paths.size(); ++i) {
            const QString& path = m_paths[i];
            const mv::Result<QImage> thumbnail = mv::makeThumbnail(path, 96);
            const mv::Result<QImage> fitted = mv::loadImage(path, QSize(640, 480));
            if (isGood(path)) {
                QVERIFY2((thumbnail.ok() && !thumbnail.value().isNull()),
                         qPrintable(path + thumbnail.error()));
                QVERIFY2((fitted.ok() && !fitted.value().isNull()),
                         qPrintable(path + fitted.error()));
            } else if (!QFileInfo(path).fileName().startsWith(u"truncated-")) {
                // A cut-off file may still show its upper part; the rest show nothing.
                QVERIFY2((!thumbnail.ok() || thumbnail.value().isNull()), qPrintable(path));
                QVERIFY2((!fitted.ok() || fitted.value().isNull()), qPrintable(path));
                QVERIFY2(!fitted.error().isEmpty(), qPrintable(path));
            }
            MvBitmap bitmap = {};
            mv::hostApi().GetThumbnailByID(host.id(i), 96, &bitmap);
        }
    }

    // The strip asks the host for every thumbnail and paints the rows.
    void stripPaintsEveryRow()
    {
        PhotoTestHost host(m_paths);
        Run run;
        run.show();
        auto* strip = run.composer.findChild<mv::PhotoGrid*>("PhotosList");
        QVERIFY(strip);
        for (int row = 0; row < m_paths.size(); row += 3) {
            strip->setTopRow(row);
            QVERIFY(!strip->grab().isNull());
        }
        QTRY_VERIFY(testsupport::calls().thumbnailIds.size() >= m_paths.size());
        QVERIFY(run.composer.isVisible());
    }

    // The first activation places the selection as it is or scaled: each picture that cannot be
    // read is named in a box and left out, every good one is placed.
    void placingKeepsTheGoodOnes_data()
    {
        QTest::addColumn<bool>("optimize");
        QTest::newRow("as is") << false;
        QTest::newRow("scaled") << true;
    }
    void placingKeepsTheGoodOnes()
    {
        QFETCH(bool, optimize);
        QList<qsizetype> all;
        for (qsizetype i = 0; i < m_paths.size(); ++i)
            all.append(i);
        PhotoTestHost host(m_paths, all);
        Run run;
        ModalAnswerer script;
        script.then("fsResize", [optimize](QWidget* w) {
            w->findChild<QRadioButton*>(optimize ? "rbOptimize" : "rbAsis")->click();
            clickOk(w);
        });
        // However many boxes come, each is answered; pictures of other formats are converted.
        testsupport::ModalAnswerer boxes(testsupport::ModalAnswerer::ConfirmBoxes);
        run.show();
        QTRY_VERIFY_WITH_TIMEOUT(!run.composer.findChild<QDialog*>("fsResize"), 30000);
        QTest::qWait(200);
        for (const QString& text : boxes.boxTexts) {
            if (!text.startsWith(u"You can use JPEG and GIF images only!"))
                QCOMPARE(text, kImageLoadError);
        }

        const QStringList placed = run.composer.placedPictures().files();
        QStringList placedNames;
        for (const QString& file : placed) {
            placedNames.append(QFileInfo(file).completeBaseName());
            // Whatever was placed can be shown.
            QVERIFY2(!QImageReader(file).size().isEmpty(), qPrintable(file));
        }
        for (const QString& path : m_paths) {
            const QString name = QFileInfo(path).completeBaseName();
            if (isGood(path))
                QVERIFY2(placedNames.contains(name), qPrintable(placedNames.join(u' ')));
            else if (!name.startsWith(u"truncated-"))
                QVERIFY2(!placedNames.contains(name), qPrintable(name));
        }
        QCOMPARE(documentPictures(run.editor()), placed);
        QVERIFY(run.composer.isVisible());
    }

    // Pasted picture data that cannot be decoded places nothing and opens no resize dialog.
    void pastingDamagedData_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QByteArray>("data");
        for (const DamagedPicture& picture : everyPicture()) {
            if (picture.name.startsWith(u"good-") || picture.name.startsWith(u"truncated-"))
                continue;
            const QString suffix = QFileInfo(picture.name).suffix();
            const QString type = suffix == u"jpg" ? QStringLiteral("jpeg") : suffix;
            QTest::newRow(qPrintable(picture.name)) << "image/" + type << picture.data;
        }
    }
    void pastingDamagedData()
    {
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, data);
        PhotoTestHost host({});
        Run run;
        run.show();
        auto* mime = new QMimeData;
        mime->setData(mimeType, data);
        QGuiApplication::clipboard()->setMimeData(mime);
        testsupport::ModalAnswerer boxes(testsupport::ModalAnswerer::ConfirmBoxes);
        run.editor()->setFocus();
        QTest::keyClick(run.editor(), Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(100);
        if (QWidget* dialog = run.composer.findChild<QDialog*>("fsResize"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(run.composer.placedPictures().files().isEmpty());
        QVERIFY(documentPictures(run.editor()).isEmpty());
        QVERIFY(run.composer.isVisible());
    }

    // Dropped picture files: the good ones are placed, a damaged one is not.
    void droppingFiles()
    {
        PhotoTestHost host({});
        Run run;
        run.show();
        testsupport::ModalAnswerer boxes(testsupport::ModalAnswerer::ConfirmBoxes);
        QWidget* area = run.editor()->viewport();
        for (const QString& path : m_paths) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(area, &enter);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area, &drop);
            QTest::qWait(20);
        }
        const QStringList placed = run.composer.placedPictures().files();
        for (const QString& path : m_paths) {
            if (isGood(path) && QFileInfo(path).suffix() != u"tiff" &&
                QFileInfo(path).suffix() != u"webp")
                QVERIFY2(placed.contains(path), qPrintable(path));
            const QString name = QFileInfo(path).fileName();
            if (name.startsWith(u"empty-") || name.startsWith(u"wrong-magic-") ||
                name.startsWith(u"huge-"))
                QVERIFY2(!placed.contains(path), qPrintable(path));
        }
        QVERIFY(run.composer.isVisible());
    }

    // A design's pictures: a damaged one gives nothing and the editor draws its placeholder.
    void designPictures()
    {
        QTemporaryDir working;
        const QStringList paths = testsupport::writePictures(working.path(), everyPicture());
        for (const QString& path : paths) {
            const QString name = QFileInfo(path).fileName();
            const std::optional<QImage> picture = mv::loadDesignPicture(working.path(), name);
            if (picture)
                QVERIFY(!picture->isNull());
            if (name.startsWith(u"empty-") || name.startsWith(u"wrong-magic-") ||
                name.startsWith(u"huge-"))
                QVERIFY2(!picture, qPrintable(name));
        }
    }

    // A template package whose preview is damaged is still listed, with the blank placeholder.
    void templatePreviews()
    {
        QTemporaryDir module;
        const QString templates = QDir(module.path()).filePath("Templates");
        QVERIFY(QDir().mkpath(templates));
        int made = 0;
        for (const DamagedPicture& picture : everyPicture()) {
            if (!picture.name.endsWith(u".jpg") || picture.name.startsWith(u"good-"))
                continue;
            const QString error = testsupport::makeCabinet(
                QDir(templates).filePath(QFileInfo(picture.name).completeBaseName() + ".TPK"),
                {{"preview.jpg", picture.data}, {"message.htm", "<html><body>x</body></html>"}});
            QVERIFY2(error.isEmpty(), qPrintable(error));
            ++made;
        }
        const QList<mv::TemplateItem> items =
            mv::buildTemplateCatalogue(mv::templateFolders(module.path()));
        QCOMPARE(items.size(), made + 1); // and "Blank"
        for (const mv::TemplateItem& item : items) {
            if (item.isBlank() || item.displayName.startsWith(u"truncated-"))
                continue;
            QVERIFY2(item.showsPlaceholder, qPrintable(item.displayName));
        }
    }
};

QTEST_MAIN(TestDamagedPictures)
#include "tst_DamagedPictures.moc"
