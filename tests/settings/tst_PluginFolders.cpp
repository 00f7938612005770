/*
 * Exercises the plug-in folder functions against a temporary XDG home: building paths from the
 * shell folders, creating the settings, working and user-data folders with mode 0700, clearing and
 * removing the working folder, and refusing symbolic links, foreign modes and foreign owners on
 * the way to it. The helper create runs the steps in a fixed order: open the store, build the
 * paths, create the settings folder, create, clear and locate the working and module folders.
 * Bystander snapshots a folder's listing and mode so that a test can prove that later calls left
 * it alone. Each test makes its own TempXdgHome, so every path resolves under a fresh home.
 */
#include "settings/PluginSettings.h"
#include "tests/support/TempXdgHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempXdgHome;

using namespace mv;

namespace {

// Writes a short fixed content so the file is never empty; the permissions are applied after
// closing and only when some are given, otherwise the file keeps the mode the umask yields.
void writeFile(const QString& path, QFile::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("left over");
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

// Lists every entry, hidden and system ones included (so dangling links show up), without . and
// .., sorted by name so that two listings compare equal as lists.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QFile::Permissions permissions(const QString& path)
{
    // Keeps only the owner, user, group and other permission bits, so comparisons with kOwnerOnly
    // or kShared ignore any other flag Qt reports.
    return QFileInfo(path).permissions() & QFile::Permissions(0x7777);
}

// Qt sets both the Owner and the User bits for a file the current user owns, so mode 0700 reads
// back as both sets.
const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// Bystander folders get this mode, so any change made to them through a followed link would show
// in their snapshot.
const QFile::Permissions kShared =
    kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther; // 0755

// Runs the composer's creation steps of the settings and folders; the working folder's refusal,
// if any, goes to refusal.
PluginFolders create(SettingsManager& store, QString* refusal = nullptr)
{
    PluginFolders folders;
    // The store is opened before the paths are built from it.
    openPluginStore(store);
    buildFolderPaths(store, folders);
    createSettingsFolder(store, folders);
    // The refusal is kept, but clearing still runs after it, so tests see that a refused folder
    // loses nothing even when clearing is attempted.
    const Status created = createWorkingFolder(folders);
    if (refusal)
        *refusal = created.error();
    clearWorkingFolder(folders);
    // The address of this function lies in the test program, so ModuleFolder becomes the program's
    // folder, as moduleFolderOfAnAddress checks.
    setModuleFolder(folders, reinterpret_cast<const void*>(&create));
    return folders;
}

// A working folder as an earlier run left it: made private, with files in it.
QString earlierWorkingFolder(const TempXdgHome& home)
{
    // The same path buildFolderPaths yields under the temporary home.
    const QString working = home.path("/.cache/Temp/Vistrel/Mailvane");
    // On any failure an empty string comes back, which callers check with QVERIFY.
    if (!QDir().mkpath(working) || !QFile::setPermissions(working, kOwnerOnly))
        return QString();
    return working;
}

// Another folder, with files the plug-in must never touch, and what it looked like.
struct Bystander
{
    // Absolute path of the watched folder.
    QString folder;
    // The listing taken right after set-up, for untouched.
    QStringList files;
    // The masked mode taken right after set-up.
    QFile::Permissions mode;

    // Makes a subfolder and three files, one of them hidden, sets mode 0755 and only then takes
    // the snapshot, so nothing done by the constructor itself counts as a change.
    explicit Bystander(const QString& path) : folder(path)
    {
        QDir().mkpath(folder + "/kept");
        for (const char* name : {"photo.jpg", "notes.txt", ".hidden"})
            writeFile(folder + '/' + name);
        QFile::setPermissions(folder, kShared);
        files = entries(folder);
        mode = permissions(folder);
    }
    // False as soon as an entry is added or removed or the mode changed.
    bool untouched() const { return entries(folder) == files && permissions(folder) == mode; }
};

// The whole life of the working folder, as the composer runs it.
QString runComposerSteps()
{
    // The store lives until the end of this function; the folders are returned only through their
    // refusal text.
    auto store = createPluginSettingsManager();
    QString refusal;
    const PluginFolders folders = create(*store, &refusal);
    // Removal runs even after a refusal, so tests check that a refused folder also survives the
    // full cycle.
    removeWorkingFolder(folders);
    return refusal;
}

} // namespace

class TestPluginFolders : public QObject
{
    Q_OBJECT
  private slots:
    // buildFolderPaths only computes paths: SettingsFolder stays empty until createSettingsFolder,
    // though settingsFolder already reports where it will be.
    void pathsFromShellFolders()
    {
        TempXdgHome home;
        auto store = createPluginSettingsManager();
        PluginFolders folders;
        openPluginStore(*store);
        buildFolderPaths(*store, folders);
        QCOMPARE(folders.WorkingFolder, home.path("/.cache/Temp/Vistrel/Mailvane"));
        QCOMPARE(folders.UserDataFolder, home.path("/.local/share/Vistrel/Mailvane"));
        QCOMPARE(folders.SettingsFolder, QString()); // built in its own step
        QCOMPARE(settingsFolder(*store), home.path("/.config/mailvane.org/Mailvane PlugIn"));
        QVERIFY(!QFileInfo::exists(folders.WorkingFolder)); // building creates nothing
    }

