#include "settings/SecretStore.h"

#include "platform/WipeSecret.h"
#include "platform/registry/Registry.h"
#include "settings/Crypto.h"
#include "settings/PluginSettings.h"
#include "settings/SettingsManager.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>

namespace mv {

namespace {

// Set once a keyring job was left without an answer: QtKeychain runs its jobs one after the
// other, so every later job would queue behind the silent one and wait as long again.
std::atomic<bool> g_keyringSilent{false};

int g_answerTimeoutMs = kDefaultKeyringAnswerMs;
// A keyring that answered may still ask the user first (to unlock it, to allow the program), so
// a request after that answer may take as long as someone needs to type a password.
constexpr int kRequestTimeoutMs = 60000;
// What a job handed to the application's thread may take beyond its own limit to come back.
constexpr int kHandoverMarginMs = 1000;

const char kKeyringSilent[] =
    QT_TRANSLATE_NOOP("mv::SecretStore", "The desktop's keyring did not answer.");

// The name a keyring entry and the store both use: "General. Password" is "General.Password".
QString normalizedName(const QString& name)
{
    return SettingsManager::pathElements(name).join(QLatin1Char('.'));
}

QString baseKeyOf(const SettingsManager& store)
{
    if (!store.baseKey().isEmpty())
        return store.baseKey();
    return QStringLiteral("\\Software\\%1\\%2\\%3")
        .arg(store.companyName(), store.productName(), store.version());
}

// What the keyring answered to one job, as QtKeychain gives it; keyringFailure() makes the
// Failure that leaves this file.
struct KeyringAnswer
{
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString text; // what a read job found
};

// Runs one keyring job to its end in a local event loop. Nothing when the keyring did not answer
// in time; the job is then left to delete itself, should an answer still come.
std::optional<KeyringAnswer> runJob(QKeychain::Job* job, int limitMs)
{
    job->setAutoDelete(false);
    std::optional<KeyringAnswer> outcome;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop,
                     [&outcome, &loop](QKeychain::Job* done) {
                         KeyringAnswer result;
                         result.error = done->error();
                         result.errorText = done->errorString();
                         if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                             result.text = read->textData();
                         outcome = std::move(result);
                         loop.quit();
                     });
    // A timer of this call, not QTimer::singleShot(): that one outlives the call until it fires,
    // holding code of this module, and a host that unloads the module first crashes at its exit.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    job->start();
    if (!outcome)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!outcome) {
        g_keyringSilent = true;
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        return std::nullopt;
    }
    job->deleteLater();
    return outcome;
}

// Runs the job that makeJob creates on the application's thread, where QtKeychain's jobs and the
// desktop's answers are handled, and waits for its outcome. Called on another thread (a delivery
// renewing its sign-in), it hands the job over and waits no longer than the job itself may: a
// main thread that is busy counts as a keyring that does not answer, never as a reason to hang.
std::optional<KeyringAnswer> runOnApplicationThread(std::function<QKeychain::Job*()> makeJob,
                                                    int limitMs = kRequestTimeoutMs)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return std::nullopt;
    if (QThread::currentThread() == application->thread())
        return runJob(makeJob(), limitMs);
    struct Handover
    {
        QSemaphore done;
        std::optional<KeyringAnswer> outcome;
    };
    auto handover = std::make_shared<Handover>();
    QMetaObject::invokeMethod(
        application,
        [handover, makeJob = std::move(makeJob), limitMs] {
            handover->outcome = runJob(makeJob(), limitMs);
            handover->done.release();
        },
        Qt::QueuedConnection);
    if (!handover->done.tryAcquire(1, limitMs + kHandoverMarginMs)) {
        g_keyringSilent = true;
        return std::nullopt;
    }
    return std::move(handover->outcome);
}

Failure keyringFailure(const KeyringAnswer& outcome)
{
    //: %1 is the keyring's own reason.
    return {QCoreApplication::translate("mv::SecretStore",
                                        "The desktop's keyring refused the request: %1")
                .arg(outcome.errorText),
            outcome.errorText};
}

