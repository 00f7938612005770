#include "tests/support/SmtpServers.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The Debian package as a user gets it: made by cpack from the build tree (or the one named by
// MAILVANE_DEB), unpacked with dpkg -x into a scratch root, checked as the desktop and the
// package tools check it, and its programs run from there.

namespace {

const QString kBuildDir = QStringLiteral(MAILVANE_BUILD_DIR);
const QString kReader = testsupport::readReceivedScript();

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
        const QString& folder = {}, int timeoutMs = 120000)
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted()) {
        result.err = program + QStringLiteral(": cannot be started");
        return result;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = program + QStringLiteral(": timed out");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString describe(const Run& result)
{
    return QStringLiteral("exit %1\n%2\n%3").arg(result.exitCode).arg(result.out, result.err);
}

// The long options and commands a text names: "--dry-run", "set-password".
QSet<QString> longOptions(const QString& text)
{
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    QSet<QString> found;
    for (auto it = option.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

// A manual page as a reader sees it, in plain text; the warnings of man go to *warnings.
QString renderedPage(const QString& page, QString* warnings)
{
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
    man.setProcessEnvironment(environment);
    man.start(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-E"),
                                      QStringLiteral("UTF-8"), QStringLiteral("-l"), page});
    man.waitForFinished(30000);
    *warnings = QString::fromUtf8(man.readAllStandardError());
    // Bold and underlining by overstriking, as man writes it for a pipe.
    QString text = QString::fromUtf8(man.readAllStandardOutput());
    static const QRegularExpression overstrike(QStringLiteral(".\b"));
    return text.remove(overstrike).replace(QChar(0x2010), u'-').replace(QChar(0x2212), u'-');
}

} // namespace

class TestDebianPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_scratch;
    QString m_package;
    QString m_root; // where the package is unpacked
    QString m_usr;

    QString unpacked(const QString& path) const { return m_usr + u'/' + path; }

    // The one .deb a cpack run leaves in folder.
    static QString packageIn(const QString& folder)
    {
        const QStringList found =
            QDir(folder).entryList({QStringLiteral("mailvane_*.deb")}, QDir::Files);
        return found.size() == 1 ? QDir(folder).filePath(found.first()) : QString();
    }

    QString controlField(const QString& field) const
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_package, field})
            .out.trimmed();
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_scratch.isValid());
        m_package = qEnvironmentVariable("MAILVANE_DEB");
        if (m_package.isEmpty()) {
            const QString output = m_scratch.filePath(QStringLiteral("cpack"));
            const Run cpack = run(
                QStringLiteral("cpack"),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                 kBuildDir + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), output},
                {}, kBuildDir, 240000);
            QVERIFY2(cpack.exitCode == 0, qPrintable(describe(cpack)));
            m_package = packageIn(output);
        }
        QVERIFY2(QFileInfo(m_package).isFile(), qPrintable(m_package));
        m_root = m_scratch.filePath(QStringLiteral("root"));
        m_usr = m_root + QStringLiteral("/usr");
        const Run unpack =
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_package, m_root});
        QVERIFY2(unpack.exitCode == 0, qPrintable(describe(unpack)));
    }

    void controlFields()
    {
        QCOMPARE(controlField(QStringLiteral("Package")), QStringLiteral("mailvane"));
        QCOMPARE(controlField(QStringLiteral("Version")), QStringLiteral(MAILVANE_VERSION "-1"));
        const QString architecture = run(QStringLiteral("dpkg"), {"--print-architecture"}).out;
        QCOMPARE(controlField(QStringLiteral("Architecture")), architecture.trimmed());
        QVERIFY(controlField(QStringLiteral("Maintainer")).contains(u'@'));
        QVERIFY(!controlField(QStringLiteral("Description")).isEmpty());
        // dpkg-shlibdeps found the libraries of every program and of the plug-in, and the
        // packages loaded by name are there too.
        const QString depends = controlField(QStringLiteral("Depends"));
        for (const char* package :
             {"libc6", "libqt6widgets6", "libqt6gui6", "libssl3", "libsqlite3-0", "libmspack0",
              "libpugixml1v5", "qt6-image-formats-plugins", "adwaita-icon-theme"})
            QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(depends));
    }

    // Everything under /usr, owned by root, nothing writable by others.
    void contents()
    {
        const Run listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_package});
        QCOMPARE(listing.exitCode, 0);
        const QStringList lines = listing.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 20);
        for (const QString& line : lines) {
            const QStringList fields = line.simplified().split(u' ');
            QVERIFY2(fields.size() >= 6, qPrintable(line));
            QCOMPARE(fields[1], QStringLiteral("root/root"));
            QVERIFY2(fields[0][8] != u'w', qPrintable(line));
            QVERIFY2(fields[5] == u"./" || fields[5].startsWith(u"./usr/"), qPrintable(line));
        }
        for (const char* path : {"bin/mailvane-host", "bin/mailvane-send", "bin/mailvane-config"})
            QVERIFY2(QFileInfo(unpacked(path)).isExecutable(), path);
        QVERIFY(QFileInfo::exists(unpacked("lib/mailvane/Mailvane.so")));
        const QStringList templates = QDir(unpacked("lib/mailvane/Templates"))
                                          .entryList({QStringLiteral("*.TPK")}, QDir::Files);
        QCOMPARE(templates.size(), 6);
        const QStringList profiles =
            QDir(unpacked("lib/mailvane")).entryList({QStringLiteral("*.TPK")}, QDir::Files);
        QVERIFY2(profiles.contains("Gmail.TPK") && profiles.size() >= 8,
                 qPrintable(profiles.join(u' ')));
        QVERIFY(!QDir(unpacked("share/mailvane/samples/photos")).isEmpty());
        QVERIFY(QFileInfo::exists(unpacked("share/doc/mailvane/README.md")));
        // Stripped: no section of debugging information is left in the programs.
        const Run sections = run(QStringLiteral("readelf"), {"-S", unpacked("bin/mailvane-host")});
        QVERIFY2(sections.exitCode == 0 && !sections.out.contains(".debug_info"),
                 qPrintable(describe(sections)));
    }

    // Debian's own package check finds no error and no warning but the ones explained here.
    void lintianIsContent()
    {
        // Warnings that belong to packages uploaded to Debian's archive, which this one is not.
        static const QStringList allowed{
            // A first upload closes the bug that announced the package ("intent to package");
            // a package built from our own tree has no such bug.
            QStringLiteral("initial-upload-closes-no-bugs"),
        };
        const Run lintian = run(QStringLiteral("lintian"),
                                {QStringLiteral("--no-cfg"), QStringLiteral("--display-level"),
                                 QStringLiteral(">=warning"), m_package});
        QVERIFY2(lintian.exitCode >= 0, qPrintable(describe(lintian)));
        QStringList faults;
        for (const QString& line : lintian.out.split(u'\n', Qt::SkipEmptyParts)) {
            // "E: mailvane: no-copyright-file", "W: mailvane: tag [where]"
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            const bool error = line.startsWith(QLatin1String("E: "));
            const bool warning = line.startsWith(QLatin1String("W: "));
            if (error || (warning && !allowed.contains(words.value(2))))
                faults.append(line);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY2(lintian.exitCode == 0, qPrintable(describe(lintian)));
    }

    // The documentation folder Debian asks for: the copyright, the change log of this version,
    // and no maintainer scripts (the plug-in's folder is private, ldconfig has nothing to do).
    void debianDocumentation()
    {
        const QString copyright =
            QString::fromUtf8(testsupport::readFile(unpacked("share/doc/mailvane/copyright")));
        // Machine-readable: the first line names the format (lintian reads the rest).
        QVERIFY2(
            copyright.startsWith(QStringLiteral("Format: ")) &&
                copyright.section(u'\n', 0, 0).endsWith(QStringLiteral("/copyright-format/1.0/")),
            qPrintable(copyright.left(200)));
        const Run changelog =
            run(QStringLiteral("gzip"),
                {QStringLiteral("-dc"), unpacked("share/doc/mailvane/changelog.Debian.gz")});
        QCOMPARE(changelog.exitCode, 0);
        QVERIFY2(changelog.out.startsWith(QStringLiteral("mailvane (") +
                                          controlField(QStringLiteral("Version")) +
                                          QStringLiteral(") ")),
                 qPrintable(changelog.out.left(200)));
        const QString control = m_scratch.filePath(QStringLiteral("control"));
        QCOMPARE(
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), m_package, control}).exitCode,
            0);
        const QStringList scripts = QDir(control).entryList(
            {"preinst", "postinst", "prerm", "postrm", "triggers"}, QDir::Files);
        QVERIFY2(scripts.isEmpty(), qPrintable(scripts.join(u' ')));
    }

    // The "Open with" entry passes the desktop's own check, runs the packaged program on the
    // image types it reads and shows our own icon, which the hicolor theme has at every size.
    void desktopEntry()
    {
        const QString entry = unpacked("share/applications/mailvane-host.desktop");
        const Run validate = run(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY2(validate.exitCode == 0 && validate.out.isEmpty(), qPrintable(describe(validate)));
        const QStringList lines = QString::fromUtf8(testsupport::readFile(entry)).split(u'\n');
        QVERIFY(lines.contains(QStringLiteral("Exec=mailvane-host %F")));
        QVERIFY(QFileInfo(unpacked("bin/mailvane-host")).isExecutable());
        const QString icon = lines.filter(QRegularExpression(QStringLiteral("^Icon="))).value(0);
        QCOMPARE(icon, QStringLiteral("Icon=mailvane"));
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QString file =
                unpacked(QStringLiteral("share/icons/hicolor/%1x%1/apps/mailvane.png").arg(size));
            const QImage picture(file);
            QVERIFY2(!picture.isNull(), qPrintable(file));
            QCOMPARE(picture.size(), QSize(size, size));
        }
    }

    void appStreamMetainfo()
    {
        const QString metainfo = unpacked("share/metainfo/org.mailvane.Mailvane.metainfo.xml");
        const Run validate = run(QStringLiteral("appstreamcli"),
                                 {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                  QStringLiteral("--no-color"), metainfo});
        QVERIFY2(validate.exitCode == 0, qPrintable(describe(validate)));
        // The metainfo names the entry and the icon the package holds.
        const QString text = QString::fromUtf8(testsupport::readFile(metainfo));
        QVERIFY(text.contains(
            QStringLiteral("<launchable type=\"desktop-id\">mailvane-host.desktop</launchable>")));
        QVERIFY(text.contains(QStringLiteral("<icon type=\"stock\">mailvane</icon>")));
    }

    // Each command has a manual page that man reads without a warning and that names every
    // option and command of the program's --help, and nothing else.
    void manualPages_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("mailvane-host") << "mailvane-host";
        QTest::newRow("mailvane-config") << "mailvane-config";
        QTest::newRow("mailvane-send") << "mailvane-send";
    }
    void manualPages()
    {
        QFETCH(QString, command);
        const QString page = unpacked(QStringLiteral("share/man/man1/%1.1.gz").arg(command));
        QVERIFY2(QFileInfo::exists(page), qPrintable(page));
        QString warnings;
        const QString text = renderedPage(page, &warnings);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
        QVERIFY2(text.contains(command + QStringLiteral(" - ")), qPrintable(text.left(300)));

        const Run help = run(unpacked(QStringLiteral("bin/") + command), {"--help"});
        QVERIFY2(help.exitCode == 0 && help.out.startsWith(QStringLiteral("Usage: ") + command),
                 qPrintable(describe(help)));
        const QSet<QString> helpOptions = longOptions(help.out);
        const QSet<QString> pageOptions = longOptions(text);
        QVERIFY(helpOptions.size() >= 2);
        QVERIFY2(pageOptions == helpOptions,
                 qPrintable(QStringLiteral("only in --help: %1; only in the page: %2")
                                .arg(QStringList((helpOptions - pageOptions).values()).join(' '),
                                     QStringList((pageOptions - helpOptions).values()).join(' '))));
        // The commands of mailvane-config, which are words rather than options.
        static const QRegularExpression usageLine(QStringLiteral("^ *(Usage:)? +(\\S+) (\\S+)"),
                                                  QRegularExpression::MultilineOption);
        for (auto it = usageLine.globalMatch(help.out); it.hasNext();) {
            const QRegularExpressionMatch line = it.next();
            if (line.captured(2) == command)
                QVERIFY2(text.contains(command + u' ' + line.captured(3)),
                         qPrintable(line.captured(0)));
        }
    }

    // The unpacked tools set up an account and write a message in one of the packaged
    // templates with the packaged sample photos: every picture of it is a part of it.
    void sendDryRunFromTheUnpackedTree()
    {
        const QString config = unpacked("bin/mailvane-config");
        for (const QStringList& setting : {QStringList{"General.UserName", "ann@example.org"},
                                           QStringList{"General.FromName", "Ann Lee"},
                                           QStringList{"General.SMTPServer", "localhost"}}) {
            const Run set = run(config, QStringList{"set"} + setting);
            QVERIFY2(set.exitCode == 0, qPrintable(describe(set)));
        }
        const Run templates = run(unpacked("bin/mailvane-send"), {"--list-templates"});
        QVERIFY2(templates.exitCode == 0, qPrintable(describe(templates)));
        // Listed from the unpacked plug-in folder, not from the build tree.
        QVERIFY2(templates.out.contains(QStringLiteral("Holiday Journal\t") + m_usr),
                 qPrintable(templates.out));

        const QString samples = unpacked("share/mailvane/samples/photos");
        const QStringList photos{samples + "/alpine-lake.jpg", samples + "/sunset-coast.jpg",
                                 samples + "/harbour-boats.png"};
        const QString message = m_scratch.filePath(QStringLiteral("dry-run.eml"));
        const Run send =
            run(unpacked("bin/mailvane-send"),
                QStringList{"--to", "Bob <bob@example.net>", "--subject", "Harbour", "--template",
                            "Holiday Journal", "--size", "640x480", "--dry-run", message} +
                    photos);
        QVERIFY2(send.exitCode == 0, qPrintable(describe(send)));

        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), {kReader, message});
        QVERIFY(reader.waitForFinished(30000));
        const QJsonObject parsed = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        QCOMPARE(parsed["subject"].toString(), QStringLiteral("Harbour"));
        QCOMPARE(parsed["defects"].toArray().size(), 0);
        QCOMPARE(parsed["unresolved"].toArray().size(), 0);
        // The three photos and the design's own pictures.
        QVERIFY2(parsed["references"].toArray().size() >= 4, qPrintable(parsed["html"].toString()));
        QVERIFY(parsed["images"].toArray().size() >= 4);
    }

    // The unpacked host loads the unpacked plug-in and shows its windows, pictured offscreen.
    void hostScreenshotsFromTheUnpackedTree()
    {
        const QString shots = m_scratch.filePath(QStringLiteral("screenshots"));
        const Run host = run(unpacked("bin/mailvane-host"), {"--screenshot", shots});
        QVERIFY2(host.exitCode == 0, qPrintable(describe(host)));
        for (const char* window : {"fsMainForm", "fsSMTP"}) {
            const QString file = shots + u'/' + QLatin1String(window) + QStringLiteral(".png");
            QVERIFY2(host.out.split(u'\n').contains(file), qPrintable(host.out));
            const QImage picture(file);
            QVERIFY2(picture.width() > 300 && picture.height() > 200, window);
        }
    }
};

QTEST_GUILESS_MAIN(TestDebianPackage)

#include "tst_DebianPackage.moc"