    void missingShellFolderLeavesTheRoot()
    {
        TempXdgHome home;
        auto store = createPluginSettingsManager();
        // With reading on request, the expected folders are just their tails starting with a
        // slash, with no root in front.
        store->setReadOnRequest(true);
        openPluginStore(*store);
        QCOMPARE(workingFolder(*store), QStringLiteral("/Temp/Vistrel/Mailvane"));
        QCOMPARE(userDataFolder(*store), QStringLiteral("/Vistrel/Mailvane"));
    }

    void firstRunCreatesSettingsAndWorkingFolders()
    {
        TempXdgHome home;
        auto store = createPluginSettingsManager();
        QString refusal;
        const PluginFolders folders = create(*store, &refusal);
        QCOMPARE(refusal, QString());
        QVERIFY(QFileInfo(folders.SettingsFolder).isDir());
        QVERIFY(QFileInfo(folders.WorkingFolder).isDir());
        // Every folder made on the way is the user's alone, the cache folder itself included.
        for (const char* made :
             {"/.cache", "/.cache/Temp", "/.cache/Temp/Vistrel", "/.cache/Temp/Vistrel/Mailvane",
              "/.config/mailvane.org", "/.config/mailvane.org/Mailvane PlugIn"})
            QVERIFY2(permissions(home.path(made)) == kOwnerOnly, made);
        QVERIFY(!QFileInfo::exists(folders.UserDataFolder)); // made when the composer closes
        // Creating the settings folder writes no file into it.
        QCOMPARE(entries(folders.SettingsFolder), QStringList());
    }

    // Folders are made with mode 0700 whatever the process's umask takes away.
    void umaskDoesNotMatter()
    {
        TempXdgHome home;
        // Umask 0277 would cut a plain mkdir to 0500 (0777 & ~0277), so finding 0700 shows the
        // mode is set explicitly rather than left to the umask.
        const mode_t saved = ::umask(0277);
        auto store = createPluginSettingsManager();
        QString refusal;
        const PluginFolders folders = create(*store, &refusal);
        // Made while the narrow umask is still in force, like the other folders.
        createUserDataFolder(folders);
        ::umask(saved);
        QCOMPARE(refusal, QString());
        QCOMPARE(permissions(home.path("/.cache")), kOwnerOnly);
        QCOMPARE(permissions(folders.WorkingFolder), kOwnerOnly);
        QCOMPARE(permissions(folders.UserDataFolder), kOwnerOnly);
    }

    // A link planted on the way to the working folder (say in a shared cache folder) is not
    // followed: nothing is deleted in, made in or changed on the folder it points to.
    void plantedLinkIsRefused_data()
    {
        // The path below home that is replaced by a link to the victim folder.
        QTest::addColumn<QString>("link");
        QTest::newRow("the working folder") << "/.cache/Temp/Vistrel/Mailvane";
        QTest::newRow("its parent") << "/.cache/Temp/Vistrel";
        QTest::newRow("the first folder below the cache") << "/.cache/Temp";
    }
    void plantedLinkIsRefused()
    {
        QFETCH(QString, link);
        TempXdgHome home;
        // Were the link followed, one of these would be cleared.
        const Bystander below(home.path("/victim/Vistrel/Mailvane"));
        const Bystander further(home.path("/victim/Temp/Vistrel/Mailvane"));
        // Made after the other two, so its snapshot already holds the Vistrel and Temp subfolders
        // their set-up created.
        const Bystander victim(home.path("/victim"));
        // Only the last element of the row's path becomes a link; its parents are real folders.
        QVERIFY(QDir().mkpath(QFileInfo(home.path(link)).absolutePath()));
        QVERIFY(QFile::link(victim.folder, home.path(link)));

        const QString refusal = runComposerSteps();
        // The refusal names both the working folder and the element on its way that is a link.
        QCOMPARE(refusal, QStringLiteral("Mailvane will not use the folder '%1': '%2' is a "
                                         "symbolic link.")
                              .arg(home.path("/.cache/Temp/Vistrel/Mailvane"), home.path(link)));
        QVERIFY(victim.untouched());
        QVERIFY(below.untouched());
        QVERIFY(further.untouched());
        // The planted link itself is left in place.
        QVERIFY(QFileInfo(home.path(link)).isSymLink());
    }

