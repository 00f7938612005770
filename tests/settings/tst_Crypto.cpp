#include "platform/WipeSecret.h"
#include "settings/Crypto.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace mv;

namespace {

const QString kPassPhrase = QStringLiteral("3B7E92D0-5A1C-4E68-9F27-C40D8B16E5A3");

QByteArray cipherBytes(const QString& cipherText)
{
    return cipherText.toLatin1();
}

// The test's password is only ever held masked (each byte XOR kMask), so that searching memory
// for it does not itself put it there.
constexpr char kMask = 0x5a;

QByteArray maskedRandomPassword(int length)
{
    QByteArray masked(length, Qt::Uninitialized);
    for (char& byte : masked)
        byte = char('a' + QRandomGenerator::global()->bounded(26)) ^ kMask;
    return masked;
}

QString unmasked(const QByteArray& masked)
{
    QString text(masked.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < masked.size(); ++i)
        text[i] = QChar(char16_t(uchar(masked[i] ^ kMask)));
    return text;
}

bool sameAsMasked(const QString& text, const QByteArray& masked)
{
    if (text.size() != masked.size())
        return false;
    for (qsizetype i = 0; i < masked.size(); ++i) {
        if (text[i].unicode() != char16_t(uchar(masked[i] ^ kMask)))
            return false;
    }
    return true;
}

// Searches this process's writable memory (the heap with its freed blocks, the stacks, anonymous
// mappings) for the password, as UTF-8 (or Latin-1) or as UTF-16. Everything it needs is
// allocated up front: a search that allocated would reuse, and so overwrite, the very freed
// blocks it is looking in.
class MemorySearch
{
  public:
    MemorySearch() : m_maps(1 << 20), m_chunk(1 << 20)
    {
        m_memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    }
    ~MemorySearch()
    {
        if (m_memory >= 0)
            ::close(m_memory);
    }
    MemorySearch(const MemorySearch&) = delete;
    MemorySearch& operator=(const MemorySearch&) = delete;

    bool contains(const QByteArray& masked)
    {
        const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
        if (m_memory < 0 || maps < 0)
            return true; // cannot tell: count it as found
        size_t size = 0;
        for (ssize_t got = 1; got > 0 && size < m_maps.size() - 1; size += size_t(got))
            got = ::read(maps, m_maps.data() + size, m_maps.size() - 1 - size);
        ::close(maps);
        m_maps[size] = '\0';
        for (char* line = m_maps.data(); *line;) {
            char* next = std::strchr(line, '\n');
            if (next)
                *next = '\0';
            unsigned long long start = 0;
            unsigned long long end = 0;
            char permissions[5] = {};
            if (std::sscanf(line, "%llx-%llx %4s", &start, &end, permissions) == 3 &&
                permissions[0] == 'r' && permissions[1] == 'w' && !std::strstr(line, "[vvar") &&
                !std::strstr(line, "[vsyscall") && searchRange(start, end, masked))
                return true;
            if (!next)
                break;
            line = next + 1;
        }
        return false;
    }

  private:
    bool searchRange(quint64 start, quint64 end, const QByteArray& masked)
    {
        const qsizetype n = masked.size();
        // Chunks overlap by one password's worth of UTF-16, so no occurrence is cut in two.
        for (quint64 at = start; at < end; at += m_chunk.size() - 2 * size_t(n)) {
            const ssize_t got = ::pread(m_memory, m_chunk.data(),
                                        std::min<quint64>(m_chunk.size(), end - at), off_t(at));
            for (ssize_t i = 0; got > 0 && i + n <= got; ++i) {
                bool utf8 = true;
                bool utf16 = i + 2 * n <= got;
                for (qsizetype j = 0; j < n && (utf8 || utf16); ++j) {
                    const unsigned char want = uchar(masked[j] ^ kMask);
                    utf8 = utf8 && m_chunk[size_t(i + j)] == want;
                    utf16 = utf16 && m_chunk[size_t(i + 2 * j)] == want &&
                            m_chunk[size_t(i + 2 * j + 1)] == 0;
                }
                if (utf8 || utf16)
                    return true;
            }
        }
        return false;
    }

    int m_memory = -1;
    std::vector<char> m_maps;
    std::vector<unsigned char> m_chunk;
};

} // namespace

