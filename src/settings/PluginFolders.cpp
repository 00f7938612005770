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
QString prefix(const SettingsManager& store, int index)
{
    QString entry = store.personalFolders().value(index);
    if (!entry.endsWith(QLatin1Char('/')))
        entry += QLatin1Char('/');
    return entry;
}

void makeFolder(const QString& folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

} // namespace

QString workingFolder(const SettingsManager& store)
{
    return prefix(store, 14) + QStringLiteral("Temp/Vistrel/Mailvane");
}

QString userDataFolder(const SettingsManager& store)
{
    return prefix(store, 15) + QStringLiteral("Vistrel/Mailvane");
}

QString settingsFolder(const SettingsManager& store)
{
    return prefix(store, 0) + store.companyName() + QLatin1Char('/') + store.productName();
}

QString moduleFolder(const void* address)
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

void clearFolder(const QString& folder)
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

void openPluginStore(SettingsManager& store)
{
    store.openStore();
}

void buildFolderPaths(const SettingsManager& store, PluginFolders& folders)
{
    folders.WorkingFolder = workingFolder(store);
    folders.UserDataFolder = userDataFolder(store);
}

void createSettingsFolder(const SettingsManager& store, PluginFolders& folders)
{
    folders.SettingsFolder = settingsFolder(store);
    makeFolder(folders.SettingsFolder);
}

void createWorkingFolder(const PluginFolders& folders)
{
    makeFolder(folders.WorkingFolder);
    if (QFileInfo(folders.WorkingFolder).isDir())
        ::chmod(QFile::encodeName(folders.WorkingFolder).constData(), kWorkingFolderMode);
}

void clearWorkingFolder(const PluginFolders& folders)
{
    clearFolder(folders.WorkingFolder);
}

void setModuleFolder(PluginFolders& folders, const void* addressInPlugin)
{
    folders.ModuleFolder = moduleFolder(addressInPlugin);
}

void createUserDataFolder(const PluginFolders& folders)
{
    makeFolder(folders.UserDataFolder);
}

void removeWorkingFolder(const PluginFolders& folders)
{
    clearFolder(folders.WorkingFolder);
    if (!folders.WorkingFolder.isEmpty())
        QDir().rmdir(folders.WorkingFolder); // fails, as meant, while subfolders remain
}

} // namespace mv
