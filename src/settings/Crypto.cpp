/*
 * Encrypts and decrypts strings with RC4 keyed by the MD5 digest of a pass phrase, through OpenSSL
 * 3 EVP calls. Each transform builds a Cipher with its own library context and providers, hashes
 * the UTF-8 phrase, derives a 16-byte key and runs one stream pass. Cipher's destructor frees
 * everything when the call ends, also after a throw. Any failing step throws CryptError naming the
 * step and carrying the queued OpenSSL errors. Cipher text travels as a Latin-1 QString, one
 * character per byte.
 */
#include "settings/Crypto.h"

#include "platform/WipeSecret.h"

#include <QCoreApplication>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

namespace mv {

namespace {

constexpr int kKeyBytes = 16; // the whole MD5 digest

// Everything one call acquires. Its own library context keeps the legacy provider (which RC4
// needs on OpenSSL 3) out of the rest of the process, and nothing outlives the call.
struct Cipher
{
    OSSL_LIB_CTX* context = nullptr;
    OSSL_PROVIDER* defaultProvider = nullptr;
    OSSL_PROVIDER* legacyProvider = nullptr;
    EVP_MD* md5 = nullptr;
    EVP_MD_CTX* hash = nullptr;
    EVP_CIPHER* rc4 = nullptr;
    EVP_CIPHER_CTX* key = nullptr;

    Cipher() = default;
    Cipher(const Cipher&) = delete;
    Cipher& operator=(const Cipher&) = delete;
    // Frees in reverse order of acquisition. The free functions accept null and the unloads are
    // guarded, so a half-built Cipher can be destroyed after any failed step.
    ~Cipher()
    {
        EVP_CIPHER_CTX_free(key);
        EVP_CIPHER_free(rc4);
        EVP_MD_CTX_free(hash);
        EVP_MD_free(md5);
        if (legacyProvider)
            OSSL_PROVIDER_unload(legacyProvider);
        if (defaultProvider)
            OSSL_PROVIDER_unload(defaultProvider);
        OSSL_LIB_CTX_free(context);
    }
};

QString takeLibraryErrors()
{
    QStringList errors;
    // Drains this thread's OpenSSL error queue, formatting each entry into at most 255 characters.
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        errors << QString::fromLatin1(text);
    }
    return errors.join(QLatin1String("; "));
}

// Throws instead of returning, so callers stop at the first failing step while the Cipher in scope
// is still released.
[[noreturn]] void fail(const char* step)
{
    //: %1 is the step that failed, such as "CryptEncrypt".
    throw CryptError(QCoreApplication::translate("mv::Crypto", "CryptoAPI error during: %1")
                         .arg(QLatin1String(step)),
                     takeLibraryErrors());
}

void acquireCipher(Cipher& cipher, const QByteArray& passPhrase, bool encrypt)
{
    cipher.context = OSSL_LIB_CTX_new();
    if (!cipher.context)
        fail("CryptAcquireContext (ERROR_NOT_ENOUGH_MEMORY)");
    cipher.defaultProvider = OSSL_PROVIDER_load(cipher.context, "default");
    cipher.legacyProvider = OSSL_PROVIDER_load(cipher.context, "legacy");
    // Both providers are required: MD5 comes from the default one, RC4 from legacy.
    if (!cipher.defaultProvider || !cipher.legacyProvider)
        fail("CryptAcquireContext (NTE_PROV_DLL_NOT_FOUND)");

    cipher.md5 = EVP_MD_fetch(cipher.context, "MD5", nullptr);
    cipher.hash = EVP_MD_CTX_new();
    if (!cipher.md5 || !cipher.hash || !EVP_DigestInit_ex2(cipher.hash, cipher.md5, nullptr))
        fail("CryptCreateHash");
    if (!EVP_DigestUpdate(cipher.hash, passPhrase.constData(), size_t(passPhrase.size())))
        fail("CryptHashData");

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    cipher.rc4 = EVP_CIPHER_fetch(cipher.context, "RC4", nullptr);
    cipher.key = EVP_CIPHER_CTX_new();
    // Derivation succeeds only if the digest and RC4's key length are both 16 bytes, so the whole
    // digest becomes the key with no truncation or padding. The && chain stops at the first false
    // step.
    const bool derived =
        EVP_DigestFinal_ex(cipher.hash, digest, &digestSize) && digestSize == kKeyBytes &&
        cipher.rc4 && cipher.key && EVP_CIPHER_get_key_length(cipher.rc4) == kKeyBytes &&
        EVP_CipherInit_ex2(cipher.key, cipher.rc4, digest, nullptr, encrypt ? 1 : 0, nullptr);
    // The digest is wiped whether or not the key was set up, before fail can throw.
    OPENSSL_cleanse(digest, sizeof digest);
    if (!derived)
        fail("CryptDeriveKey");
}

// Writes the transformed input into output, which the caller owns and wipes: it holds the
// plain text when decrypting.
void transform(const QByteArray& input, const QString& passPhrase, bool encrypt, QByteArray& output)
{
    // Clears stale errors first, so a CryptError reports only this call's errors.
    ERR_clear_error();
    Cipher cipher;
    QByteArray phrase = passPhrase.toUtf8();
    const ScopedWipe wipePhrase(phrase);
    acquireCipher(cipher, phrase, encrypt);
    const char* step = encrypt ? "CryptEncrypt" : "CryptDecrypt";
    output = QByteArray(input.size(), '\0');
    int written = 0;
    // An empty input skips the update. RC4 is a stream cipher, so output must be exactly as long
    // as input, which the written check enforces.
    if (!input.isEmpty() &&
        (!EVP_CipherUpdate(cipher.key, reinterpret_cast<unsigned char*>(output.data()), &written,
                           reinterpret_cast<const unsigned char*>(input.constData()),
                           int(input.size())) ||
         written != input.size()))
        fail(step);
    int tail = 0;
    // A stream cipher holds nothing back, so the final call must add zero bytes.
    if (!EVP_CipherFinal_ex(cipher.key, reinterpret_cast<unsigned char*>(output.data()) + written,
                            &tail) ||
        tail != 0)
        fail(step);
}

} // namespace

CryptError::CryptError(const QString& message, const QString& detail)
    : std::runtime_error(message.toStdString()), m_detail(detail)
{
}

QString encryptString(const QString& text, const QString& passPhrase)
{
    QByteArray plain = text.toUtf8();
    const ScopedWipe wipePlain(plain);
    QByteArray cipher;
    transform(plain, passPhrase, true, cipher);
    // Each cipher byte becomes one Latin-1 character (0 to 255), so decryptString's toLatin1
    // restores the exact bytes.
    return QString::fromLatin1(cipher.constData(), cipher.size());
}

QString decryptString(const QString& cipherText, const QString& passPhrase)
{
    QByteArray plain;
    const ScopedWipe wipePlain(plain);
    // A wrong pass phrase raises no error: RC4 just yields other bytes, and fromUtf8 turns invalid
    // sequences into replacement characters.
    transform(cipherText.toLatin1(), passPhrase, false, plain);
    return QString::fromUtf8(plain.constData(), plain.size());
}

} // namespace mv
