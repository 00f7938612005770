#include "settings/Crypto.h"

#include <QTemporaryDir>
#include <QTest>

using namespace mv;

namespace {

const QString kPassPhrase = QStringLiteral("3B7E92D0-5A1C-4E68-9F27-C40D8B16E5A3");

QByteArray cipherBytes(const QString& cipherText)
{
    return cipherText.toLatin1();
}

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
