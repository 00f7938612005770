#include "settings/PluginSettings.h"
#include "tests/platform/registry/TempXdgHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTest>

using namespace mv;

namespace {

void WriteFile(const QString& path, QFile::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("left over");
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QFile::Permissions Permissions(const QString& path)
{
    return QFileInfo(path).permissions() & QFile::Permissions(0x7777);
}

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// Runs the composer's creation steps of the settings and folders.
PluginFolders Create(TAMSettingsManager& store)
{
    PluginFolders folders;
    OpenPluginStore(store);
    BuildFolderPaths(store, folders);
    CreateSettingsFolder(store, folders);
    CreateWorkingFolder(folders);
    ClearWorkingFolder(folders);
    SetModuleFolder(folders, reinterpret_cast<const void*>(&Create));
    return folders;
}

} // namespace

class TestPluginFolders : public QObject
{
    Q_OBJECT
  private slots:
    void pathsFromShellFolders()
    {
        TempXdgHome home;
        auto store = CreatePluginSettingsManager();
        PluginFolders folders;
        OpenPluginStore(*store);
        BuildFolderPaths(*store, folders);
        QCOMPARE(folders.WorkingFolder, home.Path("/.cache/Temp/Vistrel/Mailvane"));
        QCOMPARE(folders.UserDataFolder, home.Path("/.local/share/Vistrel/Mailvane"));
        QCOMPARE(folders.SettingsFolder, QString()); // built in its own step
        QCOMPARE(SettingsFolder(*store), home.Path("/.config/mailvane.org/Mailvane PlugIn"));
        QVERIFY(!QFileInfo::exists(folders.WorkingFolder)); // building creates nothing
    }

    void missingShellFolderLeavesTheRoot()
    {
        TempXdgHome home;
        auto store = CreatePluginSettingsManager();
        store->SetReadOnRequest(true);
        OpenPluginStore(*store);
        QCOMPARE(WorkingFolder(*store), QStringLiteral("/Temp/Vistrel/Mailvane"));
        QCOMPARE(UserDataFolder(*store), QStringLiteral("/Vistrel/Mailvane"));
    }

    void firstRunCreatesSettingsAndWorkingFolders()
    {
        TempXdgHome home;
        auto store = CreatePluginSettingsManager();
        const PluginFolders folders = Create(*store);
        QVERIFY(QFileInfo(folders.SettingsFolder).isDir());
        QVERIFY(QFileInfo(folders.WorkingFolder).isDir());
        QCOMPARE(Permissions(folders.WorkingFolder), kOwnerOnly);
        QVERIFY(!QFileInfo::exists(folders.UserDataFolder)); // made when the composer closes
        QCOMPARE(Entries(folders.SettingsFolder), QStringList());
    }

    void existingWorkingFolderIsMadePrivate()
    {
        TempXdgHome home;
        const QString working = home.Path("/.cache/Temp/Vistrel/Mailvane");
        QVERIFY(QDir().mkpath(working));
        QVERIFY(QFile::setPermissions(working, kOwnerOnly | QFile::ReadOther | QFile::ExeOther));
        auto store = CreatePluginSettingsManager();
        Create(*store);
        QCOMPARE(Permissions(working), kOwnerOnly);
    }

    void creationClearsFilesButKeepsSubfolders()
    {
        TempXdgHome home;
        const QString working = home.Path("/.cache/Temp/Vistrel/Mailvane");
        QVERIFY(QDir().mkpath(working + "/Template"));
        WriteFile(working + "/message.htm");
        WriteFile(working + "/photo.jpg", QFile::ReadOwner | QFile::ReadUser);
        WriteFile(working + "/.hidden");
        WriteFile(working + "/Template/main.xml");
        WriteFile(home.Path("/outside.txt"));
        QVERIFY(QFile::link(home.Path("/outside.txt"), working + "/link.txt"));
        QVERIFY(QFile::link(home.Path("/gone.txt"), working + "/broken-link"));

        auto store = CreatePluginSettingsManager();
        Create(*store);
        QCOMPARE(Entries(working), QStringList{"Template"});
        QCOMPARE(Entries(working + "/Template"), QStringList{"main.xml"});
        QVERIFY(QFileInfo::exists(home.Path("/outside.txt"))); // a link's target stays
    }

    void destruction()
    {
        TempXdgHome home;
        auto store = CreatePluginSettingsManager();
        const PluginFolders folders = Create(*store);
        CreateUserDataFolder(folders);
        QVERIFY(QFileInfo(folders.UserDataFolder).isDir());

        WriteFile(folders.WorkingFolder + "/message.htm");
        RemoveWorkingFolder(folders);
        QVERIFY(!QFileInfo::exists(folders.WorkingFolder));

        // With a subfolder the folder stays; its own files are gone all the same.
        CreateWorkingFolder(folders);
        QVERIFY(QDir().mkpath(folders.WorkingFolder + "/Servers"));
        WriteFile(folders.WorkingFolder + "/Servers/logo2.gif");
        WriteFile(folders.WorkingFolder + "/message.htm");
        RemoveWorkingFolder(folders);
        QCOMPARE(Entries(folders.WorkingFolder), QStringList{"Servers"});
        QCOMPARE(Entries(folders.WorkingFolder + "/Servers"), QStringList{"logo2.gif"});
    }

    void clearingAMissingFolderDoesNothing()
    {
        TempXdgHome home;
        ClearFolder(home.Path("/does/not/exist"));
        ClearFolder(QString());
        PluginFolders none;
        RemoveWorkingFolder(none);
        QVERIFY(QFileInfo::exists(home.Path()));
    }

    void moduleFolder()
    {
        TempXdgHome home;
        auto store = CreatePluginSettingsManager();
        const PluginFolders folders = Create(*store);
        // An address in this test program: the program's own folder.
        QCOMPARE(folders.ModuleFolder, QCoreApplication::applicationDirPath());
        // An address in a shared library: the library's folder.
        QCOMPARE(
            QFileInfo(ModuleFolder(reinterpret_cast<const void*>(&qVersion))).canonicalFilePath(),
            QFileInfo(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).canonicalFilePath());
        QCOMPARE(ModuleFolder(nullptr), QString());
    }
};

QTEST_GUILESS_MAIN(TestPluginFolders)
#include "tst_PluginFolders.moc"