    // A working folder that other users can reach, or a folder on the way that they can change,
    // is refused and left exactly as it is.
    void foreignModeIsRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("reason");
        const QString working = "/.cache/Temp/Vistrel/Mailvane";
        // For the working folder only mode 0700 passes, so each of these rows adds one group or
        // other bit.
        QTest::newRow("readable by all") << working << 0755
                                         << "its mode is 0755, and it must be 0700 so that no "
                                            "other user can reach it";
        QTest::newRow("open to the group") << working << 0770
                                           << "its mode is 0770, and it must be 0700 so that no "
                                              "other user can reach it";
        QTest::newRow("searchable by others") << working << 0701
                                              << "its mode is 0701, and it must be 0700 so that "
                                                 "no other user can reach it";
        // For folders on the way, write access for group or others is refused; %1 stands for that
        // folder and is filled in by the test.
        QTest::newRow("parent writable by all")
            << "/.cache/Temp/Vistrel" << 0777 << "other users can change '%1' (mode 0777)";
        QTest::newRow("grandparent writable by the group")
            << "/.cache/Temp" << 0775 << "other users can change '%1' (mode 0775)";
    }
    void foreignModeIsRefused()
    {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        QFETCH(QString, reason);
        TempXdgHome home;
        // The working folder starts at 0700 with a file in it; the row then changes the mode of
        // one folder.
        const QString working = earlierWorkingFolder(home);
        QVERIFY(!working.isEmpty());
        writeFile(working + "/photo.jpg");
        QVERIFY(::chmod(QFile::encodeName(home.path(folder)).constData(), mode_t(mode)) == 0);
        // Taken after chmod, so the test can prove the refusal did not restore or tighten the
        // mode.
        const QFile::Permissions before = permissions(home.path(folder));

        const QString refusal = runComposerSteps();
        QCOMPARE(refusal, QStringLiteral("Mailvane will not use the folder '%1': %2.")
                              .arg(working, QString(reason).replace("%1", home.path(folder))));
        // The refused folder keeps its file.
        QCOMPARE(entries(working), QStringList{"photo.jpg"});
        QCOMPARE(permissions(home.path(folder)), before);
    }

