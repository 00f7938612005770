#include "settings/Crypto.h"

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
    OSSL_LIB_CTX* Context = nullptr;
    OSSL_PROVIDER* Default = nullptr;
    OSSL_PROVIDER* Legacy = nullptr;
    EVP_MD* Md5 = nullptr;
    EVP_MD_CTX* Hash = nullptr;
    EVP_CIPHER* Rc4 = nullptr;
    EVP_CIPHER_CTX* Key = nullptr;

    Cipher() = default;
    Cipher(const Cipher&) = delete;
    Cipher& operator=(const Cipher&) = delete;
    ~Cipher()
    {
        EVP_CIPHER_CTX_free(Key);
        EVP_CIPHER_free(Rc4);
        EVP_MD_CTX_free(Hash);
        EVP_MD_free(Md5);
        if (Legacy)
            OSSL_PROVIDER_unload(Legacy);
        if (Default)
            OSSL_PROVIDER_unload(Default);
        OSSL_LIB_CTX_free(Context);
    }
};

QString takeLibraryErrors()
{
    QStringList errors;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        errors << QString::fromLatin1(text);
    }
    return errors.join(QLatin1String("; "));
}

[[noreturn]] void fail(const char* step)
{
    throw CryptError(QStringLiteral("CryptoAPI error during: ") + QLatin1String(step),
                     takeLibraryErrors());
}

void acquireCipher(Cipher& cipher, const QByteArray& passPhrase, bool encrypt)
{
    cipher.Context = OSSL_LIB_CTX_new();
    if (!cipher.Context)
        fail("CryptAcquireContext (ERROR_NOT_ENOUGH_MEMORY)");
    cipher.Default = OSSL_PROVIDER_load(cipher.Context, "default");
    cipher.Legacy = OSSL_PROVIDER_load(cipher.Context, "legacy");
    if (!cipher.Default || !cipher.Legacy)
        fail("CryptAcquireContext (NTE_PROV_DLL_NOT_FOUND)");

    cipher.Md5 = EVP_MD_fetch(cipher.Context, "MD5", nullptr);
    cipher.Hash = EVP_MD_CTX_new();
    if (!cipher.Md5 || !cipher.Hash || !EVP_DigestInit_ex2(cipher.Hash, cipher.Md5, nullptr))
        fail("CryptCreateHash");
    if (!EVP_DigestUpdate(cipher.Hash, passPhrase.constData(), size_t(passPhrase.size())))
        fail("CryptHashData");

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    cipher.Rc4 = EVP_CIPHER_fetch(cipher.Context, "RC4", nullptr);
    cipher.Key = EVP_CIPHER_CTX_new();
    const bool derived =
        EVP_DigestFinal_ex(cipher.Hash, digest, &digestSize) && digestSize == kKeyBytes &&
        cipher.Rc4 && cipher.Key && EVP_CIPHER_get_key_length(cipher.Rc4) == kKeyBytes &&
        EVP_CipherInit_ex2(cipher.Key, cipher.Rc4, digest, nullptr, encrypt ? 1 : 0, nullptr);
    OPENSSL_cleanse(digest, sizeof digest);
    if (!derived)
        fail("CryptDeriveKey");
}

QByteArray transform(const QByteArray& input, const QString& passPhrase, bool encrypt)
{
    ERR_clear_error();
    Cipher cipher;
    acquireCipher(cipher, passPhrase.toUtf8(), encrypt);
    const char* step = encrypt ? "CryptEncrypt" : "CryptDecrypt";
    QByteArray output(input.size(), '\0');
    int written = 0;
    if (!input.isEmpty() &&
        (!EVP_CipherUpdate(cipher.Key, reinterpret_cast<unsigned char*>(output.data()), &written,
                           reinterpret_cast<const unsigned char*>(input.constData()),
                           int(input.size())) ||
         written != input.size()))
        fail(step);
    int tail = 0;
    if (!EVP_CipherFinal_ex(cipher.Key, reinterpret_cast<unsigned char*>(output.data()) + written,
                            &tail) ||
        tail != 0)
        fail(step);
    return output;
}

} // namespace

CryptError::CryptError(const QString& message, const QString& detail)
    : std::runtime_error(message.toStdString()), m_detail(detail)
{
}

QString encryptString(const QString& text, const QString& passPhrase)
{
    const QByteArray cipher = transform(text.toUtf8(), passPhrase, true);
    return QString::fromLatin1(cipher.constData(), cipher.size());
}

QString decryptString(const QString& cipherText, const QString& passPhrase)
{
    const QByteArray plain = transform(cipherText.toLatin1(), passPhrase, false);
    return QString::fromUtf8(plain.constData(), plain.size());
}

} // namespace mv
