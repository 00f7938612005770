#include "settings/PluginFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace mv {

namespace {

// A shell-folder entry as the start of a path: with one trailing "/" (a missing entry gives "/").
QString prefix(const SettingsManager& store, int index)
{
    QString entry = store.personalFolders().value(index);
    if (!entry.endsWith(QLatin1Char('/')))
        entry += QLatin1Char('/');
    return entry;
}

// Every folder the plug-in makes is the user's alone.
void makeFolder(const QString& folder)
{
    if (!folder.isEmpty())
        makePrivateFolders(folder);
}

// The working folder as the user's cache folder and the part below it that the plug-in makes.
std::pair<QString, QString> splitWorkingFolder(const QString& folder)
{
    const QString below = QLatin1String(kWorkingFolderBelowCache);
    const qsizetype cut = folder.size() - below.size();
    if (folder.endsWith(below) && cut > 0 && folder.at(cut - 1) == QLatin1Char('/'))
        return {cut == 1 ? QStringLiteral("/") : folder.left(cut - 1), below};
    // Any other folder: its parent is taken as given, only the folder itself is checked.
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), folder};
    return {slash == 0 ? QStringLiteral("/") : folder.left(slash), folder.mid(slash + 1)};
}

} // namespace

QString workingFolder(const SettingsManager& store)
{
    return prefix(store, 14) + QLatin1String(kWorkingFolderBelowCache);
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
    if (folder.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    removeFilesIn(fd);
    ::close(fd);
}

Result<PrivateFolder> openWorkingFolder(const PluginFolders& folders, bool create)
{
    if (folders.WorkingFolder.isEmpty())
        return Failure{QCoreApplication::translate("mv::PluginFolders",
                                                   "The working folder is not known yet."),
                       QString()};
    const auto [base, below] = splitWorkingFolder(folders.WorkingFolder);
    return PrivateFolder::open(base, below, create);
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

Status createWorkingFolder(const PluginFolders& folders)
{
    const Result<PrivateFolder> folder = openWorkingFolder(folders, true);
    if (!folder)
        return folder.failure();
    return {};
}

void clearWorkingFolder(const PluginFolders& folders)
{
    if (const Result<PrivateFolder> folder = openWorkingFolder(folders))
        folder->removeFiles();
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
    const Result<PrivateFolder> folder = openWorkingFolder(folders);
    if (!folder)
        return;
    // The subfolders hold only what a run unpacked (server profiles, a template's pictures),
    // which the next run unpacks again: nothing of a closed composer is left behind.
    folder->removeContents();
    folder->removeIfEmpty();
}

} // namespace mv
