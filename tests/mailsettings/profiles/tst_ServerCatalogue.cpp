/*
 * Tests the building of the mail server list from cabinet profile packages found in a plug-in
 * folder, through the free function buildServerCatalogue and the caching ServerCatalogue class.
 * Each test makes a fresh temporary folder with Folders, writes packages with MAKE_PACKAGE, runs a
 * build and then checks the returned MailServerItem list, the files unpacked under the working
 * folder's "Servers" subfolder and the left-out reasons. Every list starts with the custom-server
 * entry, so profiles begin at index 1 and the first profile read gets the picture "logo2.gif".
 * Packages are read in order of their file names, but the list is sorted by description.
 */
#include "mailsettings/profiles/ServerCatalogue.h"
#include "platform/cabinet/Cabinet.h"
#include "tests/mailsettings/profiles/ProfileFixtures.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TreeSnapshot.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mv;
using testsupport::CabinetFile;

// Lets the list of cabinet entries be a column type for QTest::addColumn and QFETCH in the
// data-driven tests.
Q_DECLARE_METATYPE(QList<CabinetFile>)

namespace {

// A plug-in folder and a working folder in a fresh temporary folder.
struct Folders
{
    // Members are initialised in declaration order, so the temporary folder exists before root
    // takes its path. The folder and everything in it is removed when Folders is destroyed.
    QTemporaryDir dir;
    QString root = dir.path();
    QString module = root + QStringLiteral("/plugin");
    QString working = root + QStringLiteral("/work");
    // Not created here; several tests check whether the build creates this folder or leaves it
    // absent.
    QString servers = working + QStringLiteral("/Servers");

    // Only the plug-in and working folders are made. The unpack folder is left to the code under
    // test.
    Folders()
    {
        QDir().mkpath(module);
        QDir().mkpath(working);
    }

    // Gives the full path of an entry in the plug-in folder, which is where the build looks for
    // packages.
    QString package(const QString& name) const { return module + u'/' + name; }
};

// False when the file cannot be opened or fewer bytes than given were written, so QVERIFY catches
// both.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Lists every file under the folder, hidden ones included, as paths relative to it and sorted, so
// comparisons do not depend on iteration order. Directories themselves are not listed, and a
// folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Builds the entries of a minimal profile package: a "server.xml" for port 465 with the given
// description, and a "logo.gif" only when picture bytes are given.
QList<CabinetFile> profileFiles(const QString& description, const QByteArray& logo = {},
                                const QString& server = QStringLiteral("smtp.example.org"))
{
    QList<CabinetFile> files{
        {QStringLiteral("server.xml"), testsupport::serverXml(server, 465, description)}};
    // An empty logo means the package has no picture entry at all, not an empty one.
    if (!logo.isEmpty())
        files.append({QStringLiteral("logo.gif"), logo});
    return files;
}

} // namespace

// A macro rather than a function because QVERIFY2 returns from the calling test on failure. The
// do/while makes it a single statement, which the if/else in unusablePackagesAreLeftOut needs.
#define MAKE_PACKAGE(path, files)                                                                  \
    do {                                                                                           \
        const QString error = testsupport::makeCabinet(path, files);                               \
        QVERIFY2(error.isEmpty(), qPrintable(error));                                              \
    } while (false)

class TestServerCatalogue : public QObject
{
    Q_OBJECT

