#include "platform/registry/Registry.h"
#include "settings/Crypto.h"
#include "settings/PluginSettings.h"
#include "tests/platform/registry/TempXdgHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace mv;

namespace {

struct Result
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs the real tool in the test's environment (the temporary XDG folders).
Result runTool(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess tool;
    tool.start(QStringLiteral(MAILVANE_CONFIG), arguments);
    if (!tool.waitForStarted())
        return {};
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished();
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

void set(const char* name, const char* value)
{
    const Result result = runTool({"set", QStringLiteral("General.") + name, value});
    QCOMPARE(result.Err, QString());
    QCOMPARE(result.ExitCode, 0);
}

} // namespace

class TestMailvaneConfig : public QObject
{
    Q_OBJECT
  private slots:
    void setsUpACompleteAccount()
    {
        TempXdgHome home;
        set("UserName", "ann@example.org");
        set("FromName", "Ann Lee");
        set("SMTPServer", "127.0.0.1");
        set("SMTPPort", "2525");
        set("SecureConnectionType", "1");
        set("UseSpecSMTP", "TRUE");
        set("SMTPUserName", "ann");
        set("UseUsernameWithoutServer", "0");
        const Result first = runTool({"set-password", "General.Password"}, "s3cret pass\n");
        QCOMPARE(first.ExitCode, 0);
        const Result second = runTool({"set-password", "General.SMTPPassword"}, "logon\r\n");
        QCOMPARE(second.ExitCode, 0);

        MailSettings expected;
        expected.UserName = QStringLiteral("ann@example.org");
        expected.Password = QStringLiteral("s3cret pass");
        expected.SMTPServer = QStringLiteral("127.0.0.1");
        expected.SecureConnectionType = 1;
        expected.SMTPPort = 2525;
        expected.SMTPUserName = QStringLiteral("ann");
        expected.SMTPPassword = QStringLiteral("logon");
        expected.UseSpecSMTP = true;
        expected.UseUsernameWithoutServer = false;
        expected.FromName = QStringLiteral("Ann Lee");
        auto store = createPluginSettingsManager();
        openPluginStore(*store);
        MailSettings settings;
        readMailSettings(*store, settings);
        QCOMPARE(settings, expected);

        // Stored as cipher text only.
        Registry registry;
        QVERIFY(registry.openKey(
            QStringLiteral("\\Software\\mailvane.org\\Mailvane PlugIn\\1.0\\General"), false));
        QCOMPARE(registry.readString(QStringLiteral("Password")),
                 encryptString(expected.Password, QLatin1String(kDefaultPassPhrase)));
        QFile hive(home.userHive());
        QVERIFY(hive.open(QIODevice::ReadOnly));
        QVERIFY(!hive.readAll().contains("s3cret"));

        const Result list = runTool({"list"});
        QCOMPARE(list.ExitCode, 0);
        QVERIFY(list.Out.contains("General.Password = (set)\n"));
        QVERIFY(list.Out.contains("General.SMTPPassword = (set)\n"));
        QVERIFY(list.Out.contains("General.SMTPPort = 2525\n"));
        QVERIFY(list.Out.contains("General.UseSpecSMTP = true\n"));
        QVERIFY(list.Out.contains("General.ResizeWidth = (not set)\n"));
        QVERIFY(list.Out.contains("Delivery.ConnectTimeout = (not set)\n"));
        QCOMPARE(list.Out.count('\n'), 14 + 4); // General, then Delivery
        QVERIFY(!list.Out.contains("s3cret") && !list.Out.contains("logon\n"));
        QCOMPARE(runTool({"get", "General.Password"}).Out, QStringLiteral("(set)\n"));
        QCOMPARE(runTool({"get", "General.FromName"}).Out, QStringLiteral("Ann Lee\n"));
    }

    // The connection's own settings sit beside the account's, in their branch.
    void deliverySettings()
    {
        TempXdgHome home;
        for (const auto& [name, value] :
             {std::pair{"Delivery.ConnectTimeout", "5"}, std::pair{"Delivery.ReplyTimeout", "7"},
              std::pair{"Delivery.ExtraCAFile", "/etc/ssl/private ca.pem"}}) {
            const Result result = runTool({"set", name, value});
            QCOMPARE(result.Err, QString());
            QCOMPARE(result.ExitCode, 0);
            QCOMPARE(runTool({"get", name}).Out, QString::fromUtf8(value) + u'\n');
        }
        const Result list = runTool({"list"});
        QVERIFY(list.Out.endsWith("Delivery.ConnectTimeout = 5\nDelivery.ReplyTimeout = 7\n"
                                  "Delivery.ExtraCAFile = /etc/ssl/private ca.pem\n"
                                  "Delivery.AllowPlainTextLogon = (not set)\n"));
        const Result refused = runTool({"set", "Delivery.ReplyTimeout", "soon"});
        QCOMPARE(refused.ExitCode, 1);
        QCOMPARE(refused.Err, QStringLiteral("mailvane-config: Delivery.ReplyTimeout: 'soon' is "
                                             "not a whole number\n"));
        QCOMPARE(runTool({"set", "Delivery.ExtraCAFile", ""}).ExitCode, 0);
        QCOMPARE(runTool({"get", "Delivery.ExtraCAFile"}).Out, QStringLiteral("\n"));
    }

