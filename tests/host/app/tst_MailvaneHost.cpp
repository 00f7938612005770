#include "tests/support/TestPaths.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const QString Samples = testsupport::samplePhotos();
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");
const QString BuildDir = QStringLiteral(MAILVANE_BUILD_DIR);
const QString FakePlugins = QStringLiteral(FAKE_PLUGIN_DIR);

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments, const QString& report = {},
        const QString& dumpableReport = {}, const QString& language = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!language.isEmpty())
        environment.insert("LANGUAGE", language);
    if (!report.isEmpty())
        environment.insert("FAKE_PLUGIN_REPORT", report);
    if (!dumpableReport.isEmpty())
        environment.insert("FAKE_PLUGIN_DUMPABLE_REPORT", dumpableReport);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished();
        result.err = "timed out";
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(from + "/" + name, to + "/" + name))
            return false;
    }
    return true;
}

// An installation of its own: bin/mailvane-host, optionally a plug-in and the samples.
class InstallTree
{
  public:
    InstallTree(const QString& plugin, bool withSamples)
    {
        QDir(root()).mkpath("bin");
        QFile::copy(BuildDir + "/bin/mailvane-host", hostApi());
        QFile(hostApi()).setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        if (!plugin.isEmpty()) {
            QDir(root()).mkpath(MAILVANE_PLUGIN_SUBDIR);
            QFile::copy(plugin, pluginPath());
        }
        if (withSamples)
            copyFolder(Samples, samples());
    }
    QString root() const { return m_dir.path(); }
    QString hostApi() const { return root() + "/bin/mailvane-host"; }
    QString pluginPath() const { return root() + "/" MAILVANE_PLUGIN_SUBDIR "/Mailvane.so"; }
    QString samples() const { return root() + "/" MAILVANE_DATA_SUBDIR "/samples/photos"; }
    QString file(const QString& name) const { return m_dir.filePath(name); }

  private:
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A window picture worth looking at: of a real window's size and not one flat colour.
bool looksLikeAWindow(const QImage& image)
{
    if (image.width() < 100 || image.height() < 50)
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// Two good photos among a cut-off JPEG, an empty PNG, a PNG without its signature and a JPEG
// claiming 60000 x 60000 pixels, in the folder; the paths in that order, good ones first.
QStringList mixedPhotos(const QString& folder)
{
    QDir().mkpath(folder);
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + "/" + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    };
    const QByteArray sunset = readAll(Samples + "/sunset-coast.jpg");
    QByteArray noSignature = readAll(Samples + "/harbour-boats.png");
    noSignature.replace(0, 8, QByteArray(8, '\0'));
    return {put("good.jpg", readAll(Samples + "/alpine-lake.jpg")),
            put("good.gif", readAll(Samples + "/balloons.gif")),
            put("truncated.jpg", sunset.left(sunset.size() / 3)),
            put("empty.png", QByteArray()),
            put("wrong-magic.png", noSignature),
            put("huge.jpg", readAll(Fixtures + "/claims-60000x60000-pixels.jpg"))};
}

} // namespace