  private slots:
    // Checks that only files with a package name that open as cabinets count, and that the unpack
    // folder is not made when there is nothing to unpack.
    void noPackageGivesTheCustomEntryOnly()
    {
        Folders folders;
        // Nothing here is a profile package: the plug-in itself, a folder and a pipe named like a
        // package, and a profile in the templates folder, which is not looked into.
        QVERIFY(writeFile(folders.package("Mailvane.so"), "\x7f"
                                                          "ELF"));
        // A directory with a package-like name must be skipped rather than opened.
        QVERIFY(QDir().mkpath(folders.package("Folder.TPK")));
        // A pipe would never answer an open for reading: it must not even be tried.
        QCOMPARE(::mkfifo(QFile::encodeName(folders.package("Pipe.TPK")).constData(), 0600), 0);
        // Profiles inside subfolders of the plug-in folder are not looked for.
        QVERIFY(QDir().mkpath(folders.package("Templates")));
        MAKE_PACKAGE(folders.package("Templates/Example.TPK"),
                     profileFiles("Example", testsupport::tileGif(Qt::red)));

        QList<LeftOutPackage> leftOut;
        const QList<MailServerItem> servers =
            buildServerCatalogue(folders.module, folders.working, &leftOut);
        QCOMPARE(servers.size(), 1);
        const MailServerItem& custom = servers.first();
        QVERIFY(custom.isCustom());
        // The custom entry has no server, port 25, authentication on, secure connection 0 and user
        // names without the server name. These are fixed values, not read from any package.
        QCOMPARE(custom.smtpServer, QString());
        QCOMPARE(custom.smtpPort, 25);
        QCOMPARE(custom.description, QStringLiteral("Custom SMTP Server"));
        QCOMPARE(custom.logoFile, QString());
        QCOMPARE(custom.authentication, true);
        QCOMPARE(custom.secureConnection, 0);
        QCOMPARE(custom.usernameWithoutServerName, true);
        QVERIFY(custom.domains.isEmpty());
        QVERIFY(leftOut.isEmpty());
        // The build creates the unpack folder lazily, only once a profile needs unpacking.
        QVERIFY2(!QFileInfo::exists(folders.servers), "nothing to unpack, no folder made");

        // A plug-in folder that does not exist gives the same.
        QCOMPARE(buildServerCatalogue(folders.root + "/missing", folders.working).size(), 1);
    }

    // Runs the read-and-unpack test twice to show that the description and picture entries are
    // found regardless of letter case.
    void profileIsReadAndUnpacked_data()
    {
        QTest::addColumn<QString>("descriptionName");
        QTest::addColumn<QString>("pictureName");
        QTest::newRow("names in lower case") << "server.xml"
                                             << "logo.gif";
        QTest::newRow("names in upper case") << "SERVER.XML"
                                             << "LOGO.GIF";
    }

