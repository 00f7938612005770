/*
 * Tests mv::PluginLibrary against fake plug-in shared objects from FAKE_PLUGIN_DIR. A complete
 * plug-in loads and reports its caption and description. Executing it inside a HostSession makes
 * it write a report file that the test reads back. Failed loads leave an error message, an empty
 * caption and an execute that does nothing.
 */
#include "host/core/HostSession.h"
#include "host/core/PluginLibrary.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Samples = testsupport::samplePhotos();
const QString Plugins = QStringLiteral(FAKE_PLUGIN_DIR);

} // namespace

class TestPluginLibrary : public QObject
{
    Q_OBJECT
  private slots:
    void captionsFromTheInfoRecord()
    {
        mv::PluginLibrary plugin;
        QVERIFY2(plugin.load(Plugins + "/test_fake_plugin_complete.so"),
                 qPrintable(plugin.errorString()));
        QCOMPARE(plugin.caption(), QString("Fake caption"));
        QCOMPARE(plugin.description(), QString("Fake description"));
    }

    // The plug-in finds the exported host functions in the handle it is given.
    void executeGivesThePluginThisProgram()
    {
        QTemporaryDir dir;
        const QString report = dir.filePath("report.txt");
        // Set before execute, because the plug-in learns from this variable where to write the
        // report that is read back below.
        qputenv("FAKE_PLUGIN_REPORT", QFile::encodeName(report));
        // The report below is compared to the state this catalog gives the plug-in: three photos
        // with only index 2 selected.
        mv::PhotoCatalog catalog({Samples + "/alpine-lake.jpg", Samples + "/balloons.gif",
                                  Samples + "/forest-path.jpg"});
        catalog.setSelection({2});
        // The session owns the catalog from here on, so it is created before the plug-in is loaded
        // and run.
        mv::HostSession session(std::move(catalog));
        mv::PluginLibrary plugin;
        QVERIFY(plugin.load(Plugins + "/test_fake_plugin_complete.so"));
        plugin.execute(0);
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("3 1 no window"));
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        // Each expected error is only a prefix: the loader's own reason follows the colon, and
        // that text differs from one system to another.
        QTest::newRow("missing file") << Plugins + "/missing.so"
                                      << "Cannot load the plug-in " + Plugins + "/missing.so: ";
        QTest::newRow("not a shared object")
            << Samples + "/balloons.gif"
            << "Cannot load the plug-in " + Samples + "/balloons.gif: ";
        QTest::newRow("missing export")
            << Plugins + "/test_fake_plugin_noexecute.so"
            << "The plug-in " + Plugins +
                   "/test_fake_plugin_noexecute.so does not export execute_plugin2";
    }
    void loadFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        mv::PluginLibrary plugin;
        QVERIFY(!plugin.load(path));
        QVERIFY2(plugin.errorString().startsWith(error), qPrintable(plugin.errorString()));
        QVERIFY(plugin.caption().isEmpty());
        plugin.execute(0); // does nothing rather than crash
    }
};

QTEST_GUILESS_MAIN(TestPluginLibrary)
#include "tst_PluginLibrary.moc"
