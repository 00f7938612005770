/*
 * Exercises the composer's photo handling through Qt Test: the photo strip's thumbnail cache,
 * starting a drag from the strip, placing the host's selected photos through the resize dialog on
 * first activation, pasting clipboard bitmaps and dropping picture files on the editor. Each test
 * builds a PhotoTestHost from files written into a QTemporaryDir, then constructs a Run, whose
 * constructor fetches the host's lists before anything is shown. Where a dialog will open, the
 * test queues its answers on a ModalAnswerer before the action that opens it. It then shows the
 * window or sends the keys, and checks the calls() counters, placedPictures() and the pictures
 * named in the editor's document.
 */
#include "tests/composer/HostLists.h"
#include "tests/support/DocumentPictures.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PhotoTestHost.h"

#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "photos/core/MessageSize.h"
#include "widgets/PhotoGrid.h"

#include <QClipboard>
#include <QDrag>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QThread>

using testsupport::calls;
using testsupport::documentPictures;
using testsupport::ModalAnswerer;
using testsupport::PhotoTestHost;

namespace {

// The whole text expected in the box for a photo that cannot be read; it is compared as one string
// against script.boxTexts, so every line break and word has to match the composer's message
// exactly.
const char* const kImageLoadError =
    "Error loading image file.\n\nPossible reasons:\n- the file has image in format which is not "
    "supported by this application;\n- the file does not contain an image;\n- the file is "
    "corrupted;\n- the file is opened and locked by another application.";

// The composer with its controls found by object name.
class Composer : public mv::ComposerWindow
{
  public:
    // Looks a control up by object name among all descendants. qFatal stops the whole test binary
    // instead of failing one test, so a renamed control is reported at once rather than as a null
    // dereference further on.
    template <class T = QWidget> T* find(const char* name) const
    {
        T* child = findChild<T*>(QLatin1String(name));
        if (!child)
            qFatal("no child named %s", name);
        return child;
    }
    // The thumbnail strip, the editor and the size panel are the three controls the tests read
    // most; the panel's text is compared with messageSizeText.
    mv::PhotoGrid* strip() const { return find<mv::PhotoGrid>("PhotosList"); }
    QTextEdit* editor() const { return find<QTextEdit>("WYSIWYGEditor"); }
    QString sizeText() const { return find<QLabel>("sbInfoPanel0")->text(); }
};

// The composer of one run, with the host's lists fetched as the entry point fetches them.
struct Run
{
    // Declared before the constructor body runs, so the host lists are fetched into a fully built
    // window.
    Composer composer;

    // Fetching in the constructor puts the host's lists in place before show() triggers the first
    // activation, which acts on the host's selection.
    Run() { composertest::fetchHostLists(composer); }
    // Shows the composer; its first activation runs whatever the host's selection asks for.
    void show()
    {
        composer.show();
        composer.activateWindow();
        // QVERIFY returns only from show(); a window that is never exposed marks the test failed,
        // but the calling test goes on with its next line.
        QVERIFY(QTest::qWaitForWindowExposed(&composer));
    }
};

// Sums the on-disk sizes of the files; QFileInfo gives 0 for a file that does not exist, so a
// missing file adds nothing.
qint64 totalSize(const QStringList& paths)
{
    qint64 total = 0;
    for (const QString& path : paths)
        total += QFileInfo(path).size();
    return total;
}

// Cycled by index modulo 3: photo 0 is red, 1 green, 2 blue, 3 red again, which lets a test tell
// placed photos apart by colour.
QList<QColor> kColours = {Qt::red, Qt::green, Qt::blue};

// Photos of three colours, repeated up to count.
QStringList makePhotos(const QTemporaryDir& dir, int count, QSize size = {200, 150})
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // Three-digit zero padding keeps the names in index order, e.g. i = 7 gives
        // "photo007.jpg".
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar('0')));
        // writePicture returns the path it wrote, which is collected so that index i in the list
        // is photo i.
        paths << testsupport::writePicture(path, size, kColours[i % 3]);
    }
    return paths;
}