Failure silentFailure()
{
    return {QCoreApplication::translate("mv::SecretStore", kKeyringSilent),
            QStringLiteral("no answer in time")};
}

// The store's cipher-text form. Names the parameter tree knows ("General.Password") are its
// parameters; any other name ("OAuth2.Outlook.RefreshToken") is a string value at the place the
// tree would give it: the key "<base key>\OAuth2\Outlook", value "RefreshToken".
class StoredSecretStore final : public SecretStore
{
  public:
    explicit StoredSecretStore(SettingsManager& store) : m_store(store) {}

    Result<QString> read(const QString& name) override
    {
        try {
            const QString cipher = readCipher(name);
            if (cipher.isEmpty())
                return QString();
            return decryptString(cipher, passPhrase());
        } catch (const std::exception& error) {
            return storeFailure(error);
        }
    }

    Status write(const QString& name, const QString& secret) override
    {
        try {
            writeCipher(name, secret.isEmpty() ? QString() : encryptString(secret, passPhrase()));
            return {};
        } catch (const std::exception& error) {
            return storeFailure(error);
        }
    }

    Status remove(const QString& name) override
    {
        try {
            if (!readCipher(name).isEmpty())
                writeCipher(name, QString());
            return {};
        } catch (const std::exception& error) {
            return storeFailure(error);
        }
    }

    bool usesKeyring() const override { return false; }

  private:
    static Failure storeFailure(const std::exception& error)
    {
        const QString text = QString::fromUtf8(error.what());
        return {text, text};
    }

    // Where a name outside the tree lives.
    struct Place
    {
        QString key;
        QString value;
    };
    Place placeOf(const QString& name) const
    {
        QStringList elements = SettingsManager::pathElements(name);
        if (elements.isEmpty()) // the store's own answer to a path that names nothing
            throw std::runtime_error(
                QCoreApplication::translate("mv::SettingsManager", "List index out of bounds (%1)")
                    .arg(-1)
                    .toStdString());
        Place place;
        place.value = elements.takeLast();
        place.key = baseKeyOf(m_store);
        for (const QString& element : elements)
            place.key += QLatin1Char('\\') + element;
        return place;
    }

    QString readCipher(const QString& name)
    {
        if (m_store.hasParameter(name))
            return m_store.readParameter(name, QString()).toString();
        const Place place = placeOf(name);
        Registry user(RegistryRoot::CurrentUser, RegistryAccess::Read);
        if (!user.openKey(place.key, false) || !user.valueExists(place.value))
            return QString();
        return user.readString(place.value);
    }

    void writeCipher(const QString& name, const QString& cipher)
    {
        if (m_store.hasParameter(name)) {
            m_store.writeParameter(name, cipher);
            return;
        }
        const Place place = placeOf(name);
        Registry user(RegistryRoot::CurrentUser, RegistryAccess::AllAccess);
        if (cipher.isEmpty() && !user.openKey(place.key, false))
            return; // nothing to clear, and no key made for it
        if (!user.openKey(place.key, true))
            throw std::runtime_error(
                QCoreApplication::translate("mv::SettingsManager", "Failed to set data for '%1'")
                    .arg(place.value)
                    .toStdString());
        user.writeString(place.value, cipher);
    }

    SettingsManager& m_store;
};

// The Secret Service through QtKeychain. Entries are named by the secret's settings path under
// the service "<company>/<product>". A secret still in the store's cipher-text form (written by
// an older version, or by mailvane-config where no keyring answered) is newer than the keyring's
// entry, so it is read first; writing or removing a secret clears that form.
class KeyringSecretStore final : public SecretStore
{
  public:
    KeyringSecretStore(SettingsManager& store, QString service)
        : m_stored(store), m_service(std::move(service))
    {
    }

    Result<QString> read(const QString& name) override
    {
        Result<QString> stored = m_stored.read(name);
        if (!stored || !stored->isEmpty())
            return stored;
        return readKeyring(m_service, normalizedName(name));
    }

