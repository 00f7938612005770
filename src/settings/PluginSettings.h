#pragma once

#include "settings/MailSettings.h"
#include "settings/PluginFolders.h"
#include "settings/SettingsManager.h"

#include <QString>

#include <memory>
#include <optional>

namespace mv {

// The plug-in's settings store (its folders are in PluginFolders.h).
//
// The store lives under "\Software\mailvane.org\Mailvane PlugIn\1.0" of the user's hive; its
// branch "General" holds the fifteen parameters below, addressed as "General.<name>".
// Opening it on a first run writes only the four defaults (Asis = 1, SecureConnectionType = 0,
// UseSpecSMTP = 0, UseUsernameWithoutServer = 0). The branch "Delivery" holds the settings of
// the connection to the server that are not part of the account (time limits, a private CA);
// none has a default, and opening the store neither reads nor creates its key, so a first run
// leaves the store exactly as before: its values are read when asked for and its key is made
// on the first write. The branch "Window" holds the composer's last geometry the same way.
//
// Errors: the store's errors (std::runtime_error subclasses, see SettingsManager.h) and
// CryptError (Crypto.h) reach the caller uncaught.

inline constexpr char kCompanyName[] = "mailvane.org";
inline constexpr char kProductName[] = "Mailvane PlugIn";
inline constexpr char kProductVersion[] = "1.0";

// Parameter paths.
namespace param {
inline constexpr char kResizeWidth[] = "General.ResizeWidth";     // integer, fallback 640
inline constexpr char kResizeHeight[] = "General.ResizeHeight";   // integer, fallback 480
inline constexpr char kResizeQuality[] = "General.ResizeQuality"; // integer, fallback 7
inline constexpr char kAsis[] = "General.Asis";                   // boolean, default true
inline constexpr char kUserName[] = "General.UserName";
inline constexpr char kPassword[] = "General.Password"; // cipher text
inline constexpr char kSMTPServer[] = "General.SMTPServer";
inline constexpr char kSMTPPort[] = "General.SMTPPort"; // integer, fallback 25
inline constexpr char kSecureConnectionType[] = "General.SecureConnectionType"; // default 0
inline constexpr char kSMTPUserName[] = "General.SMTPUserName";
inline constexpr char kSMTPPassword[] = "General.SMTPPassword"; // cipher text
inline constexpr char kUseSpecSMTP[] = "General.UseSpecSMTP";   // boolean, default false
inline constexpr char kFromName[] = "General.FromName";
inline constexpr char kUseUsernameWithoutServer[] = "General.UseUsernameWithoutServer";
// boolean, fallback false: scaled copies keep where the photos were taken
inline constexpr char kKeepLocation[] = "General.KeepLocation";
inline constexpr char kConnectTimeout[] = "Delivery.ConnectTimeout"; // integer seconds
inline constexpr char kReplyTimeout[] = "Delivery.ReplyTimeout";     // integer seconds
inline constexpr char kExtraCAFile[] = "Delivery.ExtraCAFile"; // PEM file of further trusted CAs
// string: the composer's size, position and maximised state (QWidget::saveGeometry in base64)
inline constexpr char kWindowGeometry[] = "Window.Geometry";
} // namespace param

// Used when a time limit is not stored, or is not a positive number: no server may keep the
// user waiting for ever.
inline constexpr int kDefaultConnectTimeoutSeconds = 30;
inline constexpr int kDefaultReplyTimeoutSeconds = 60;

// The whole numbers an integer parameter accepts where not every number makes sense: a port the
// network cannot use, a secure type that delivery does not know or a time limit that never waits
// would only fail later, and further from the cause.
struct IntegerRange
{
    qint32 lowest;
    qint32 highest;
    const char* accepted; // what to enter, for messages: "a port number from 1 to 65535"
};
// The range of an integer parameter (path as the store resolves it), or nothing where any number
// will do.
std::optional<IntegerRange> integerRange(const QString& path);

// True for the two parameters that hold cipher text ("General.Password", "General.SMTPPassword").
bool isPasswordParameter(const QString& path);

// A SettingsManager set up as the composer's AMSettingsManager (object name
// "AMSettingsManager"): company, product, version, ReadOnRequest false, Active recorded, the
// "General" branch with its fifteen children, the "Delivery" branch with its four and the
// "Window" branch with its one. The store is not opened yet (openPluginStore).
std::unique_ptr<SettingsManager> createPluginSettingsManager();

// The pass phrase of the stored passwords. It is the value "PassPhrase" (REG_SZ) of the key
// "\Software\mailvane.org\Mailvane PlugIn\Security" in the machine-wide hive, read-only;
// when that is missing or empty, kDefaultPassPhrase. Changing it makes the passwords stored so
// far unreadable (they must be entered again).
inline constexpr char kDefaultPassPhrase[] = "3B7E92D0-5A1C-4E68-9F27-C40D8B16E5A3";
inline constexpr char kPassPhraseKey[] = "\\Software\\mailvane.org\\Mailvane PlugIn\\Security";
inline constexpr char kPassPhraseValue[] = "PassPhrase";
QString passPhrase();

// The first step of the composer's creation: reads the shell folders and loads the tree.
void openPluginStore(SettingsManager& store);

// Fills settings from the store in a fixed order, each field with its fallback (empty strings,
// port 25, secure type 0, flags false); non-empty passwords are decrypted. Only the store is read:
// a password kept in the desktop's keyring is not (readStoredPasswords reads both).
void readMailSettings(SettingsManager& store, MailSettings& settings);
// The inverse: writes every field with writeParameter (unchanged values are skipped), the two
// passwords encrypted into the store (the form older versions wrote and the one without keyring).
void writeMailSettings(SettingsManager& store, const MailSettings& settings);
// The passwords alone, read where they live (openSecretStore: the desktop's keyring when one
// answers, a password still in the store's cipher-text form first) into settings for the moment
// they are needed (a logon, the settings dialog); forgetPasswords wipes them from settings again.
// The composer keeps its record without them, so a plain password does not sit in memory for the
// whole run. A keyring's failure is thrown as SecretStoreError.
void readStoredPasswords(SettingsManager& store, MailSettings& settings);
void forgetPasswords(MailSettings& settings);
// Writes one password parameter where openSecretStore says: into the keyring (and out of the
// store), else as cipher text under passPhrase(). An empty password removes it. A keyring's failure
// is thrown as SecretStoreError.
void writePassword(SettingsManager& store, const QString& path, const QString& plainText);

// The password parameter a logon with these settings uses: "General.SMTPPassword" with
// UseSpecSMTP, else "General.Password".
QString logonPasswordParameter(const MailSettings& settings);
// After a logon made with settings and usedPassword succeeded (a delivery, a connection test):
// a password still kept in the store's cipher-text form moves into the keyring, when one answers,
// and leaves the store. Nothing is thrown: a password that cannot move now stays where it is and
// is moved at a later logon.
void keepLogonPasswordInKeyring(SettingsManager& store, const MailSettings& settings,
                                const QString& usedPassword);

} // namespace mv