class TestMailvaneHost : public QObject
{
    Q_OBJECT
  private slots:
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString missing = Samples + "/no-such-photo.jpg";
        const QString text = Fixtures + "/text-named-like-a-photo.jpg";
        QTest::newRow("missing file") << QStringList{missing} << 2 << missing + ": no such file";
        QTest::newRow("not an image") << QStringList{text} << 2 << text + ": not an image file";
        QTest::newRow("damaged-looking empty file")
            << QStringList{Fixtures + "/empty-file.jpg"} << 2 << "not an image file";
        QTest::newRow("no file usable") << QStringList{text, missing} << 2
                                        << "none of the files given is a photo that can be sent";
        QTest::newRow("screenshot of a missing file")
            << QStringList{"--screenshot", "/tmp", missing} << 2 << "no such file";
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << 2 << "unknown option --frobnicate";
        QTest::newRow("screenshot without folder")
            << QStringList{"--screenshot"} << 2 << "--screenshot needs the folder";
    }
    void badArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run result = run(BuildDir + "/bin/mailvane-host", arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.startsWith("mailvane-host: ") && result.err.contains(message),
                 qPrintable(result.err));
    }

    // Written before the widget application exists, and still in the desktop's language.
    void earlyMessagesInTheDesktopLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString missing = Samples + "/no-such-photo.jpg";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"}
                                        << "mailvane-host: unbekannte Option --frobnicate\n"
                                           "Aufruf: mailvane-host";
        QTest::newRow("missing file") << QStringList{missing}
                                      << "mailvane-host: " + missing +
                                             ": Datei nicht gefunden\n"
                                             "mailvane-host: keine der angegebenen Dateien ist ein "
                                             "Foto, das gesendet werden kann";
    }
    void earlyMessagesInTheDesktopLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run result = run(BuildDir + "/bin/mailvane-host", arguments, {}, {}, "de");
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
    }

    void help()
    {
        const Run result = run(BuildDir + "/bin/mailvane-host", {"--help"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.startsWith("Usage: mailvane-host"));
        QVERIFY(result.out.contains("--version"));
    }

    void version()
    {
        const Run result = run(BuildDir + "/bin/mailvane-host", {"--version"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QString("mailvane-host " MAILVANE_VERSION "\n"));
        QCOMPARE(result.err, QString());
    }

    // The build tree mirrors the installation, "Open with" entry included: a desktop entry
    // that runs the program beside it on the image types it reads.
    void desktopEntryInBuildTree()
    {
        QFile entry(BuildDir + "/share/applications/mailvane-host.desktop");
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
        QCOMPARE(lines.first(), QString("[Desktop Entry]"));
        QVERIFY(lines.contains("Type=Application"));
        QVERIFY(lines.contains("Exec=mailvane-host %F"));
        QVERIFY(QFileInfo(BuildDir + "/bin/mailvane-host").isExecutable());
        const auto mimeLine = std::find_if(lines.cbegin(), lines.cend(), [](const QString& line) {
            return line.startsWith("MimeType=");
        });
        QVERIFY(mimeLine != lines.cend());
        for (const char* type : {"image/jpeg", "image/png", "image/gif"})
            QVERIFY2(mimeLine->contains(type), type);
    }

    // "Open with" on a mixture: the files that are not photos are left out and named, the
    // plug-in runs on the rest.
    void unusableFilesAreLeftOut()
    {
        InstallTree tree(FakePlugins + "/test_fake_plugin_complete.so", true);
        const QString text = Fixtures + "/text-named-like-a-photo.jpg";
        const QString missing = tree.samples() + "/no-such-photo.jpg";
        const Run result =
            run(tree.hostApi(), {text, tree.samples() + "/sunset-coast.jpg", missing},
                tree.file("report.txt"));
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(readAll(tree.file("report.txt")), QByteArray("8 1 no window"));
        QVERIFY2(result.err.contains("mailvane-host: " + text + ": not an image file"),
                 qPrintable(result.err));
        QVERIFY2(result.err.contains("mailvane-host: " + missing + ": no such file"),
                 qPrintable(result.err));
    }

    // "Open with" on good photos mixed with damaged ones: files that are no picture by their
    // content are left out and named, cut-off pictures and pictures claiming absurd sizes are
    // offered but never decoded whole, and the program ends normally.
    void damagedPhotosAmongGoodOnes()
    {
        InstallTree tree(FakePlugins + "/test_fake_plugin_complete.so", false);
        const QStringList photos = mixedPhotos(tree.file("photos"));
        const Run result = run(tree.hostApi(), photos, tree.file("report.txt"));
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        // Offered: the two good ones, the cut-off one and the one claiming 60000 x 60000.
        QCOMPARE(readAll(tree.file("report.txt")), QByteArray("4 4 no window"));
        for (const char* name : {"empty.png", "wrong-magic.png"})
            QVERIFY2(result.err.contains(tree.file("photos/") + name + ": not an image file"),
                     qPrintable(result.err));
    }

    // The real plug-in on the same mixture: the composer shows, and the host ends with status 0.
    void realPluginOnDamagedPhotos()
    {
        if (!QFileInfo::exists(BuildDir + "/" MAILVANE_PLUGIN_SUBDIR "/Mailvane.so"))
            QSKIP("the plug-in is not part of this build");
        QTemporaryDir folder;
        const QStringList photos = mixedPhotos(folder.filePath("photos"));
        const Run result = run(BuildDir + "/bin/mailvane-host",
                               QStringList{"--screenshot", folder.filePath("shots")} + photos);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(looksLikeAWindow(QImage(folder.filePath("shots/fsMainForm.png"))),
                 qPrintable(result.err));
        QVERIFY2(result.err.contains("huge.jpg is too large (60000 x 60000 pixels"),
                 qPrintable(result.err));
    }

    // The user's passwords live in this process while the plug-in runs: no core dump, no
    // debugger attach by other processes of the user.
    void processIsNotDumpable()
    {
        InstallTree tree(FakePlugins + "/test_fake_plugin_complete.so", true);
        const Run result = run(tree.hostApi(), {tree.samples() + "/sunset-coast.jpg"},
                               tree.file("report.txt"), tree.file("dumpable.txt"));
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(readAll(tree.file("dumpable.txt")), QByteArray("0"));
    }

    void missingPlugin()
    {
        InstallTree tree({}, true);
        const Run result = run(tree.hostApi(), {Samples + "/balloons.gif"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("Cannot load the plug-in " + tree.pluginPath() + ": "),
                 qPrintable(result.err));
    }

    void pluginWithoutExport()
    {
        InstallTree tree(FakePlugins + "/test_fake_plugin_noexecute.so", true);
        const Run result = run(tree.hostApi(), {Samples + "/balloons.gif"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("does not export execute_plugin2"), qPrintable(result.err));
    }

    void missingSamples()
    {
        InstallTree tree(FakePlugins + "/test_fake_plugin_complete.so", false);
        const Run result = run(tree.hostApi(), {"--screenshot", tree.file("shots")});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("the sample photos are missing: " + tree.samples()),
                 qPrintable(result.err));
    }

    // "Open with": the folder's photos are offered, the given one is selected, the plug-in runs
    // at once without a host window, and the program ends with it.
    void filesRunThePluginAtOnce()
    {
        InstallTree tree(FakePlugins + "/test_fake_plugin_complete.so", true);
        const Run result =
            run(tree.hostApi(), {tree.samples() + "/sunset-coast.jpg"}, tree.file("report.txt"));
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(readAll(tree.file("report.txt")), QByteArray("8 1 no window"));
    }

    // What scripts/run does without a display: the samples, all selected.
    void screenshotsWithoutPhotosUseTheSamples()
    {
        InstallTree tree(FakePlugins + "/test_fake_plugin_complete.so", true);
        const Run result =
            run(tree.hostApi(), {"--screenshot", tree.file("shots")}, tree.file("report.txt"));
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(readAll(tree.file("report.txt")), QByteArray("8 8 no window"));
        QVERIFY(QFileInfo(tree.file("shots")).isDir());
    }

    // The real plug-in in the build tree, as far as it is built.
    void screenshotsOfTheRealPlugin()
    {
        if (!QFileInfo::exists(BuildDir + "/" MAILVANE_PLUGIN_SUBDIR "/Mailvane.so"))
            QSKIP("the plug-in is not part of this build");
        QTemporaryDir shots;
        // A settings store of its own: the composer opens as on a first run, not as the last
        // run left it.
        QTemporaryDir config;
        const QByteArray sharedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const Run result = run(BuildDir + "/bin/mailvane-host",
                               {"--screenshot", shots.path(), Samples + "/alpine-lake.jpg"});
        qputenv("XDG_CONFIG_HOME", sharedConfig);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        // The composer, named fsMainForm, with at least its 727 x 417 client area.
        const QImage composer(shots.filePath("fsMainForm.png"));
        QVERIFY2(looksLikeAWindow(composer),
                 qPrintable(QDir(shots.path()).entryList(QDir::Files).join(", ")));
        QVERIFY(composer.width() >= 727 && composer.height() >= 417);
        for (const QString& name : QDir(shots.path()).entryList({"*.png"}, QDir::Files))
            QVERIFY2(looksLikeAWindow(QImage(shots.filePath(name))), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestMailvaneHost)
#include "tst_MailvaneHost.moc"
