#include "platform/registry/Registry.h"
#include "settings/Crypto.h"
#include "settings/PluginSettings.h"
#include "settings/SecretStore.h"
#include "tests/support/Keyring.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TempXdgHome.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using testsupport::keyringEntry;
using testsupport::PythonPeer;
using testsupport::TempXdgHome;
using testsupport::TestCertificates;

using namespace mv;

// Where the account's secrets go, against the real Secret Service of GNOME Keyring in a private
// D-Bus session, and without one. The same program runs three ways (MAILVANE_SECRET_SERVICE):
//   keyring  inside with-gnome-keyring.sh: an unlocked GNOME Keyring answers;
//   none     no D-Bus session at all (a server, a container);
//   silent   a session whose Secret Service is started on request but never answers.
// Each test runs where it belongs and is skipped elsewhere.

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A program run in the test's environment (its XDG folders, its D-Bus session).
ProgramRun run(const QString& program, const QStringList& arguments,
               const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

std::unique_ptr<SettingsManager> openedStore()
{
    std::unique_ptr<SettingsManager> store = createPluginSettingsManager();
    openPluginStore(*store);
    return store;
}

// The cipher text the store holds under the name, read from the database itself.
QString storedCipher(const QString& name)
{
    QStringList elements = name.split(QLatin1Char('.'));
    const QString value = elements.takeLast();
    Registry user(RegistryRoot::CurrentUser, RegistryAccess::Read);
    const QString key = QStringLiteral("\\Software\\mailvane.org\\Mailvane PlugIn\\1.0\\") +
                        elements.join(QLatin1Char('\\'));
    if (!user.openKey(key, false) || !user.valueExists(value))
        return QString();
    return user.readString(value);
}

// Every byte of the settings database (with its journal files), to look for a secret in.
QByteArray storeBytes()
{
    QByteArray bytes;
    const QFileInfo hive(Registry::hiveFile(RegistryRoot::CurrentUser));
    for (const QFileInfo& file : hive.dir().entryInfoList(QDir::Files)) {
        QFile in(file.filePath());
        if (in.open(QIODevice::ReadOnly))
            bytes += in.readAll();
    }
    return bytes;
}

QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Whether the secret, plain or as the store's cipher text, is anywhere in the database.
bool storeHasTraceOf(const QString& secret)
{
    const QByteArray bytes = storeBytes();
    const QString cipher = encryptString(secret, passPhrase());
    return bytes.contains(secret.toUtf8()) || bytes.contains(utf16(secret)) ||
           bytes.contains(cipher.toUtf8()) || bytes.contains(utf16(cipher)) ||
           bytes.contains(cipher.toLatin1());
}

} // namespace