// Whether every fully visible row of the strip shows a picture (its centre is neither the
// background nor the selection).
bool visibleRowsPainted(mv::PhotoGrid* strip)
{
    // A synchronous repaint makes the grab show the current state; painting is also what asks the
    // host for the thumbnails of the visible rows.
    strip->viewport()->repaint();
    // The grab holds device pixels, which is why the logical centre is scaled by the image's
    // device pixel ratio below.
    const QImage shown = strip->viewport()->grab().toImage();
    const QColor background = strip->palette().color(QPalette::Base);
    const QColor selection = strip->palette().color(QPalette::Highlight);
    const int top = strip->topRow();
    // A row whose thumbnail has not arrived is painted with only the background or the selection
    // colour, and its centre pixel shows that colour.
    for (int row = top; row < top + strip->visibleRowCount(); ++row) {
        const QPoint centre = strip->visualRect(strip->model()->index(row, 0)).center();
        // Logical to device pixels: at ratio 2 a centre of (50, 40) is read from pixel (100, 80).
        const QColor pixel = shown.pixelColor(centre * shown.devicePixelRatio());
        if (pixel == background || pixel == selection)
            return false;
    }
    return true;
}

// Presses the dialog's OK button by its object name; the window must have a "bOK" child.
void clickOk(QWidget* window)
{
    window->findChild<QPushButton*>("bOK")->click();
}

} // namespace

class TestComposerPhotos : public QObject
{
    Q_OBJECT
  private slots:
    // Only the rows on screen stay cached: scrolling to the end and back asks the host again
    // for every row that left the screen, and for nothing while the strip only repaints.
    void cacheHoldsTheRowsOnScreen_data()
    {
        // With false the host's API has no SetThumbnailReadyHandler, so the host gives the strip
        // no notice when a thumbnail is ready; with true it does, and a row may be asked for more
        // than once per visit.
        QTest::addColumn<bool>("hostTellsWhenReady");
        QTest::newRow("host that waits") << false;
        QTest::newRow("host that tells when ready") << true;
    }
    void cacheHoldsTheRowsOnScreen()
    {
        QFETCH(bool, hostTellsWhenReady);
        QTemporaryDir dir;
        const int rows = 30;
        // No selection is given, so the first activation opens no resize dialog and only the strip
        // is exercised.
        PhotoTestHost host(makePhotos(dir, rows));
        if (!hostTellsWhenReady)
            mv::hostApi().SetThumbnailReadyHandler = nullptr;
        Run run;
        run.show();
        mv::PhotoGrid* strip = run.composer.strip();
        // Per-item scrolling makes each scroll-bar step move exactly one row, so stepping the
        // value from 1 to the maximum brings every row onto the screen.
        QCOMPARE(strip->verticalScrollMode(), QAbstractItemView::ScrollPerItem);
        // QTRY_VERIFY keeps processing events (up to its default five seconds) until the
        // thumbnails have arrived and been painted.
        QTRY_VERIFY(visibleRowsPainted(strip));
        const int visible = strip->visibleRowCount();
        // At least three rows on screen and fewer than all thirty, so scrolling moves rows off and
        // back on.
        QVERIFY(visible >= 3 && visible < rows);
        // How many times the host was asked for the thumbnail of that row's id, counted over the
        // whole test.
        const auto callsFor = [&](int row) { return calls().thumbnailIds.count(host.id(row)); };

        QScrollBar* scroll = strip->verticalScrollBar();
        // Waiting for a full paint at each step makes sure every row was fetched at least once on
        // the way down.
        for (int step = 1; step <= scroll->maximum(); ++step) {
            scroll->setValue(step);
            QTRY_VERIFY(visibleRowsPainted(strip));
        }
        // At the end the last row is at the bottom and the top row may show in part.
        const int lastTop = strip->topRow();
        // With 30 rows and 5 visible, the top row at the end is at least 24: the last row sits at
        // the bottom and the row above the visible ones may be cut off.
        QVERIFY(lastTop >= rows - visible - 1);
        // A snapshot of the request counts at the bottom, so that the way back up is measured on
        // its own.
        QList<int> callsDown;
        for (int row = 0; row < rows; ++row)
            callsDown << callsFor(row);
        // Back up one row per step to the top, again waiting for every step to paint.
        for (int step = scroll->maximum() - 1; step >= 0; --step) {
            scroll->setValue(step);
            QTRY_VERIFY(visibleRowsPainted(strip));
        }

        // No thumbnail request was counted as made without the lock.
        QVERIFY(!calls().thumbnailWithoutLock);
        for (int row = 0; row < rows; ++row) {
            QVERIFY2(callsDown[row] >= 1, qPrintable(QString::number(row)));
            // A row that left the screen was dropped and is asked for again when it returns;
            // the rows that stayed on screen were not.
            const int again = callsFor(row) - callsDown[row];
            // Rows above lastTop left the screen on the way down and come back on the way up, so
            // they are asked for again; rows from lastTop on were on screen at the bottom and only
            // leave on the way up, never returning, so they are not asked for again.
            QVERIFY2(row < lastTop ? again >= 1 : again == 0, qPrintable(QString::number(row)));
            // Only a host that gives no ready notice gives exact counts: one request per visit, so
            // one on the way down and one more for each row that returns.
            if (!hostTellsWhenReady) {
                QCOMPARE(callsDown[row], 1);
                QCOMPARE(again, row < lastTop ? 1 : 0);
            }
        }
        // A plain repaint of rows already cached must ask the host for nothing new.
        const qsizetype before = calls().thumbnailIds.size();
        strip->viewport()->repaint();
        QCOMPARE(calls().thumbnailIds.size(), before);
    }