    Status write(const QString& name, const QString& secret) override
    {
        if (secret.isEmpty())
            return remove(name);
        if (g_keyringSilent)
            return silentFailure();
        const std::optional<KeyringAnswer> outcome =
            runOnApplicationThread([service = m_service, key = normalizedName(name), secret] {
                auto* job = new QKeychain::WritePasswordJob(service);
                job->setKey(key);
                job->setTextData(secret);
                return job;
            });
        if (!outcome)
            return silentFailure();
        if (outcome->error != QKeychain::NoError)
            return keyringFailure(*outcome);
        return m_stored.remove(name);
    }

    Status remove(const QString& name) override
    {
        if (g_keyringSilent)
            return silentFailure();
        const std::optional<KeyringAnswer> outcome =
            runOnApplicationThread([service = m_service, key = normalizedName(name)] {
                auto* job = new QKeychain::DeletePasswordJob(service);
                job->setKey(key);
                return job;
            });
        if (!outcome)
            return silentFailure();
        if (outcome->error != QKeychain::NoError && outcome->error != QKeychain::EntryNotFound)
            return keyringFailure(*outcome);
        return m_stored.remove(name);
    }

    bool usesKeyring() const override { return true; }

    static Result<QString> readKeyring(const QString& service, const QString& key)
    {
        if (g_keyringSilent)
            return silentFailure();
        std::optional<KeyringAnswer> outcome = runOnApplicationThread([service, key] {
            auto* job = new QKeychain::ReadPasswordJob(service);
            job->setKey(key);
            return job;
        });
        if (!outcome)
            return silentFailure();
        if (outcome->error == QKeychain::EntryNotFound)
            return QString();
        if (outcome->error != QKeychain::NoError)
            return keyringFailure(*outcome);
        return std::move(outcome->text);
    }

  private:
    StoredSecretStore m_stored;
    QString m_service;
};

// Whether a Secret Service answers now: a read of an entry that is never written comes back
// "not found" from a working keyring, and with an error (or not at all) without one.
bool keyringAnswers(const QString& service)
{
    if (g_keyringSilent)
        return false;
    const std::optional<KeyringAnswer> outcome = runOnApplicationThread(
        [service] {
            auto* job = new QKeychain::ReadPasswordJob(service);
            job->setKey(QStringLiteral("Mailvane.KeyringProbe"));
            return job;
        },
        g_answerTimeoutMs);
    return outcome &&
           (outcome->error == QKeychain::EntryNotFound || outcome->error == QKeychain::NoError);
}

} // namespace

QString keyringServiceName(const SettingsManager& store)
{
    return store.companyName() + QLatin1Char('/') + store.productName();
}

void setKeyringAnswerTimeout(int milliseconds)
{
    g_answerTimeoutMs = milliseconds;
}

std::unique_ptr<SecretStore> openStoredSecrets(SettingsManager& store)
{
    return std::make_unique<StoredSecretStore>(store);
}

std::unique_ptr<SecretStore> openSecretStore(SettingsManager& store)
{
    const QString service = keyringServiceName(store);
    if (keyringAnswers(service))
        return std::make_unique<KeyringSecretStore>(store, service);
    return openStoredSecrets(store);
}

Status moveStoredSecretToKeyring(SettingsManager& store, const QString& name,
                                 const QString& usedSecret)
{
    if (usedSecret.isEmpty())
        return {};
    StoredSecretStore stored(store);
    Result<QString> found = stored.read(name);
    if (!found)
        return found.failure();
    QString secret = std::move(found.value());
    const ScopedWipe wipe(secret);
    // Only the secret the logon was made with: one typed into the dialog and not yet saved
    // leaves the stored one where it is.
    if (secret.isEmpty() || secret != usedSecret)
        return {};
    const std::unique_ptr<SecretStore> keyring = openSecretStore(store);
    if (!keyring->usesKeyring())
        return {};
    return keyring->write(name, secret); // clears the stored form once the keyring has it
}

} // namespace mv