class TestSecretStore : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        if (testsupport::secretServiceMode() == u"none")
            qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // no session bus at all
        if (testsupport::secretServiceMode() == u"silent")
            setKeyringAnswerTimeout(1500);
    }

    void init()
    {
        const QString test = QString::fromLatin1(QTest::currentTestFunction());
        const QString wanted = test.startsWith(u"keyring")  ? QStringLiteral("keyring")
                               : test.startsWith(u"noBus")  ? QStringLiteral("none")
                               : test.startsWith(u"silent") ? QStringLiteral("silent")
                                                            : QString();
        if (wanted != testsupport::secretServiceMode())
            QSKIP("runs with another Secret Service");
        m_home = std::make_unique<TempXdgHome>();
        QVERIFY(m_home->isValid());
    }

    void cleanup() { m_home.reset(); }

    void keyringHoldsTheSecrets_data() { secrets(); }
    void keyringHoldsTheSecrets()
    {
        QFETCH(QString, name);
        QFETCH(QString, secret);
        const auto store = openedStore();
        const std::unique_ptr<SecretStore> secrets = openSecretStore(*store);
        QVERIFY(secrets->usesKeyring());

        const Status written = secrets->write(name, secret);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        const Result<QString> read = secrets->read(name);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(read.value(), secret);
        QCOMPARE(keyringEntry(name), secret);
        QVERIFY2(!storeHasTraceOf(secret), "the settings store holds the secret");
        QCOMPARE(storedCipher(name), QString());
        // Another process (the next run) finds it too.
        QCOMPARE(openSecretStore(*openedStore())->read(name).value(), secret);

        const Status removed = secrets->remove(name);
        QVERIFY2(removed.ok(), qPrintable(removed.error()));
        QCOMPARE(secrets->read(name).value(), QString());
        QCOMPARE(keyringEntry(name), QString());
        QVERIFY(secrets->remove(name).ok()); // nothing there: still fine
    }

    // A secret an older version left in the store is the newer one until it is written again;
    // then the store lets go of it.
    void keyringTakesOverTheStoredForm()
    {
        const auto store = openedStore();
        const QString name = QLatin1String(param::kSMTPPassword);
        QVERIFY(openStoredSecrets(*store)->write(name, QStringLiteral("stored-before")).ok());
        const std::unique_ptr<SecretStore> secrets = openSecretStore(*store);
        QVERIFY(secrets->usesKeyring());
        QCOMPARE(secrets->read(name).value(), QStringLiteral("stored-before"));

        QVERIFY(secrets->write(name, QStringLiteral("typed-now")).ok());
        QCOMPARE(storedCipher(name), QString());
        QCOMPARE(secrets->read(name).value(), QStringLiteral("typed-now"));
        QCOMPARE(keyringEntry(name), QStringLiteral("typed-now"));
        QVERIFY(secrets->remove(name).ok());
    }

    // The settings dialog and the composer read and write through these.
    void keyringBehindThePasswordFunctions()
    {
        const auto store = openedStore();
        writePassword(*store, QLatin1String(param::kPassword), QStringLiteral("dialog-typed"));
        QCOMPARE(keyringEntry(QLatin1String(param::kPassword)), QStringLiteral("dialog-typed"));
        QVERIFY(!storeHasTraceOf(QStringLiteral("dialog-typed")));
        MailSettings account;
        readStoredPasswords(*store, account);
        QCOMPARE(account.Password, QStringLiteral("dialog-typed"));
        QCOMPARE(account.SMTPPassword, QString());
        writePassword(*store, QLatin1String(param::kPassword), QString());
        QCOMPARE(keyringEntry(QLatin1String(param::kPassword)), QString());
    }

    // A delivery renewing its sign-in keeps the new refresh token from its own thread, while
    // the window's event loop runs.
    void keyringFromAnotherThread()
    {
        const auto store = openedStore();
        const QString name = QStringLiteral("OAuth2.Outlook.RefreshToken");
        bool usedKeyring = false;
        Status written;
        QString read;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            const std::unique_ptr<SecretStore> secrets = openSecretStore(*store);
            usedKeyring = secrets->usesKeyring();
            written = secrets->write(name, QStringLiteral("renewed-on-a-thread"));
            read = secrets->read(name).value();
        }));
        QEventLoop loop;
        connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        thread->start();
        loop.exec();
        QVERIFY(usedKeyring);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        QCOMPARE(read, QStringLiteral("renewed-on-a-thread"));
        QCOMPARE(keyringEntry(name), QStringLiteral("renewed-on-a-thread"));
        QVERIFY(!storeHasTraceOf(QStringLiteral("renewed-on-a-thread")));
        QVERIFY(openSecretStore(*store)->remove(name).ok());
    }

    void keyringUsedByMailvaneConfig()
    {
        const QString tool = QStringLiteral(MAILVANE_CONFIG);
        ProgramRun result = run(tool, {"set-password", "General.SMTPPassword"}, "via-config\n");
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(keyringEntry(QLatin1String(param::kSMTPPassword)), QStringLiteral("via-config"));
        QVERIFY2(!storeHasTraceOf(QStringLiteral("via-config")),
                 "the settings store holds the password");
        result = run(tool, {"list"});
        QVERIFY(result.out.contains(u"General.SMTPPassword = (set)\n"));
        QVERIFY(result.out.contains(u"General.Password = (empty)\n"));
        QCOMPARE(run(tool, {"get", "General.SMTPPassword"}).out, QStringLiteral("(set)\n"));

        result = run(tool, {"set-password", "--clear", "General.SMTPPassword"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(keyringEntry(QLatin1String(param::kSMTPPassword)), QString());
        QCOMPARE(run(tool, {"get", "General.SMTPPassword"}).out, QStringLiteral("(empty)\n"));
    }

    // A password in the store's cipher-text form (an older version's) moves into the keyring
    // once a server accepted it, and not before.
    void keyringGetsTheStoredPasswordAtTheFirstLogon_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("accepted by the server") << "secret" << 0;
        QTest::newRow("refused by the server") << "not-the-secret" << 1;
    }
    void keyringGetsTheStoredPasswordAtTheFirstLogon()
    {
        QFETCH(QString, stored);
        QFETCH(int, exitCode);
        QTemporaryDir folder;
        TestCertificates certificates;
        QString error;
        QVERIFY2(certificates.create(folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("inbox"))));
        PythonPeer server;
        QVERIFY2(server.start(testsupport::aiosmtpdServerScript(),
                              {"--mode", "starttls", "--folder",
                               folder.filePath(QStringLiteral("inbox")), "--cert",
                               certificates.serverCert, "--key", certificates.serverKey, "--user",
                               "ann@example.org", "--password", "secret"},
                              &error),
                 qPrintable(error));
        {
            // The account as an older version left it.
            const auto store = openedStore();
            MailSettings account;
            account.UserName = QStringLiteral("ann@example.org");
            account.Password = stored;
            account.SMTPServer = QStringLiteral("127.0.0.1");
            account.SMTPPort = server.port();
            account.SecureConnectionType = 2;
            writeMailSettings(*store, account);
            store->writeParameter(QLatin1String(param::kExtraCAFile), certificates.caFile);
            store->writeParameter(QLatin1String(param::kReplyTimeout), qint32(20));
        }
        QCOMPARE(storedCipher(QLatin1String(param::kPassword)),
                 encryptString(stored, passPhrase()));

        const QStringList send{"--to", "bob@example.net", "--subject", "Sils",
                               testsupport::samplePhoto(QStringLiteral("alpine-lake.jpg"))};
        ProgramRun result = run(QStringLiteral(MAILVANE_SEND), send);
        QVERIFY2(
            result.exitCode == exitCode,
            qPrintable(QStringLiteral("exit code %1: %2").arg(result.exitCode).arg(result.err)));
        if (exitCode != 0) {
            QCOMPARE(keyringEntry(QLatin1String(param::kPassword)), QString());
            QCOMPARE(storedCipher(QLatin1String(param::kPassword)),
                     encryptString(stored, passPhrase()));
            return;
        }
        QCOMPARE(keyringEntry(QLatin1String(param::kPassword)), stored);
        QCOMPARE(storedCipher(QLatin1String(param::kPassword)), QString());
        // The next send logs on with the password from the keyring.
        result = run(QStringLiteral(MAILVANE_SEND), send);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        server.stop();
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("inbox/message-2.json"))));
        QVERIFY(openSecretStore(*openedStore())->remove(QLatin1String(param::kPassword)).ok());
    }

    void noBusKeepsTheStoredForm_data() { secrets(); }
    void noBusKeepsTheStoredForm()
    {
        QFETCH(QString, name);
        QFETCH(QString, secret);
        const auto store = openedStore();
        const std::unique_ptr<SecretStore> secrets = openSecretStore(*store);
        QVERIFY(!secrets->usesKeyring());
        QVERIFY(secrets->write(name, secret).ok());
        QCOMPARE(storedCipher(name), encryptString(secret, passPhrase()));
        QCOMPARE(openSecretStore(*openedStore())->read(name).value(), secret);
        QVERIFY(secrets->remove(name).ok());
        QCOMPARE(storedCipher(name), QString());
        QCOMPARE(secrets->read(name).value(), QString());
    }

    // A stored password stays where it is after a logon when there is no keyring to move to.
    void noBusLeavesTheStoredPasswordAfterALogon()
    {
        const auto store = openedStore();
        const QString name = QLatin1String(param::kPassword);
        QVERIFY(openStoredSecrets(*store)->write(name, QStringLiteral("secret")).ok());
        MailSettings account;
        keepLogonPasswordInKeyring(*store, account, QStringLiteral("secret"));
        QCOMPARE(storedCipher(name), encryptString(QStringLiteral("secret"), passPhrase()));
    }

    // A Secret Service that is there but never answers counts as none, after a short wait, and is
    // not waited for again.
    void silentKeyringCountsAsNone()
    {
        const auto store = openedStore();
        const std::unique_ptr<SecretStore> first = openSecretStore(*store);
        QVERIFY(!first->usesKeyring());
        const QString name = QLatin1String(param::kPassword);
        QVERIFY(first->write(name, QStringLiteral("stays-here")).ok());
        QCOMPARE(storedCipher(name), encryptString(QStringLiteral("stays-here"), passPhrase()));
        const std::unique_ptr<SecretStore> second = openSecretStore(*store);
        QVERIFY(!second->usesKeyring());
        QCOMPARE(second->read(name).value(), QStringLiteral("stays-here"));
        MailSettings account;
        readStoredPasswords(*store, account);
        QCOMPARE(account.Password, QStringLiteral("stays-here"));
    }

  private:
    static void secrets()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("secret");
        QTest::newRow("account password") << "General.Password" << QStringLiteral("Alpenglühen 7!");
        QTest::newRow("logon password") << "General.SMTPPassword"
                                        << "logon:s3cr3t";
        QTest::newRow("refresh token") << "OAuth2.Outlook.RefreshToken"
                                       << "M.C507_BAY.0.U.-CqRt8x*token!Ab9";
    }

    std::unique_ptr<TempXdgHome> m_home;
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_SecretStore.moc"