    void emptyIdListFetchesNothing()
    {
        // A host with no photos at all.
        PhotoTestHost host({});
        Run run;
        run.show();
        mv::PhotoGrid* strip = run.composer.strip();
        // The strip still reports one row with an empty id list; painting it must not ask the host
        // for any thumbnail.
        QCOMPARE(strip->rowCount(), 1);
        strip->viewport()->repaint();
        // Lets any queued request or dialog appear before the checks.
        QTest::qWait(50);
        QVERIFY(calls().thumbnailIds.isEmpty());
        QVERIFY(!run.composer.findChild<QDialog*>("fsResize"));
        // With nothing placed the size panel reads zero bytes.
        QCOMPARE(run.composer.sizeText(), QStringLiteral("Message size: 0 bytes"));
    }

    void dragStartsAfterTenPixels_data()
    {
        // Offset of the move from the press, the buttons held during the move, the modifiers, and
        // whether a QDrag is expected.
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<Qt::MouseButtons>("buttons");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("drags");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        // 9 and 9 is 18 pixels by Manhattan length yet starts no drag, so the threshold is taken
        // per axis, not on the sum.
        QTest::newRow("9 and 9") << QPoint(9, 9) << Qt::MouseButtons(Qt::LeftButton) << none
                                 << false;
        QTest::newRow("-9 and -9")
            << QPoint(-9, -9) << Qt::MouseButtons(Qt::LeftButton) << none << false;
        QTest::newRow("10 across")
            << QPoint(10, 0) << Qt::MouseButtons(Qt::LeftButton) << none << true;
        QTest::newRow("10 down") << QPoint(0, 10) << Qt::MouseButtons(Qt::LeftButton) << none
                                 << true;
        // A move of -10 across starts a drag: the distance counts whichever way the pointer goes.
        QTest::newRow("10 back") << QPoint(-10, 3) << Qt::MouseButtons(Qt::LeftButton) << none
                                 << true;
        // The right button alone also drags.
        QTest::newRow("right button")
            << QPoint(0, 12) << Qt::MouseButtons(Qt::RightButton) << none << true;
        // Holding both buttons, or Shift, or Ctrl, or moving after the button was released starts
        // no drag.
        QTest::newRow("both buttons")
            << QPoint(0, 20) << Qt::MouseButtons(Qt::LeftButton | Qt::RightButton) << none << false;
        QTest::newRow("Shift") << QPoint(0, 20) << Qt::MouseButtons(Qt::LeftButton)
                               << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl") << QPoint(0, 20) << Qt::MouseButtons(Qt::LeftButton)
                              << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("no button")
            << QPoint(0, 20) << Qt::MouseButtons(Qt::NoButton) << none << false;
    }
    void dragStartsAfterTenPixels()
    {
        QFETCH(QPoint, move);
        QFETCH(Qt::MouseButtons, buttons);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QTemporaryDir dir;
        const QStringList photos = makePhotos(dir, 3);
        PhotoTestHost host(photos);
        Run run;
        run.show();
        mv::PhotoGrid* strip = run.composer.strip();
        QWidget* cells = strip->viewport();
        const QPoint press = strip->visualRect(strip->model()->index(1, 0)).center();
        // The press uses the right button only when the right one is held without the left; with
        // both held the press is a left press.
        const Qt::MouseButton button = buttons & Qt::RightButton && !(buttons & Qt::LeftButton)
                                           ? Qt::RightButton
                                           : Qt::LeftButton;
        QMouseEvent down(QEvent::MouseButtonPress, press, cells->mapToGlobal(press), button,
                         buttons == Qt::NoButton ? Qt::MouseButtons(button) : buttons, modifiers);
        QApplication::sendEvent(cells, &down);
        if (buttons == Qt::NoButton) {
            QMouseEvent up(QEvent::MouseButtonRelease, press, cells->mapToGlobal(press), button,
                           Qt::NoButton, modifiers);
            QApplication::sendEvent(cells, &up);
        }
        const QPoint to = press + move;
        // The move carries the held buttons of the row, Qt::NoButton for the released case, and
        // the row's modifiers.
        QMouseEvent moved(QEvent::MouseMove, to, cells->mapToGlobal(to), Qt::NoButton, buttons,
                          modifiers);
        QApplication::sendEvent(cells, &moved);

        // The platform here ends a drag at once; the drag object lives until the next events.
        auto* drag = strip->findChild<QDrag*>();
        // QTEST compares with the "drags" column of the current row.
        QTEST(drag != nullptr, "drags");
        if (drag) {
            // The photo of the current row, as a file a file manager takes.
            const int row = strip->row();
            QCOMPARE(drag->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(photos[row])});
            // Only copying is offered, so a file manager cannot move the host's file away.
            QCOMPARE(drag->supportedActions(), Qt::CopyAction);
        }
    }

    // A photo that cannot be read is reported once in the "Error" box and left out of the
    // lists; the next photo is still placed.
    void unreadablePhotoIsReported()
    {
        QTemporaryDir dir;
        // 4000 bytes of "x" under a .jpg name: a file with no decodable image.
        const QString broken =
            testsupport::writeBytes(dir.filePath("broken.jpg"), QByteArray(4000, 'x'));
        const QString good = testsupport::writePicture(dir.filePath("good.jpg"), {64, 48}, Qt::red);
        // Both photos are selected, so the first activation handles the broken one first and then
        // the good one.
        PhotoTestHost host({broken, good}, {0, 1});
        Run run;
        ModalAnswerer script;
        QString boxTitle;
        // The answers run in order: OK on the resize dialog, then OK on the message box, recording
        // the box's title on the way.
        script.then("fsResize", clickOk).then("QMessageBox", [&](QWidget* box) {
            boxTitle = box->windowTitle();
            testsupport::pressBoxButton(box, QMessageBox::Ok);
        });
        run.show();
        QTRY_VERIFY(script.done());
        // Waiting for the dialog to go away makes sure the whole placing run has ended before the
        // lists are read.
        QTRY_VERIFY(!run.composer.findChild<QDialog*>("fsResize"));
        // Exactly one box was shown, so the broken photo was reported once.
        QCOMPARE(script.boxTexts, QStringList{kImageLoadError});
        QCOMPARE(boxTitle, QStringLiteral("Error"));
        // A placed photo is copied into the working folder under its own file name.
        const QString placed = run.composer.workingFolder() + "/good.jpg";
        QCOMPARE(run.composer.placedPictures().files(), QStringList{placed});
        // The id list stays in step with the file list: only the good photo's id is there.
        QCOMPARE(run.composer.placedPictures().hostItemIds(), QList<int>{host.id(1)});
        QCOMPARE(documentPictures(run.composer.editor()), QStringList{placed});
    }

    // While the user cancels a scaling job the files it could not finish are passed over
    // without a box.
    void unreadablePhotoIsNotReportedWhileCancelling()
    {
        QTemporaryDir dir;
        PhotoTestHost host(makePhotos(dir, 2), {0, 1});
        // Replaces the host's copy-list call with a lambda that presses the scaling window's
        // cancel button and then reports progress, as a user cancelling halfway would.
        testsupport::copyListStandIn() = [](MvCopyListToTempFn, const MvItemList*, const char*,
                                            int32_t, int32_t, int32_t, CopyProgressHandler progress,
                                            void* context, MvStringList* outPaths) -> uint8_t {
            // At this moment the active modal is the scaling window with "bCancelResize"; clicking
            // it records the cancel before the progress call below.
            testsupport::activeModal()->findChild<QPushButton*>("bCancelResize")->click();
            uint8_t cancel = 0;
            // The composer sets the cancel flag through the last argument once the user has
            // cancelled; only then is the unfinished file listed.
            progress(context, 50, nullptr, &cancel);
            // The listed path does not exist, so reading it would fail; the test checks that no
            // box reports it.
            if (cancel)
                outPaths->add(outPaths, "/nonexistent/unfinished.jpg");
            return 0;
        };
        Run run;
        ModalAnswerer script;
        script.then("fsResize", [](QWidget* w) {
            w->findChild<QRadioButton*>("rbOptimize")->click();
            clickOk(w);
        });
        run.show();
        QTRY_VERIFY(script.done());
        QTRY_VERIFY(!run.composer.findChild<QDialog*>("fsResize"));
        // Gives a late box time to show before it is checked that none did.
        QTest::qWait(50);
        QVERIFY(script.boxTexts.isEmpty());
        // No modal window is left open.
        QVERIFY(!testsupport::activeModal());
        QVERIFY(run.composer.placedPictures().files().isEmpty());
        QVERIFY(run.composer.placedPictures().hostItemIds().isEmpty());
    }

    // The first activation: three selected photos scaled by the host in one call, placed in
    // order, and the status bar counts them.
    void firstActivationPlacesTheSelectedPhotos()
    {
        QTemporaryDir dir;
        // Four 800 x 600 photos with 0, 2 and 3 selected; photo 1 must be left out.
        PhotoTestHost host(makePhotos(dir, 4, {800, 600}), {0, 2, 3});
        Run run;
        ModalAnswerer script;
        script.then("fsResize", [](QWidget* w) {
            w->findChild<QRadioButton*>("rbOptimize")->click();
            // 320 x 240 has the photos' 4:3 shape, so fitting 800 x 600 into it gives exactly 320
            // x 240.
            w->findChild<QLineEdit*>("eWidth")->setText("320");
            w->findChild<QLineEdit*>("eHeight")->setText("240");
            clickOk(w);
        });
        run.show();
        QTRY_VERIFY(script.done());
        QTRY_VERIFY(!run.composer.findChild<QDialog*>("fsResize"));

        // All three photos go to the host in a single copy-list call of three items.
        QCOMPARE(calls().copyLists, 1);
        QCOMPARE(calls().copyListItems, QList<int>{3});
        const QStringList placed = run.composer.placedPictures().files();
        QCOMPARE(placed.size(), 3);
        QCOMPARE(run.composer.placedPictures().hostItemIds(),
                 (QList<int>{host.id(0), host.id(2), host.id(3)}));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(placed[i].startsWith(run.composer.workingFolder() + "/"));
            QCOMPARE(QImageReader(placed[i]).size(), QSize(320, 240));
        }
        // In order: the colours of photos 0, 2 and 3 are red, blue and red.
        QCOMPARE(QImage(placed[1]).pixelColor(2, 2).blue() > 200, true);
        QCOMPARE(documentPictures(run.composer.editor()), placed);
        // The panel shows the sum of the placed files' sizes, in the form messageSizeText gives.
        QCOMPARE(run.composer.sizeText(), mv::messageSizeText(totalSize(placed)));
        QVERIFY(run.composer.sizeText().startsWith("Message size: "));
    }

    void nothingSelectedOpensNoDialog()
    {
        QTemporaryDir dir;
        PhotoTestHost host(makePhotos(dir, 3));
        Run run;
        run.show();
        // Waiting for activation makes sure the first activation has run before it is checked that
        // nothing happened.
        QTRY_VERIFY(run.composer.isActiveWindow());
        QVERIFY(!run.composer.findChild<QDialog*>("fsResize"));
        QCOMPARE(calls().copyLists, 0);
        QVERIFY(run.composer.placedPictures().files().isEmpty());
    }

    // A pasted bitmap goes through the resize dialog and the host into the working folder as a
    // JPEG, and is placed with no host item.
    void pastedBitmapIsPlaced_data()
    {
        // Optimize selects the scaled mode; hostSize and hostQuality are what the host's
        // compression call must receive, fileSize the size of the JPEG written.
        QTest::addColumn<bool>("optimize");
        QTest::addColumn<QSize>("hostSize");
        QTest::addColumn<int>("hostQuality");
        QTest::addColumn<QSize>("fileSize");
        // As is passes the bitmap's full 400 x 300 pixels at quality 100.
        QTest::newRow("As is") << false << QSize(400, 300) << 100 << QSize(400, 300);
        // Fitting 400 x 300 into 200 x 100 keeps 4:3: the height limits it to 100 and the width
        // becomes 400 × 100 / 300 = 133; the host still receives the box 200 x 100, and slider
        // value 5 reaches it as quality 50.
        QTest::newRow("Optimize") << true << QSize(200, 100) << 50 << QSize(133, 100);
    }
    void pastedBitmapIsPlaced()
    {
        QFETCH(bool, optimize);
        PhotoTestHost host({});
        Run run;
        run.show();
        // ARGB32 so that the left half can be truly transparent.
        QImage bitmap(400, 300, QImage::Format_ARGB32);
        bitmap.fill(Qt::darkGreen);
        // The left half is transparent: it arrives on white.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 200; ++x)
                bitmap.setPixelColor(x, y, Qt::transparent);
        // Taken on a screen of twice the density: all its pixels still count.
        bitmap.setDevicePixelRatio(2);
        QGuiApplication::clipboard()->setImage(bitmap);
        ModalAnswerer script;
        script.then("fsResize", [optimize](QWidget* w) {
            if (!optimize) {
                w->findChild<QRadioButton*>("rbAsis")->click();
            } else {
                w->findChild<QRadioButton*>("rbOptimize")->click();
                w->findChild<QLineEdit*>("eWidth")->setText("200");
                w->findChild<QLineEdit*>("eHeight")->setText("100");
                w->findChild<QSlider*>("tbQuality")->setValue(5);
            }
            clickOk(w);
        });
        // The editor must have focus to take Ctrl+V.
        run.composer.editor()->setFocus();
        QTest::keyClick(run.composer.editor(), Qt::Key_V, Qt::ControlModifier);
        // The paste opens the dialog and runs the compression before the file is placed, so the
        // check waits until one file is listed.
        QTRY_COMPARE(run.composer.placedPictures().files().size(), 1);

        QCOMPARE(calls().compressions, 1);
        QTEST(calls().compressSize, "hostSize");
        QTEST(calls().compressQuality, "hostQuality");
        const QString file = run.composer.placedPictures().files().first();
        // A pasted bitmap always lands as "Clipboard.jpg" in the working folder.
        QCOMPARE(file, run.composer.workingFolder() + "/Clipboard.jpg");
        // -1 marks a picture with no host item.
        QCOMPARE(run.composer.placedPictures().hostItemIds(), QList<int>{-1});
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QTEST(reader.size(), "fileSize");
        const QImage written = reader.read();
        // Five pixels in from the left edge lies in the formerly transparent half, which must now
        // be near white.
        QVERIFY(written.pixelColor(5, written.height() / 2).lightness() > 240);
        const QColor corner = written.pixelColor(written.width() - 3, written.height() - 3);
        // The bottom right corner lies in the dark green half; loose bounds allow for JPEG loss.
        QVERIFY2(corner.green() > 80 && corner.red() < 60, qPrintable(corner.name()));
        QCOMPARE(documentPictures(run.composer.editor()), QStringList{file});
        QCOMPARE(run.composer.sizeText(), mv::messageSizeText(QFileInfo(file).size()));
        QVERIFY(!run.composer.findChild<QDialog*>("fsResize"));
    }

    void cancelledPasteInsertsNothing()
    {
        PhotoTestHost host({});
        Run run;
        run.show();
        QImage bitmap(40, 30, QImage::Format_RGB32);
        bitmap.fill(Qt::yellow);
        QGuiApplication::clipboard()->setImage(bitmap);
        ModalAnswerer script;
        // Escape closes the resize dialog as a cancel.
        script.then("fsResize", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        run.composer.editor()->setFocus();
        QTest::keyClick(run.composer.editor(), Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(script.done());
        QTRY_VERIFY(!run.composer.findChild<QDialog*>("fsResize"));
        QCOMPARE(calls().compressions, 0);
        QVERIFY(run.composer.placedPictures().files().isEmpty());
        QVERIFY(documentPictures(run.composer.editor()).isEmpty());
        // Nothing was written into the working folder either.
        QVERIFY(QDir(run.composer.workingFolder()).isEmpty());
    }

    void pastedTextOpensNoDialog()
    {
        PhotoTestHost host({});
        Run run;
        run.show();
        // Only text on the clipboard: a plain paste with no dialog.
        QGuiApplication::clipboard()->setText(QStringLiteral("Greetings from the lake"));
        run.composer.editor()->setFocus();
        QTest::keyClick(run.composer.editor(), Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(50);
        QVERIFY(!run.composer.findChild<QDialog*>("fsResize"));
        QVERIFY(!testsupport::activeModal());
        QCOMPARE(run.composer.editor()->toPlainText(), QStringLiteral("Greetings from the lake"));
    }

    void pasteWithoutTheHostsConversion()
    {
        PhotoTestHost host({});
        // Without the host's ResizeCompressBitmap a pasted bitmap is refused with a box before any
        // dialog opens.
        mv::hostApi().ResizeCompressBitmap = nullptr;
        Run run;
        run.show();
        QImage bitmap(40, 30, QImage::Format_RGB32);
        bitmap.fill(Qt::yellow);
        QGuiApplication::clipboard()->setImage(bitmap);
        ModalAnswerer script;
        script.then("QMessageBox",
                    [](QWidget* box) { testsupport::pressBoxButton(box, QMessageBox::Ok); });
        run.composer.editor()->setFocus();
        QTest::keyClick(run.composer.editor(), Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(script.done());
        QCOMPARE(script.boxTexts, QStringList{"This host cannot convert pictures."});
        QVERIFY(!run.composer.findChild<QDialog*>("fsResize"));
        QVERIFY(run.composer.placedPictures().files().isEmpty());
    }

    // Picture files dropped from a file manager are placed as they are, with no host item.
    void droppedPictureFileIsPlaced()
    {
        QTemporaryDir dir;
        const QString picture =
            testsupport::writePicture(dir.filePath("drop.png"), {60, 40}, Qt::magenta);
        PhotoTestHost host({});
        Run run;
        run.show();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(picture)});
        QWidget* area = run.composer.editor()->viewport();
        // The editor must accept picture URLs at drag enter, or a real drag would never reach the
        // drop.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        // A dropped file is placed at its own path, not copied into the working folder.
        QCOMPARE(run.composer.placedPictures().files(), QStringList{picture});
        QCOMPARE(run.composer.placedPictures().hostItemIds(), QList<int>{-1});
        QCOMPARE(documentPictures(run.composer.editor()), QStringList{picture});
        QVERIFY(!run.composer.findChild<QDialog*>("fsResize"));
    }
};

// Creates the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(TestComposerPhotos)
#include "tst_ComposerPhotos.moc"
