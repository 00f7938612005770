#include "host/app/GalleryWindow.h"
#include "host/core/HostSession.h"
#include "host/core/PhotoCatalog.h"
#include "host/core/PluginLibrary.h"

#include <QAction>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Samples = QStringLiteral(TEST_DATA_DIR "/../../samples/photos");

} // namespace

class TestGalleryWindow : public QObject
{
    Q_OBJECT
  private slots:
    void runsThePluginOnTheSelection()
    {
        QTemporaryDir dir;
        qputenv("FAKE_PLUGIN_REPORT", QFile::encodeName(dir.filePath("report.txt")));
        mv::HostSession session(mv::resolvePhotoArguments({Samples}).catalog);
        mv::PluginLibrary plugin;
        QVERIFY(plugin.load(FAKE_PLUGIN_DIR "/test_fake_plugin_complete.so"));
        mv::GalleryWindow window(session, plugin, Samples);
        window.show();

        auto* button = window.findChild<QPushButton*>("bRunPlugin");
        auto* action = window.findChild<QAction*>("actRunPlugin");
        auto* photos = window.findChild<QListView*>("lvPhotos");
        QVERIFY(button && action && photos);
        QCOMPARE(button->text(), QString("Fake caption"));
        QCOMPARE(action->text(), QString("Fake caption"));
        QCOMPARE(photos->model()->rowCount(), 8);
        QVERIFY(!photos->model()
                     ->data(photos->model()->index(0, 0), Qt::DecorationRole)
                     .value<QPixmap>()
                     .isNull());

        photos->selectionModel()->select(photos->model()->index(5, 0), QItemSelectionModel::Select);
        photos->selectionModel()->select(photos->model()->index(2, 0), QItemSelectionModel::Select);
        QCOMPARE(window.statusBar()->currentMessage(), QString("8 photos, 2 selected"));
        button->click();
        QCOMPARE(session.catalog().selection(), (QList<qsizetype>{2, 5}));
        QFile report(dir.filePath("report.txt"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll(), QByteArray("8 2 window"));
    }

    void emptyFolderSaysSo()
    {
        QTemporaryDir dir;
        mv::HostSession session(mv::resolvePhotoArguments({dir.path()}).catalog);
        mv::PluginLibrary plugin;
        mv::GalleryWindow window(session, plugin, dir.path());
        QCOMPARE(window.statusBar()->currentMessage(), "No photos in " + dir.path());
    }
};

QTEST_MAIN(TestGalleryWindow)
#include "tst_GalleryWindow.moc"
