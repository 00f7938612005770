#pragma once

#include "platform/Result.h"
#include "settings/PrivateFolder.h"
#include "settings/SettingsManager.h"

#include <QString>

namespace mv {

// The plug-in's folders, all with "/" separators and no trailing "/".
struct PluginFolders
{
    QString WorkingFolder;  // per-user temporary files of one composer run (mode 0700)
    QString UserDataFolder; // history files
    QString SettingsFolder; // created, holds nothing
    QString ModuleFolder;   // the plug-in's own folder: templates and server profiles
};

// The part of the working folder that the plug-in makes below the user's cache folder.
inline constexpr char kWorkingFolderBelowCache[] = "Temp/Vistrel/Mailvane";

// Folder builders from the store's personalFolders (an entry gets a trailing "/" unless it
// has one; an empty or missing entry leaves "/" alone):
//   WorkingFolder   "Local Settings" (entry 14) + "Temp/Vistrel/Mailvane"
//   UserDataFolder  "Local AppData" (entry 15) + "Vistrel/Mailvane"
//   SettingsFolder  "AppData" (entry 0) + CompanyName + "/" + ProductName
QString workingFolder(const SettingsManager& store);
QString userDataFolder(const SettingsManager& store);
QString settingsFolder(const SettingsManager& store);
// The folder of the module (executable or shared library) that contains address.
QString moduleFolder(const void* address);
// Deletes every file directly inside folder, read-only and hidden ones included, symbolic links
// as links; subfolders stay with their contents. A folder that is itself a symbolic link is
// left alone.
void clearFolder(const QString& folder);

// The working folder, opened and checked as a PrivateFolder: the user's cache folder is taken
// as configured, while "Temp", "Vistrel" and "Mailvane" below it are never followed as links,
// must belong to the user and must not be open to others (the last with mode 0700 exactly).
// With create, the missing ones are made with mode 0700. The failure names the folder and says
// what is wrong with it; nothing has been changed then.
Result<PrivateFolder> openWorkingFolder(const PluginFolders& folders, bool create = false);

// Steps of the composer's creation, in this order (openPluginStore first; the composer loads
// its history between buildFolderPaths and createSettingsFolder):
void buildFolderPaths(const SettingsManager& store, PluginFolders& folders);     // 2
void createSettingsFolder(const SettingsManager& store, PluginFolders& folders); // 4
// 5: the working folder with its missing parents (mode 0700). A folder that is refused
// (openWorkingFolder) is reported here and left alone by the steps that follow.
Status createWorkingFolder(const PluginFolders& folders);
void clearWorkingFolder(const PluginFolders& folders);                     // 6
void setModuleFolder(PluginFolders& folders, const void* addressInPlugin); // 7
// ... and readMailSettings later in the creation.

// Steps of the composer's destruction, in this order:
void createUserDataFolder(const PluginFolders& folders); // 1: before the history is written
void removeWorkingFolder(
    const PluginFolders& folders); // 2: empty it, subfolders too, and remove it

// Apart from the working folder's refusal, folder operations fail silently: a folder that cannot
// be created, a file that cannot be deleted and a folder that cannot be removed are passed over.

} // namespace mv
