/*
 * Widget tests for a gallery window that lists the photos of a folder and runs a loaded plugin on
 * the selected ones, and for the message box that lists the files that were skipped. Each window
 * test builds a HostSession from the catalog that resolvePhotoArguments returns, a PluginLibrary,
 * and the window over both. Because the session is shared, the test can read back the selection
 * the window handed to the catalog. The fake plugin writes its report to the file that
 * FAKE_PLUGIN_REPORT names.
 */
#include "host/app/GalleryWindow.h"
#include "host/app/HostErrorBox.h"
#include "host/core/HostSession.h"
#include "host/core/PhotoCatalog.h"
#include "host/core/PluginLibrary.h"
#include "tests/support/TestPaths.h"

#include <QAction>
#include <QFile>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests expect eight photos in this folder.
const QString Samples = testsupport::samplePhotos();

} // namespace

class TestGalleryWindow : public QObject
{
    Q_OBJECT
  private slots:
    void runsThePluginOnTheSelection()
    {
        QTemporaryDir dir;
        // Set before the plugin is loaded and run, so the fake plugin writes its report into this
        // temporary folder.
        qputenv("FAKE_PLUGIN_REPORT", QFile::encodeName(dir.filePath("report.txt")));
        mv::HostSession session(mv::resolvePhotoArguments({Samples}).value.catalog);
        mv::PluginLibrary plugin;
        // FAKE_PLUGIN_DIR is a build-time path; load returns whether the library could be loaded.
        QVERIFY(plugin.load(FAKE_PLUGIN_DIR "/test_fake_plugin_complete.so"));
        mv::GalleryWindow window(session, plugin, Samples);
        window.show();

        auto* button = window.findChild<QPushButton*>("bRunPlugin");
        auto* action = window.findChild<QAction*>("actRunPlugin");
        auto* photos = window.findChild<QListView*>("lvPhotos");
        QVERIFY(button && action && photos);
        // The button and the action are both expected to carry the plugin's caption.
        QCOMPARE(button->text(), QString("Fake caption"));
        QCOMPARE(action->text(), QString("Fake caption"));
        QCOMPARE(photos->model()->rowCount(), 8);
        // The first row must already have a thumbnail.
        QVERIFY(!photos->model()
                     ->data(photos->model()->index(0, 0), Qt::DecorationRole)
                     .value<QPixmap>()
                     .isNull());

        // Rows 5 and 2 are selected in that order, yet the catalog reports {2, 5}, so the
        // selection is expected back in ascending order.
        photos->selectionModel()->select(photos->model()->index(5, 0), QItemSelectionModel::Select);
        photos->selectionModel()->select(photos->model()->index(2, 0), QItemSelectionModel::Select);
        QCOMPARE(window.statusBar()->currentMessage(), QString("8 photos, 2 selected"));
        // The report is read right after the click, so the run is expected to be done before
        // click() returns.
        button->click();
        QCOMPARE(session.catalog().selection(), (QList<qsizetype>{2, 5}));
        // The report's text is expected to match the eight photos and the two selected.
        QFile report(dir.filePath("report.txt"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll(), QByteArray("8 2 window"));
    }

    // One box names every file that was left out; it says whether the others are sent.
    void skippedFilesBoxNamesEachFile_data()
    {
        QTest::addColumn<bool>("nothingLeft");
        QTest::newRow("some left out") << false;
        QTest::newRow("nothing left") << true;
    }
    void skippedFilesBoxNamesEachFile()
    {
        QFETCH(bool, nothingLeft);
        const QStringList problems = {"/photos/notes.txt: not an image file",
                                      "/photos/gone.jpg: no such file"};
        // With nothing left to send, the box is critical and drops the sentence about the others;
        // otherwise it is a warning.
        const auto box = mv::skippedFilesBox(problems, nothingLeft);
        QCOMPARE(box->objectName(), QString("SkippedFilesBox"));
        QCOMPARE(box->informativeText(), problems.join('\n'));
        QCOMPARE(box->text().contains("the others are sent"), !nothingLeft);
        QCOMPARE(box->icon(), nothingLeft ? QMessageBox::Critical : QMessageBox::Warning);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    }

    // On a screen smaller than the window's preferred size it still fits.
    void fitsItsScreen()
    {
        // An empty folder, so the window has no photos to lay out.
        QTemporaryDir dir;
        mv::HostSession session(mv::resolvePhotoArguments({dir.path()}).value.catalog);
        mv::PluginLibrary plugin;
        mv::GalleryWindow window(session, plugin, dir.path());
        window.show();
        // The test waits for the window to be shown so that its geometry is final before it is
        // measured.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect available = window.screen()->availableGeometry();
        QVERIFY(window.width() <= available.width());
        QVERIFY(window.height() <= available.height());
    }

    void emptyFolderSaysSo()
    {
        QTemporaryDir dir;
        mv::HostSession session(mv::resolvePhotoArguments({dir.path()}).value.catalog);
        mv::PluginLibrary plugin;
        mv::GalleryWindow window(session, plugin, dir.path());
        // The message names the folder's path as it was passed in.
        QCOMPARE(window.statusBar()->currentMessage(), "No photos in " + dir.path());
    }
};

// A full QApplication, since the window is built and shown.
QTEST_MAIN(TestGalleryWindow)
#include "tst_GalleryWindow.moc"