    void profileIsReadAndUnpacked()
    {
        QFETCH(QString, descriptionName);
        QFETCH(QString, pictureName);
        Folders folders;
        const QByteArray logo = testsupport::tileGif(Qt::darkGreen);
        const QByteArray xml =
            testsupport::serverXml("smtp.example.org", 587, "Example Mail: an app password", 2,
                                   "<domains>example.org example.net</domains>");
        // Besides the two known entries, the package holds a file that is simply unpacked and a
        // name using a backslash separator, which must land in a subfolder.
        MAKE_PACKAGE(folders.package("Example.tpk"),
                     (QList<CabinetFile>{{descriptionName, xml},
                                         {pictureName, logo},
                                         {"readme.txt", "Not used."},
                                         {"images\\extra.gif", "GIF89a"}}));

        QList<LeftOutPackage> leftOut;
        const QList<MailServerItem> servers =
            buildServerCatalogue(folders.module, folders.working, &leftOut);
        QVERIFY(leftOut.isEmpty());
        // One custom entry plus the one profile.
        QCOMPARE(servers.size(), 2);
        QVERIFY(servers.at(0).isCustom());
        const MailServerItem& profile = servers.at(1);
        QVERIFY(!profile.isCustom());
        QCOMPARE(profile.smtpServer, QStringLiteral("smtp.example.org"));
        QCOMPARE(profile.smtpPort, 587);
        QCOMPARE(profile.description, QStringLiteral("Example Mail: an app password"));
        QCOMPARE(profile.authentication, true);
        QCOMPARE(profile.secureConnection, 2);
        // Unlike the custom entry's fixed values, these come from the profile's XML.
        QCOMPARE(profile.usernameWithoutServerName, false);
        // The domains element is split on white space, in the order written.
        QCOMPARE(profile.domains, (QStringList{"example.org", "example.net"}));
        QCOMPARE(profile.packagePath, folders.package("Example.tpk"));

        // The picture renamed for the first profile (entry 1): "logo2.gif".
        QCOMPARE(profile.logoFile, folders.servers + QStringLiteral("/logo2.gif"));
        QCOMPARE(testsupport::readFile(profile.logoFile), logo);
        // The picture's bytes are also kept in the item, so the tile can be drawn without reading
        // the file.
        QCOMPARE(profile.logo, logo);
        // The rest unpacked; the description read from the package, not left behind.
        QCOMPARE(filesIn(folders.servers),
                 (QStringList{"images/extra.gif", "logo2.gif", "readme.txt"}));
        // lstat is used so that a link in place of the folder would not be followed. Masking with
        // 07777 also takes in the set-id and sticky bits, so the folder must be exactly
        // owner-only.
        struct stat info = {};
        QCOMPARE(::lstat(QFile::encodeName(folders.servers).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
    }

    void packageWithoutPicture()
    {
        Folders folders;
        MAKE_PACKAGE(folders.package("Plain.TPK"), profileFiles("Plain"));
        // A picture of that name from an earlier run is not this profile's.
        QVERIFY(QDir().mkpath(folders.servers));
        QVERIFY(QFile::setPermissions(folders.servers,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // A stale picture under the very name the first profile will get.
        QVERIFY(writeFile(folders.servers + "/logo2.gif", testsupport::tileGif(Qt::red)));

        const QList<MailServerItem> servers = buildServerCatalogue(folders.module, folders.working);
        QCOMPARE(servers.size(), 2);
        QCOMPARE(servers.at(1).description, QStringLiteral("Plain"));
        // The item still names the file its number would give, but the stale file was removed and
        // no picture bytes were loaded.
        QCOMPARE(servers.at(1).logoFile, folders.servers + QStringLiteral("/logo2.gif"));
        QVERIFY(!QFileInfo::exists(servers.at(1).logoFile));
        QVERIFY(servers.at(1).logo.isEmpty());
    }

    // Four packages, one without a description, to show how picture numbers are handed out and how
    // sorting ignores letter case.
    void packagesWithoutDescriptionTakeNoNumber()
    {
        // Taken in order of their names: a, b, c, d. The pictures are numbered by the entries
        // before each profile; b is no profile and is not unpacked at all.
        Folders folders;
        const QByteArray logoA = testsupport::tileGif(Qt::red);
        const QByteArray logoB = testsupport::tileGif(Qt::green);
        const QByteArray logoC = testsupport::tileGif(Qt::blue);
        MAKE_PACKAGE(folders.package("a.TPK"), profileFiles("Zeta Mail", logoA));
        MAKE_PACKAGE(folders.package("b.TPK"),
                     (QList<CabinetFile>{{"logo.gif", logoB}, {"other.txt", "other"}}));
        MAKE_PACKAGE(folders.package("c.TPK"), profileFiles("alpha mail", logoC));
        MAKE_PACKAGE(folders.package("d.TPK"), profileFiles("Mu Mail"));

        QList<LeftOutPackage> leftOut;
        const QList<MailServerItem> servers =
            buildServerCatalogue(folders.module, folders.working, &leftOut);
        // Custom entry plus a, c and d. The package b is left out.
        QCOMPARE(servers.size(), 4);
        // Sorted by description, without regard to letter case.
        QVERIFY(servers.at(0).isCustom());
        // Case-insensitive order puts "alpha mail" before "Mu Mail" before "Zeta Mail", although a
        // plain byte order would put lowercase "alpha" last.
        QCOMPARE(servers.at(1).description, QStringLiteral("alpha mail"));
        QCOMPARE(servers.at(2).description, QStringLiteral("Mu Mail"));
        QCOMPARE(servers.at(3).description, QStringLiteral("Zeta Mail"));
        // Each picture follows its own profile.
        QCOMPARE(servers.at(3).logoFile, folders.servers + "/logo2.gif");
        QCOMPARE(servers.at(3).logo, logoA);
        QCOMPARE(testsupport::readFile(folders.servers + "/logo2.gif"), logoA);
        QCOMPARE(servers.at(1).logoFile, folders.servers + "/logo3.gif");
        QCOMPARE(servers.at(1).logo, logoC);
        QCOMPARE(testsupport::readFile(folders.servers + "/logo3.gif"), logoC);
        QCOMPARE(servers.at(2).logoFile, folders.servers + "/logo4.gif");
        QVERIFY(servers.at(2).logo.isEmpty());
        // Only the two pictures exist. Nothing of b, such as "other.txt", was unpacked.
        QCOMPARE(filesIn(folders.servers), (QStringList{"logo2.gif", "logo3.gif"}));

        QCOMPARE(leftOut.size(), 1);
        QCOMPARE(leftOut.at(0).path, folders.package("b.TPK"));
        // The reason text is compared whole, so any change to its wording must be matched here.
        QCOMPARE(leftOut.at(0).reason.message,
                 QStringLiteral("The package holds no \"server.xml\"."));
    }

    // Two profiles with the same server and description are both kept; neither replaces the other.
    void twoPackagesForOneServer()
    {
        Folders folders;
        const QByteArray logo1 = testsupport::tileGif(Qt::red);
        const QByteArray logo2 = testsupport::tileGif(Qt::blue);
        // "Second" is made before "First" to show that creation order has no effect and the names
        // decide.
        MAKE_PACKAGE(folders.package("Second.TPK"), profileFiles("Example", logo2));
        MAKE_PACKAGE(folders.package("First.TPK"), profileFiles("Example", logo1));

        const QList<MailServerItem> servers = buildServerCatalogue(folders.module, folders.working);
        QCOMPARE(servers.size(), 3);
        for (int i : {1, 2}) {
            QCOMPARE(servers.at(i).smtpServer, QStringLiteral("smtp.example.org"));
            QCOMPARE(servers.at(i).description, QStringLiteral("Example"));
        }
        // Equal descriptions keep the order of the package names.
        QCOMPARE(servers.at(1).packagePath, folders.package("First.TPK"));
        QCOMPARE(servers.at(1).logo, logo1);
        QCOMPARE(servers.at(1).logoFile, folders.servers + "/logo2.gif");
        QCOMPARE(servers.at(2).packagePath, folders.package("Second.TPK"));
        QCOMPARE(servers.at(2).logo, logo2);
        QCOMPARE(servers.at(2).logoFile, folders.servers + "/logo3.gif");
    }

    // A built ServerCatalogue returns its stored list unchanged until clear() is called, whatever
    // happens to the packages in between.
    void secondBuildDoesNotUnpackAgain()
    {
        Folders folders;
        const QByteArray logo = testsupport::tileGif(Qt::red);
        MAKE_PACKAGE(folders.package("Example.TPK"), profileFiles("Example", logo));

        ServerCatalogue catalogue;
        // Before the first build, the catalogue reports not built and holds an empty list.
        QVERIFY(!catalogue.isBuilt());
        QVERIFY(catalogue.servers().isEmpty());
        QCOMPARE(catalogue.build(folders.module, folders.working).size(), 2);
        QVERIFY(catalogue.isBuilt());
        // suggestionFor gives the list index of the entry chosen for the address, here the single
        // profile at 1.
        QCOMPARE(catalogue.suggestionFor(QStringLiteral("ann@example.org")), 1);

        // Meanwhile the unpacked picture goes, the package is damaged and another one comes.
        QVERIFY(QFile::remove(folders.servers + "/logo2.gif"));
        QVERIFY(testsupport::truncateFile(folders.package("Example.TPK"), 20));
        MAKE_PACKAGE(folders.package("Later.TPK"), profileFiles("Later", logo));

        // Same two entries as before: "Later" is not added and the damaged "Example" is not
        // dropped.
        const QList<MailServerItem>& again = catalogue.build(folders.module, folders.working);
        QCOMPARE(again.size(), 2);
        QCOMPARE(again.at(1).description, QStringLiteral("Example"));
        // The picture bytes are kept in memory from the first build, even though the file was
        // removed.
        QCOMPARE(again.at(1).logo, logo); // the tile still has its picture
        QVERIFY2(filesIn(folders.servers).isEmpty(), "nothing was unpacked again");
        QVERIFY(catalogue.leftOut().isEmpty());

        // Once forgotten, the list is built from the packages as they are now.
        catalogue.clear();
        QVERIFY(!catalogue.isBuilt());
        // Now "Example" fails to open and is left out, and "Later" is the only profile.
        const QList<MailServerItem>& rebuilt = catalogue.build(folders.module, folders.working);
        QCOMPARE(rebuilt.size(), 2);
        QCOMPARE(rebuilt.at(1).description, QStringLiteral("Later"));
        QCOMPARE(catalogue.leftOut().size(), 1);
        QCOMPARE(catalogue.leftOut().at(0).path, folders.package("Example.TPK"));
    }

    // A row either gives cabinet entries, or no entries plus raw bytes to write as the package.
    // "truncate" cuts the made package to half its size, and "reason" is a text the left-out
    // message must contain.
    void unusablePackagesAreLeftOut_data()
    {
        QTest::addColumn<QList<CabinetFile>>("files"); // empty: the bytes of content instead
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("truncate");
        QTest::addColumn<QString>("reason");

        const QByteArray xml = testsupport::serverXml("smtp.bad.example", 465, "Bad");
        // The expected reason fragment shared by every row whose entry name would place a file
        // outside the unpack folder.
        const QString outside = QStringLiteral("holds a file that would be written outside");
        QTest::newRow("a name climbing out")
            << QList<CabinetFile>{{"server.xml", xml}, {"..\\evil.txt", "evil"}} << QByteArray()
            << false << outside;
        // From one level down, two steps up leave the unpack folder even with forward slashes.
        QTest::newRow("a name climbing out with slashes")
            << QList<CabinetFile>{{"server.xml", xml}, {"a/../../evil.txt", "evil"}} << QByteArray()
            << false << outside;
        QTest::newRow("an absolute name")
            << QList<CabinetFile>{{"server.xml", xml}, {"/tmp/mailvane-profile-evil.txt", "x"}}
            << QByteArray() << false << outside;
        // A name with a drive letter counts as outside, just as an absolute path does.
        QTest::newRow("a drive letter")
            << QList<CabinetFile>{{"server.xml", xml}, {"C:\\evil.txt", "evil"}} << QByteArray()
            << false << outside;
        // 200000 bytes of varied content make the package large enough that cutting it in half
        // leaves an entry incomplete.
        QByteArray noise(200000, Qt::Uninitialized);
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 2654435761u) >> 13);
        QTest::newRow("a truncated cabinet")
            << QList<CabinetFile>{{"server.xml", xml}, {"logo.gif", noise}} << QByteArray() << true
            << "is damaged";
        QTest::newRow("not a cabinet")
            << QList<CabinetFile>{} << QByteArray("<mailserversettings/>") << false
            << "is not a cabinet";
        // A zero-byte file is reported the same way as a file that is not a cabinet.
        QTest::newRow("an empty file")
            << QList<CabinetFile>{} << QByteArray() << false << "is not a cabinet";
        // Only a top-level "server.xml" counts; one inside a subfolder is not found.
        QTest::newRow("the description in a subfolder")
            << QList<CabinetFile>{{"profile\\server.xml", xml}} << QByteArray() << false
            << "holds no \"server.xml\"";
        QTest::newRow("an XML of another root")
            << QList<CabinetFile>{{"server.xml", "<templateinfo><name>Bad</name></templateinfo>"},
                                  {"logo.gif", "GIF89a"}}
            << QByteArray() << false << "not a server profile";
        // The port element must hold a number; text there leaves the whole package out.
        QTest::newRow("a word where a number belongs")
            << QList<CabinetFile>{{"server.xml", QByteArray(xml).replace(
                                                     "<smtpport>465<", "<smtpport>four six five<")},
                                  {"logo.gif", "GIF89a"}}
            << QByteArray() << false << "\"smtpport\" is not a port number";
        QTest::newRow("an XML that does not parse")
            << QList<CabinetFile>{{"server.xml", "<mailserversettings><smtpport>465"},
                                  {"logo.gif", "GIF89a"}}
            << QByteArray() << false << "not well-formed XML";
    }

    void unusablePackagesAreLeftOut()
    {
        QFETCH(QList<CabinetFile>, files);
        QFETCH(QByteArray, content);
        QFETCH(bool, truncate);
        QFETCH(QString, reason);
        Folders folders;
        // The bad package comes first by name; the good one after it is still read, and gets the
        // first profile's number.
        const QString bad = folders.package("a-bad.TPK");
        if (files.isEmpty())
            QVERIFY(writeFile(bad, content));
        else
            MAKE_PACKAGE(bad, files);
        if (truncate)
            QVERIFY(testsupport::truncateFile(bad, QFileInfo(bad).size() / 2));
        const QByteArray logo = testsupport::tileGif(Qt::darkBlue);
        MAKE_PACKAGE(folders.package("z-good.TPK"), profileFiles("Good", logo));
        // Snapshot of the plug-in folder taken before the build, to prove afterwards that the
        // build wrote nothing there.
        const QStringList moduleBefore = testsupport::treeSnapshot(folders.module);

        QList<LeftOutPackage> leftOut;
        const QList<MailServerItem> servers =
            buildServerCatalogue(folders.module, folders.working, &leftOut);
        QCOMPARE(servers.size(), 2);
        QCOMPARE(servers.at(1).description, QStringLiteral("Good"));
        // "logo2.gif" shows that the bad package, though read first, took no number.
        QCOMPARE(servers.at(1).logoFile, folders.servers + "/logo2.gif");
        QCOMPARE(servers.at(1).logo, logo);
        QCOMPARE(leftOut.size(), 1);
        QCOMPARE(leftOut.at(0).path, bad);
        QVERIFY2(leftOut.at(0).reason.message.contains(reason),
                 qPrintable(leftOut.at(0).reason.message));

        // Nothing of the bad package was written, in the unpack folder or anywhere else.
        QCOMPARE(filesIn(folders.servers), QStringList{"logo2.gif"});
        // Nothing was written elsewhere in the working folder either, such as by a name climbing
        // out of "Servers".
        QCOMPARE(filesIn(folders.working), QStringList{"Servers/logo2.gif"});
        QCOMPARE(testsupport::treeSnapshot(folders.module), moduleBefore);
        QVERIFY(!QFileInfo::exists(folders.root + "/evil.txt"));
        QVERIFY(!QFileInfo::exists("/tmp/mailvane-profile-evil.txt"));
    }

    // A package that would unpack to more than the limit is whole, only too large; the list the
    // composer keeps reports each package it leaves out, so that a missing tile leaves a trace.
    void packageOverTheUnpackLimitIsTooLargeAndReported()
    {
        // An entry one byte over the limit must leave the package out as too large rather than as
        // damaged.
        Folders folders;
        const QString huge = folders.package("Huge.TPK");
        const QString error = testsupport::makeCabinetWithLargeEntry(
            huge, profileFiles("Huge"), "logo.gif", Cabinet::kMaxExtractedBytes + 1);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        MAKE_PACKAGE(folders.package("z-good.TPK"), profileFiles("Good"));

        const QString reason = "The cabinet \"" + huge + "\" is too large to unpack.";
        // The build logs a warning for each left-out package; QTest fails the test if this exact
        // message does not appear.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable("The server profile \"" + huge +
                                        "\" is left out of the server list: " + reason));
        ServerCatalogue catalogue;
        const QList<MailServerItem>& servers = catalogue.build(folders.module, folders.working);
        QCOMPARE(servers.size(), 2);
        QCOMPARE(servers.at(1).description, QStringLiteral("Good"));
        QCOMPARE(catalogue.leftOut().size(), 1);
        QCOMPARE(catalogue.leftOut().at(0).path, huge);
        QCOMPARE(catalogue.leftOut().at(0).reason.message, reason);
        // Neither the huge package nor the good one, which has no picture, leaves any file in the
        // working folder.
        QVERIFY(filesIn(folders.working).isEmpty());
    }