    void firstRunShowsDefaults()
    {
        TempXdgHome home;
        QCOMPARE(runTool({"get", "General.Asis"}).Out, QStringLiteral("true\n"));
        QCOMPARE(runTool({"get", "General.SMTPPort"}).Out, QStringLiteral("\n"));
        QCOMPARE(runTool({"get", "General.SMTPPassword"}).Out, QStringLiteral("(empty)\n"));
        const Result empty = runTool({"set-password", "General.Password"}, "");
        QCOMPARE(empty.ExitCode, 0);
        QCOMPARE(runTool({"get", "General.Password"}).Out, QStringLiteral("(empty)\n"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("port not a number")
            << QStringList{"set", "General.SMTPPort", "abc"} << 1
            << "mailvane-config: General.SMTPPort: 'abc' is not a whole number\n";
        QTest::newRow("boolean as a word")
            << QStringList{"set", "General.Asis", "yes"} << 1
            << "mailvane-config: General.Asis: 'yes' is not true, false, 1 or 0\n";
        QTest::newRow("unknown setting")
            << QStringList{"set", "General.Nope", "1"} << 1
            << "mailvane-config: General.Nope: List index out of bounds (-1)\n";
        QTest::newRow("unknown setting read")
            << QStringList{"get", "general.UserName"} << 1
            << "mailvane-config: general.UserName: List index out of bounds (-1)\n";
        QTest::newRow("password on the command line")
            << QStringList{"set", "General.Password", "x"} << 1
            << "mailvane-config: General.Password holds a password: use set-password, which reads "
               "it from standard input\n";
        QTest::newRow("set-password on another setting")
            << QStringList{"set-password", "General.UserName"} << 1
            << "mailvane-config: General.UserName is not a password setting\n";
        QTest::newRow("a branch")
            << QStringList{"set", "General", "1"} << 1
            << "mailvane-config: General is a group of settings, not a setting\n";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        TempXdgHome home;
        const Result result = runTool(arguments, "typed\n");
        QCOMPARE(result.Err, error);
        QCOMPARE(result.ExitCode, exitCode);
        QCOMPARE(result.Out, QString());
        QCOMPARE(runTool({"get", "General.Password"}).Out, QStringLiteral("(empty)\n"));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"remove", "General.UserName"};
        QTest::newRow("get without a setting") << QStringList{"get"};
        QTest::newRow("set without a value") << QStringList{"set", "General.UserName"};
        QTest::newRow("password as an argument")
            << QStringList{"set-password", "General.Password", "x"};
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        TempXdgHome home;
        const Result result = runTool(arguments);
        QCOMPARE(result.ExitCode, 2);
        QVERIFY(result.Err.startsWith("Usage: mailvane-config list\n"));
        QVERIFY(!QFileInfo::exists(home.userHive()));
    }

    void damagedStoreIsReported()
    {
        TempXdgHome home;
        QVERIFY(QDir().mkpath(QFileInfo(home.userHive()).absolutePath()));
        QVERIFY(QFile::copy(TEST_DATA_DIR "/settings/not-a-database.db", home.userHive()));
        const Result result = runTool({"list"});
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.Err.startsWith(
                     QStringLiteral("mailvane-config: The settings database '%1' is damaged")
                         .arg(home.userHive())),
                 qPrintable(result.Err));
    }

    void passPhraseForAllUsers()
    {
        TempXdgHome home;
        const Result result = runTool({"set-passphrase"}, "site phrase\n");
        QCOMPARE(result.ExitCode, 0);
        QCOMPARE(passPhrase(), QStringLiteral("site phrase"));
        QCOMPARE(runTool({"set-password", "General.Password"}, "pw\n").ExitCode, 0);
        auto store = createPluginSettingsManager();
        openPluginStore(*store);
        QCOMPARE(store->readParameter(param::Password).toString(),
                 encryptString(QStringLiteral("pw"), QStringLiteral("site phrase")));
    }
};

QTEST_GUILESS_MAIN(TestMailvaneConfig)
#include "tst_MailvaneConfig.moc"
