#pragma once

#include "platform/Result.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace mv {

class SettingsManager;

// Where the account's secrets live (passwords and sign-in refresh tokens). Each secret is named
// by a settings path ("General.Password", "OAuth2.Outlook.RefreshToken"). When the desktop's
// keyring (the Secret Service) answers, secrets are kept there and nothing of them is in the
// settings store; without one (a server, a container) they are kept in the store's cipher-text
// form, which is also what older versions wrote.
//
// Threads: any thread may use it. The keyring's requests run on the application's thread, which
// must be in an event loop (a modal window's, say) while another thread waits for them; a request
// that gets no answer within the time limit counts as no keyring. Without a QCoreApplication
// there is no keyring.
//
// Errors: every call returns its failure with the message the user is shown; none throws.
class SecretStore
{
  public:
    virtual ~SecretStore() = default;

    // The secret, or an empty string when none is stored under that name.
    virtual Result<QString> read(const QString& name) = 0;
    // Stores the secret under that name, replacing what was there.
    virtual Status write(const QString& name, const QString& secret) = 0;
    // Forgets the secret; removing one that is not there succeeds.
    virtual Status remove(const QString& name) = 0;
    // True when secrets go to the desktop's keyring, false for the store's cipher-text form.
    virtual bool usesKeyring() const = 0;
};

// A keyring's failure where the caller's design throws (readStoredPasswords, writePassword in
// PluginSettings.h); what() is the message the user is shown.
class SecretStoreError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The keyring when a Secret Service answers now, else the cipher-text form in store. The store
// must outlive the returned object.
std::unique_ptr<SecretStore> openSecretStore(SettingsManager& store);

// The store's cipher-text form alone, whether or not a keyring answers.
std::unique_ptr<SecretStore> openStoredSecrets(SettingsManager& store);

// After a successful logon made with usedSecret: when that is the secret kept in the store's
// cipher-text form and a keyring answers, it moves into the keyring and leaves the store. Else
// nothing changes.
Status moveStoredSecretToKeyring(SettingsManager& store, const QString& name,
                                 const QString& usedSecret);

// The keyring's service name of the store's secrets: "<company>/<product>" ("mailvane.org/Mailvane
// PlugIn"); each entry's key is the secret's name.
QString keyringServiceName(const SettingsManager& store);

// How long a keyring may take to answer whether it is there before it counts as none (later
// requests, which may wait for the user to unlock it, may take a minute); once a keyring did not
// answer, it counts as none for the rest of the process.
inline constexpr int kDefaultKeyringAnswerMs = 5000;
void setKeyringAnswerTimeout(int milliseconds);

} // namespace mv