    // A working folder of another user is refused, and so is a folder on the way that belongs
    // to another user (who could swap what is in it). Giving folders away needs root.
    void foreignOwnerIsRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("the working folder") << "/.cache/Temp/Vistrel/Mailvane";
        QTest::newRow("its parent") << "/.cache/Temp/Vistrel";
    }
    void foreignOwnerIsRefused()
    {
        QFETCH(QString, folder);
        // Only root can give a folder to another user.
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        TempXdgHome home;
        const QString working = earlierWorkingFolder(home);
        QVERIFY(!working.isEmpty());
        writeFile(working + "/photo.jpg");
        // The uid and gid the folder is given; stat later confirms the owner stayed unchanged.
        const uid_t nobody = 65534;
        QVERIFY(::chown(QFile::encodeName(home.path(folder)).constData(), nobody, nobody) == 0);

        const QString refusal = runComposerSteps();
        QCOMPARE(refusal, QStringLiteral("Mailvane will not use the folder '%1': '%2' belongs to "
                                         "another user.")
                              .arg(working, home.path(folder)));
        QCOMPARE(entries(working), QStringList{"photo.jpg"});
        struct stat status = {};
        QVERIFY(::stat(QFile::encodeName(home.path(folder)).constData(), &status) == 0);
        QCOMPARE(status.st_uid, nobody);
        // The working folder's mode is untouched too, also in the row that changes only its
        // parent.
        QCOMPARE(permissions(working), kOwnerOnly);
    }

    void workingFolderThatCannotBeMade()
    {
        TempXdgHome home;
        // A plain file at .cache makes the folders below it impossible to create; the refusal
        // carries the system's error text.
        writeFile(home.path("/.cache"));
        auto store = createPluginSettingsManager();
        QString refusal;
        create(*store, &refusal);
        QCOMPARE(refusal, QStringLiteral("The folder '%1' cannot be created: Not a directory.")
                              .arg(home.path("/.cache/Temp/Vistrel/Mailvane")));
    }

    void creationClearsFilesButKeepsSubfolders()
    {
        TempXdgHome home;
        const QString working = earlierWorkingFolder(home);
        QVERIFY(QDir().mkpath(working + "/Template"));
        writeFile(working + "/message.htm");
        // A read-only file is removed as well.
        writeFile(working + "/photo.jpg", QFile::ReadOwner | QFile::ReadUser);
        writeFile(working + "/.hidden");
        writeFile(working + "/Template/main.xml");
        writeFile(home.path("/outside.txt"));
        // Both a link to an existing file and a dangling link must go; the dangling one is listed
        // only because entries includes system entries.
        QVERIFY(QFile::link(home.path("/outside.txt"), working + "/link.txt"));
        QVERIFY(QFile::link(home.path("/gone.txt"), working + "/broken-link"));

        auto store = createPluginSettingsManager();
        create(*store);
        // Only the subfolder survives, with its contents, as the next check shows.
        QCOMPARE(entries(working), QStringList{"Template"});
        QCOMPARE(entries(working + "/Template"), QStringList{"main.xml"});
        QVERIFY(QFileInfo::exists(home.path("/outside.txt"))); // a link's target stays
    }

    void destruction()
    {
        TempXdgHome home;
        auto store = createPluginSettingsManager();
        const PluginFolders folders = create(*store);
        // The user data folder is made only on request, with mode 0700.
        createUserDataFolder(folders);
        QVERIFY(QFileInfo(folders.UserDataFolder).isDir());
        QCOMPARE(permissions(folders.UserDataFolder), kOwnerOnly);

        writeFile(folders.WorkingFolder + "/message.htm");
        // Removal takes the folder itself, not just its files.
        removeWorkingFolder(folders);
        QVERIFY(!QFileInfo::exists(folders.WorkingFolder));

        // Subfolders of unpacked profiles and pictures go with it, read-only files included;
        // a link inside goes as a link, and what it points at stays.
        QVERIFY(createWorkingFolder(folders));
        QVERIFY(QDir().mkpath(folders.WorkingFolder + "/Servers"));
        QVERIFY(QDir().mkpath(folders.WorkingFolder + "/images/small"));
        // An owner-read-only file inside a subfolder must still be deleted.
        writeFile(folders.WorkingFolder + "/Servers/logo2.gif", QFile::ReadOwner);
        writeFile(folders.WorkingFolder + "/images/small/pin.gif");
        writeFile(folders.WorkingFolder + "/message.htm");
        const Bystander outside(home.path("/outside"));
        // A link inside the working folder points at a bystander; removal deletes the link and
        // leaves what it points at.
        QVERIFY(QFile::link(outside.folder, folders.WorkingFolder + "/images/linked"));
        removeWorkingFolder(folders);
        QVERIFY(!QFileInfo::exists(folders.WorkingFolder));
        QVERIFY(outside.untouched());
    }

    void clearingAMissingOrLinkedFolderDoesNothing()
    {
        TempXdgHome home;
        // A missing path and an empty path are both accepted without effect.
        clearFolder(home.path("/does/not/exist"));
        clearFolder(QString());
        PluginFolders none;
        // A default PluginFolders has empty paths.
        removeWorkingFolder(none);
        // Home still exists, so none of the empty-path calls removed a folder around it.
        QVERIFY(QFileInfo::exists(home.path()));

        const Bystander victim(home.path("/victim"));
        QVERIFY(QFile::link(victim.folder, home.path("/link")));
        // Clearing through a link leaves the target's contents unchanged.
        clearFolder(home.path("/link"));
        QVERIFY(victim.untouched());
    }

    void moduleFolderOfAnAddress()
    {
        TempXdgHome home;
        auto store = createPluginSettingsManager();
        const PluginFolders folders = create(*store);
        // An address in this test program: the program's own folder.
        QCOMPARE(folders.ModuleFolder, QCoreApplication::applicationDirPath());
        // An address in a shared library: the library's folder.
        QCOMPARE(QFileInfo(mv::moduleFolder(reinterpret_cast<const void*>(&qVersion)))
                     .canonicalFilePath(),
                 QFileInfo(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).canonicalFilePath());
        // A null address gives an empty folder.
        QCOMPARE(mv::moduleFolder(nullptr), QString());
    }
};

// A core application is needed, since applicationDirPath reads from it.
QTEST_GUILESS_MAIN(TestPluginFolders)
#include "tst_PluginFolders.moc"
