#pragma once

#include "settings/MailSettings.h"
#include "settings/TAMSettingsManager.h"

#include <QString>

#include <memory>

namespace mv {

// The plug-in's settings store and folders.
//
// The store lives under "\Software\mailvane.org\Mailvane PlugIn\1.0" of the user's hive; its
// branch "General" holds the fourteen parameters below, addressed as "General.<name>".
// Opening it on a first run writes only the four defaults (Asis = 1, SecureConnectionType = 0,
// UseSpecSMTP = 0, UseUsernameWithoutServer = 0). The branch "Delivery" holds the settings of
// the connection to the server that are not part of the account (time limits, a private CA);
// none has a default, and opening the store neither reads nor creates its key, so a first run
// leaves the store exactly as before: its values are read when asked for and its key is made
// on the first write.
//
// Errors: the store's errors (std::runtime_error subclasses, see TAMSettingsManager.h) and
// CryptError (Crypto.h) reach the caller uncaught. Folder operations never throw: a folder
// that cannot be created, a file that cannot be deleted and a folder that cannot be removed are
// passed over silently.

inline constexpr char kCompanyName[] = "mailvane.org";
inline constexpr char kProductName[] = "Mailvane PlugIn";
inline constexpr char kProductVersion[] = "1.0";

// Parameter paths.
namespace param {
inline constexpr char ResizeWidth[] = "General.ResizeWidth";     // integer, fallback 640
inline constexpr char ResizeHeight[] = "General.ResizeHeight";   // integer, fallback 480
inline constexpr char ResizeQuality[] = "General.ResizeQuality"; // integer, fallback 7
inline constexpr char Asis[] = "General.Asis";                   // boolean, default true
inline constexpr char UserName[] = "General.UserName";
inline constexpr char Password[] = "General.Password"; // cipher text
inline constexpr char SMTPServer[] = "General.SMTPServer";
inline constexpr char SMTPPort[] = "General.SMTPPort"; // integer, fallback 25
inline constexpr char SecureConnectionType[] = "General.SecureConnectionType"; // default 0
inline constexpr char SMTPUserName[] = "General.SMTPUserName";
inline constexpr char SMTPPassword[] = "General.SMTPPassword"; // cipher text
inline constexpr char UseSpecSMTP[] = "General.UseSpecSMTP";   // boolean, default false
inline constexpr char FromName[] = "General.FromName";
inline constexpr char UseUsernameWithoutServer[] = "General.UseUsernameWithoutServer";
inline constexpr char ConnectTimeout[] = "Delivery.ConnectTimeout"; // integer seconds
inline constexpr char ReplyTimeout[] = "Delivery.ReplyTimeout";     // integer seconds
inline constexpr char ExtraCAFile[] = "Delivery.ExtraCAFile"; // PEM file of further trusted CAs
} // namespace param

// Used when a time limit is not stored, or is not a positive number: no server may keep the
// user waiting for ever.
inline constexpr int kDefaultConnectTimeoutSeconds = 30;
inline constexpr int kDefaultReplyTimeoutSeconds = 60;

// True for the two parameters that hold cipher text ("General.Password", "General.SMTPPassword").
bool isPasswordParameter(const QString& path);

// A TAMSettingsManager set up as the composer's AMSettingsManager (object name
// "AMSettingsManager"): company, product, version, ReadOnRequest false, Active recorded, the
// "General" branch with its fourteen children and the "Delivery" branch with its four. The
// store is not opened yet (OpenPluginStore).
std::unique_ptr<TAMSettingsManager> createPluginSettingsManager();

// The pass phrase of the stored passwords. It is the value "PassPhrase" (REG_SZ) of the key
// "\Software\mailvane.org\Mailvane PlugIn\Security" in the machine-wide hive, read-only;
// when that is missing or empty, kDefaultPassPhrase. Changing it makes the passwords stored so
// far unreadable (they must be entered again).
inline constexpr char kDefaultPassPhrase[] = "3B7E92D0-5A1C-4E68-9F27-C40D8B16E5A3";
inline constexpr char kPassPhraseKey[] = "\\Software\\mailvane.org\\Mailvane PlugIn\\Security";
inline constexpr char kPassPhraseValue[] = "PassPhrase";
QString passPhrase();

// Fills settings from the store in a fixed order, each field with its fallback (empty strings,
// port 25, secure type 0, flags false); non-empty passwords are decrypted.
void readMailSettings(TAMSettingsManager& store, MailSettings& settings);
// The inverse: writes every field with writeParameter (unchanged values are skipped), the two
// passwords encrypted.
void writeMailSettings(TAMSettingsManager& store, const MailSettings& settings);
// Writes one password parameter as cipher text under passPhrase().
void writePassword(TAMSettingsManager& store, const QString& path, const QString& plainText);

// The folders, all with "/" separators and no trailing "/".
struct PluginFolders
{
    QString WorkingFolder;  // per-user temporary files of one composer run (mode 0700)
    QString UserDataFolder; // history files
    QString SettingsFolder; // created, holds nothing
    QString ModuleFolder;   // the plug-in's own folder: templates and server profiles
};

// Folder builders from the store's personalFolders (an entry gets a trailing "/" unless it
// has one; an empty or missing entry leaves "/" alone):
//   WorkingFolder   "Local Settings" (entry 14) + "Temp/Vistrel/Mailvane"
//   UserDataFolder  "Local AppData" (entry 15) + "Vistrel/Mailvane"
//   SettingsFolder  "AppData" (entry 0) + CompanyName + "/" + ProductName
QString workingFolder(const TAMSettingsManager& store);
QString userDataFolder(const TAMSettingsManager& store);
QString settingsFolder(const TAMSettingsManager& store);
// The folder of the module (executable or shared library) that contains address.
QString moduleFolder(const void* address);
// Deletes every file directly inside folder, read-only and hidden ones included, symbolic links
// as links; subfolders stay with their contents.
void clearFolder(const QString& folder);

// Steps of the composer's creation, in this order (the composer loads its history between
// BuildFolderPaths and CreateSettingsFolder):
void openPluginStore(TAMSettingsManager& store);                                    // 1
void buildFolderPaths(const TAMSettingsManager& store, PluginFolders& folders);     // 2
void createSettingsFolder(const TAMSettingsManager& store, PluginFolders& folders); // 4
void createWorkingFolder(const PluginFolders& folders); // 5: with parents, itself mode 0700
void clearWorkingFolder(const PluginFolders& folders);  // 6
void setModuleFolder(PluginFolders& folders, const void* addressInPlugin); // 7
// ... and ReadMailSettings later in the creation.

// Steps of the composer's destruction, in this order:
void createUserDataFolder(const PluginFolders& folders); // 1: before the history is written
void removeWorkingFolder(const PluginFolders& folders);  // 2: clear, then remove if empty

} // namespace mv
