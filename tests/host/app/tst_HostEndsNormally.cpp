#include "tests/support/TestPaths.h"
// The real mailvane-host on what lies in users' folders and settings besides photos: it returns
// promptly and ends with an exit status, never hanging and never with a signal.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Samples = testsupport::samplePhotos();
const QString BuildDir = QStringLiteral(MAILVANE_BUILD_DIR);
const QString FakePlugins = QStringLiteral(FAKE_PLUGIN_DIR);
// Long enough for a loaded machine; a program blocked on a pipe never finishes at all.
constexpr int FinishMs = 20000;

struct Run
{
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QString err;
};

Run run(const QString& program, const QStringList& arguments, const QString& report = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!report.isEmpty())
        environment.insert("FAKE_PLUGIN_REPORT", report);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    result.finished = process.waitForFinished(FinishMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// bin/mailvane-host with the stand-in plug-in that reports what it was offered.
class FakeInstall
{
  public:
    FakeInstall()
    {
        QDir(root()).mkpath("bin");
        QDir(root()).mkpath(MAILVANE_PLUGIN_SUBDIR);
        QFile::copy(BuildDir + "/bin/mailvane-host", host());
        QFile(host()).setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        QFile::copy(FakePlugins + "/test_fake_plugin_complete.so",
                    root() + "/" MAILVANE_PLUGIN_SUBDIR "/Mailvane.so");
    }
    QString root() const { return m_dir.path(); }
    QString host() const { return root() + "/bin/mailvane-host"; }
    QString file(const QString& name) const { return m_dir.filePath(name); }

  private:
    QTemporaryDir m_dir;
};

} // namespace

class TestHostEndsNormally : public QObject
{
    Q_OBJECT
  private slots:
    // A folder of photos holding a named pipe behind a link named like a photo: the pipe is left
    // out, the photo is offered, and the program ends.
    void folderWithLinkToPipe()
    {
        FakeInstall install;
        const QString folder = install.file("photos");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(Samples + "/alpine-lake.jpg", folder + "/a.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "/.pipe").constData(), 0600), 0);
        QVERIFY(QFile::link(".pipe", folder + "/b.jpg"));

        const Run result = run(install.host(), {"--screenshot", install.file("shots"), folder},
                               install.file("report.txt"));
        QVERIFY2(result.finished, "mailvane-host did not finish: blocked opening the pipe");
        QVERIFY2(!result.crashed && result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(readAll(install.file("report.txt")), QByteArray("1 1 no window"));
    }

    // A named pipe given as a photo, beside a real one: named and left out.
    void pipeGivenAsPhoto_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("pipe named x.jpg") << false;
        QTest::newRow("link named x.jpg to a pipe") << true;
    }
    void pipeGivenAsPhoto()
    {
        QFETCH(bool, throughLink);
        FakeInstall install;
        const QString folder = install.file("photos");
        QVERIFY(QDir().mkpath(folder));
        const QString photo = folder + "/photo.jpg";
        QVERIFY(QFile::copy(Samples + "/alpine-lake.jpg", photo));
        const QString pipe = install.file(throughLink ? "elsewhere/pipe" : "photos/x.jpg");
        QVERIFY(QDir().mkpath(QFileInfo(pipe).path()));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString given = folder + "/x.jpg";
        if (throughLink)
            QVERIFY(QFile::link(pipe, given));

        const Run result =
            run(install.host(), {"--screenshot", install.file("shots"), given, photo},
                install.file("report.txt"));
        QVERIFY2(result.finished, "mailvane-host did not finish: blocked opening the pipe");
        QVERIFY2(!result.crashed && result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.err.contains("mailvane-host: " + given + ": not a regular file"),
                 qPrintable(result.err));
        QCOMPARE(readAll(install.file("report.txt")), QByteArray("1 1 no window"));
    }

    // The real plug-in refuses a working folder open to others with a message and unloads; the
    // host then ends with its exit status, never with a signal from code of the unloaded module.
    void refusedWorkingFolderThenExit()
    {
        if (!QFileInfo::exists(BuildDir + "/" MAILVANE_PLUGIN_SUBDIR "/Mailvane.so"))
            QSKIP("the plug-in is not part of this build");
        const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + "/Temp/Vistrel/Mailvane";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QTemporaryDir shots;

        const Run result = run(BuildDir + "/bin/mailvane-host",
                               {"--screenshot", shots.path(), Samples + "/alpine-lake.jpg"});
        QDir().rmdir(folder);
        QVERIFY2(result.finished, qPrintable(result.err));
        QVERIFY2(!result.crashed, qPrintable("mailvane-host ended with a signal: " + result.err));
        QVERIFY2(result.exitCode == 0 || result.exitCode == 1, qPrintable(result.err));
        // The refusal was shown (and captured) before the module went.
        QVERIFY2(QFileInfo::exists(shots.filePath("MessageBox.png")),
                 qPrintable(QDir(shots.path()).entryList(QDir::Files).join(", ")));
    }
};

QTEST_GUILESS_MAIN(TestHostEndsNormally)
#include "tst_HostEndsNormally.moc"
