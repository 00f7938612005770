#include "settings/PluginSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

namespace mv {

namespace {

// The working folder holds the user's photos while the composer is open.
constexpr mode_t kWorkingFolderMode = 0700;

// A shell-folder entry as the start of a path: with one trailing "/" (a missing entry gives "/").
QString Prefix(const TAMSettingsManager& store, int index)
{
    QString entry = store.PersonalFolders().value(index);
    if (!entry.endsWith(QLatin1Char('/')))
        entry += QLatin1Char('/');
    return entry;
}

void MakeFolder(const QString& folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

} // namespace

QString WorkingFolder(const TAMSettingsManager& store)
{
    return Prefix(store, 14) + QStringLiteral("Temp/Vistrel/Mailvane");
}

QString UserDataFolder(const TAMSettingsManager& store)
{
    return Prefix(store, 15) + QStringLiteral("Vistrel/Mailvane");
}

QString SettingsFolder(const TAMSettingsManager& store)
{
    return Prefix(store, 0) + store.CompanyName() + QLatin1Char('/') + store.ProductName();
}

QString ModuleFolder(const void* address)
{
    Dl_info info{};
    link_map* module = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) || !module)
        return QString();
    // The main program's entry has no name of its own; dladdr would answer with argv[0].
    const QString file = module->l_name[0] == '\0'
                             ? QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))
                             : QFile::decodeName(module->l_name);
    return QFileInfo(file).absolutePath();
}

void ClearFolder(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            continue; // subfolders stay with their contents
        // Unlinking needs no write right on the file itself, so read-only files go as well;
        // a symbolic link goes as a link, its target stays.
        QFile::remove(entry.absoluteFilePath());
    }
}

void OpenPluginStore(TAMSettingsManager& store)
{
    store.OpenStore();
}

void BuildFolderPaths(const TAMSettingsManager& store, PluginFolders& folders)
{
    folders.WorkingFolder = WorkingFolder(store);
    folders.UserDataFolder = UserDataFolder(store);
}

void CreateSettingsFolder(const TAMSettingsManager& store, PluginFolders& folders)
{
    folders.SettingsFolder = SettingsFolder(store);
    MakeFolder(folders.SettingsFolder);
}

void CreateWorkingFolder(const PluginFolders& folders)
{
    MakeFolder(folders.WorkingFolder);
    if (QFileInfo(folders.WorkingFolder).isDir())
        ::chmod(QFile::encodeName(folders.WorkingFolder).constData(), kWorkingFolderMode);
}

void ClearWorkingFolder(const PluginFolders& folders)
{
    ClearFolder(folders.WorkingFolder);
}

void SetModuleFolder(PluginFolders& folders, const void* addressInPlugin)
{
    folders.ModuleFolder = ModuleFolder(addressInPlugin);
}

void CreateUserDataFolder(const PluginFolders& folders)
{
    MakeFolder(folders.UserDataFolder);
}

void RemoveWorkingFolder(const PluginFolders& folders)
{
    ClearFolder(folders.WorkingFolder);
    if (!folders.WorkingFolder.isEmpty())
        QDir().rmdir(folders.WorkingFolder); // fails, as meant, while subfolders remain
}

} // namespace mv