class TestCrypto : public QObject
{
    Q_OBJECT
  private slots:
    // Expected cipher texts made with the openssl command line, independently of this code:
    //   K=$(printf '%s' "$PHRASE" | openssl dgst -md5 -r | cut -d' ' -f1)
    //   printf '%s' "$PLAIN" | openssl enc -rc4 -K $K -nosalt -provider legacy -provider default |
    //   xxd -p
    // (for the built-in pass phrase K is 760d593afadb73257127dafd91712dd6).
    void knownAnswers_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("passPhrase");
        QTest::addColumn<QByteArray>("cipherHex");
        QTest::newRow("short password") << "secret" << kPassPhrase << QByteArray("986f2835b2a0");
        QTest::newRow("punctuation")
            << "p@ssw0rd!" << kPassPhrase << QByteArray("9b4a3834a0e44d7044");
        QTest::newRow("non-ASCII as UTF-8")
            << QStringLiteral("sécret") << kPassPhrase << QByteArray("98c9e224a5b14b");
        QTest::newRow("zero bytes in the cipher text")
            << "abKGcd?xe6" << kPassPhrase << QByteArray("8a680000b4b0006c0000");
        QTest::newRow("forty characters")
            << "A much longer password, 40 characters!!!" << kPassPhrase
            << QByteArray("aa2a2632b4bc1f780a58d97386b0cf6176b15669b2f5bf177525bb132fdebb9b1fac1ff6"
                          "fc2e8e0d");
        QTest::newRow("other pass phrase") << "secret"
                                           << "other phrase" << QByteArray("c6d649ce9e1e");
        QTest::newRow("empty text") << "" << kPassPhrase << QByteArray();
    }
    void knownAnswers()
    {
        QFETCH(QString, plain);
        QFETCH(QString, passPhrase);
        QFETCH(QByteArray, cipherHex);
        const QByteArray cipher = QByteArray::fromHex(cipherHex);
        const QString encrypted = encryptString(plain, passPhrase);
        QCOMPARE(encrypted.size(), cipher.size()); // one character per byte
        QCOMPARE(cipherBytes(encrypted), cipher);
        QCOMPARE(decryptString(QString::fromLatin1(cipher), passPhrase), plain);
    }

    void sameTextGivesSameCipherText()
    {
        QCOMPARE(encryptString(QStringLiteral("secret"), kPassPhrase),
                 encryptString(QStringLiteral("secret"), kPassPhrase));
    }

    void everyCharacterComesBackWhole()
    {
        QString text;
        for (char16_t c = 0; c < 0x100; ++c)
            text.append(QChar(c));
        text += QStringLiteral("写真📷");
        const QString cipher = encryptString(text, kPassPhrase);
        QCOMPARE(cipher.size(), text.toUtf8().size());
        QVERIFY(cipher.contains(QChar(0)) || text.contains(QChar(0)));
        QCOMPARE(decryptString(cipher, kPassPhrase), text);
    }

    // Neither operation leaves a copy of the plain text behind in freed memory; the caller
    // wipes the one it is given.
    void plainTextIsWiped()
    {
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer's shadow memory makes the whole-process search endless, and its
        // quarantine keeps freed blocks on purpose.
        QSKIP("not meaningful under AddressSanitizer");
#endif
        MemorySearch memory;
        const QByteArray masked = maskedRandomPassword(24);
        QString plain = unmasked(masked);
        QVERIFY(memory.contains(masked)); // the search finds what is there
        const QString cipher = encryptString(plain, kPassPhrase);
        wipeSecret(plain);
        QVERIFY2(!memory.contains(masked), "encryptString left the password in memory");

        QString decrypted = decryptString(cipher, kPassPhrase);
        const bool same = sameAsMasked(decrypted, masked);
        wipeSecret(decrypted);
        QVERIFY(same && decrypted.isEmpty());
        QVERIFY2(!memory.contains(masked), "decryptString left the password in memory");
    }

    void missingProviderIsReported()
    {
        QTemporaryDir noModules;
        const QByteArray saved = qgetenv("OPENSSL_MODULES");
        qputenv("OPENSSL_MODULES", QFile::encodeName(noModules.path()));
        QString message;
        QString detail;
        try {
            encryptString(QStringLiteral("secret"), kPassPhrase);
        } catch (const CryptError& error) {
            message = QString::fromUtf8(error.what());
            detail = error.detail();
        }
        if (saved.isNull())
            qunsetenv("OPENSSL_MODULES");
        else
            qputenv("OPENSSL_MODULES", saved);
        QCOMPARE(
            message,
            QStringLiteral("CryptoAPI error during: CryptAcquireContext (NTE_PROV_DLL_NOT_FOUND)"));
        QVERIFY(!detail.isEmpty());
        // The next call, with the modules back, works again: nothing was left behind.
        QCOMPARE(cipherBytes(encryptString(QStringLiteral("secret"), kPassPhrase)),
                 QByteArray::fromHex("986f2835b2a0"));
    }
};

QTEST_APPLESS_MAIN(TestCrypto)
#include "tst_Crypto.moc"