    void noPackageReplacesAnotherPicture()
    {
        Folders folders;
        const QByteArray logoA = testsupport::tileGif(Qt::red);
        const QByteArray logoB = testsupport::tileGif(Qt::blue);
        MAKE_PACKAGE(folders.package("a.TPK"), profileFiles("A", logoA));
        // Package b carries its own entries named like the numbered pictures, the second in upper
        // case.
        MAKE_PACKAGE(folders.package("b.TPK"),
                     (QList<CabinetFile>{{"server.xml", testsupport::serverXml("b", 25, "B")},
                                         {"logo.gif", logoB},
                                         {"logo2.gif", "not A's picture"},
                                         {"LOGO3.GIF", "not B's picture"}}));

        const QList<MailServerItem> servers = buildServerCatalogue(folders.module, folders.working);
        QCOMPARE(servers.size(), 3);
        // The numbered picture files hold each profile's own picture. Same-named entries from a
        // package, whatever their case, do not overwrite them.
        QCOMPARE(testsupport::readFile(folders.servers + "/logo2.gif"), logoA);
        QCOMPARE(testsupport::readFile(folders.servers + "/logo3.gif"), logoB);
        QCOMPARE(servers.at(1).logo, logoA);
        QCOMPARE(servers.at(2).logo, logoB);
        // b's extra entries are not left as separate files, even as case variants.
        QCOMPARE(filesIn(folders.servers), (QStringList{"logo2.gif", "logo3.gif"}));
    }

    void unpackFolderThatIsALinkIsNotUsed()
    {
        Folders folders;
        const QString elsewhere = folders.root + "/elsewhere";
        QVERIFY(QDir().mkpath(elsewhere));
        // The unpack folder is replaced by a symbolic link to another folder before the build
        // runs.
        QVERIFY(QFile::link(elsewhere, folders.servers));
        MAKE_PACKAGE(folders.package("Example.TPK"),
                     profileFiles("Example", testsupport::tileGif(Qt::red)));

        QList<LeftOutPackage> leftOut;
        const QList<MailServerItem> servers =
            buildServerCatalogue(folders.module, folders.working, &leftOut);
        // Only the custom entry: the profile is left out rather than unpacked through the link.
        QCOMPARE(servers.size(), 1);
        QCOMPARE(leftOut.size(), 1);
        QVERIFY2(leftOut.at(0).reason.message.contains("symbolic link"),
                 qPrintable(leftOut.at(0).reason.message));
        // Nothing reached the folder the link points to.
        QVERIFY(filesIn(elsewhere).isEmpty());
    }
};

// Runs the tests without a GUI application object. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestServerCatalogue)
#include "tst_ServerCatalogue.moc"
