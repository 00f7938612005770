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

void writeFile(const QString& path, QFile::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("left over");
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QFile::Permissions permissions(const QString& path)
{
    return QFileInfo(path).permissions() & QFile::Permissions(0x7777);
}

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// Runs the composer's creation steps of the settings and folders.
PluginFolders create(SettingsManager& store)
{
    PluginFolders folders;
    openPluginStore(store);
    buildFolderPaths(store, folders);
    createSettingsFolder(store, folders);
    createWorkingFolder(folders);
    clearWorkingFolder(folders);
    setModuleFolder(folders, reinterpret_cast<const void*>(&create));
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
        store->setReadOnRequest(true);
        openPluginStore(*store);
        QCOMPARE(workingFolder(*store), QStringLiteral("/Temp/Vistrel/Mailvane"));
        QCOMPARE(userDataFolder(*store), QStringLiteral("/Vistrel/Mailvane"));
    }

    void firstRunCreatesSettingsAndWorkingFolders()
    {
        TempXdgHome home;
        auto store = createPluginSettingsManager();
        const PluginFolders folders = create(*store);
        QVERIFY(QFileInfo(folders.SettingsFolder).isDir());
        QVERIFY(QFileInfo(folders.WorkingFolder).isDir());
        QCOMPARE(permissions(folders.WorkingFolder), kOwnerOnly);
        QVERIFY(!QFileInfo::exists(folders.UserDataFolder)); // made when the composer closes
        QCOMPARE(entries(folders.SettingsFolder), QStringList());
    }

    void existingWorkingFolderIsMadePrivate()
    {
        TempXdgHome home;
        const QString working = home.path("/.cache/Temp/Vistrel/Mailvane");
        QVERIFY(QDir().mkpath(working));
        QVERIFY(QFile::setPermissions(working, kOwnerOnly | QFile::ReadOther | QFile::ExeOther));
        auto store = createPluginSettingsManager();
        create(*store);
        QCOMPARE(permissions(working), kOwnerOnly);
    }

    void creationClearsFilesButKeepsSubfolders()
    {
        TempXdgHome home;
        const QString working = home.path("/.cache/Temp/Vistrel/Mailvane");
        QVERIFY(QDir().mkpath(working + "/Template"));
        writeFile(working + "/message.htm");
        writeFile(working + "/photo.jpg", QFile::ReadOwner | QFile::ReadUser);
        writeFile(working + "/.hidden");
        writeFile(working + "/Template/main.xml");
        writeFile(home.path("/outside.txt"));
        QVERIFY(QFile::link(home.path("/outside.txt"), working + "/link.txt"));
        QVERIFY(QFile::link(home.path("/gone.txt"), working + "/broken-link"));

        auto store = createPluginSettingsManager();
        create(*store);
        QCOMPARE(entries(working), QStringList{"Template"});
        QCOMPARE(entries(working + "/Template"), QStringList{"main.xml"});
        QVERIFY(QFileInfo::exists(home.path("/outside.txt"))); // a link's target stays
    }

    void destruction()
    {
        TempXdgHome home;
        auto store = createPluginSettingsManager();
        const PluginFolders folders = create(*store);
        createUserDataFolder(folders);
        QVERIFY(QFileInfo(folders.UserDataFolder).isDir());

        writeFile(folders.WorkingFolder + "/message.htm");
        removeWorkingFolder(folders);
        QVERIFY(!QFileInfo::exists(folders.WorkingFolder));

        // With a subfolder the folder stays; its own files are gone all the same.
        createWorkingFolder(folders);
        QVERIFY(QDir().mkpath(folders.WorkingFolder + "/Servers"));
        writeFile(folders.WorkingFolder + "/Servers/logo2.gif");
        writeFile(folders.WorkingFolder + "/message.htm");
        removeWorkingFolder(folders);
        QCOMPARE(entries(folders.WorkingFolder), QStringList{"Servers"});
        QCOMPARE(entries(folders.WorkingFolder + "/Servers"), QStringList{"logo2.gif"});
    }

    void clearingAMissingFolderDoesNothing()
    {
        TempXdgHome home;
        clearFolder(home.path("/does/not/exist"));
        clearFolder(QString());
        PluginFolders none;
        removeWorkingFolder(none);
        QVERIFY(QFileInfo::exists(home.path()));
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
        QCOMPARE(mv::moduleFolder(nullptr), QString());
    }
};

QTEST_GUILESS_MAIN(TestPluginFolders)
#include "tst_PluginFolders.moc"
