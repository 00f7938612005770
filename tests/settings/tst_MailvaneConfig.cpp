/*
 * Runs the real mailvane-config program (path from MAILVANE_CONFIG) as a child process and checks
 * its exit code, its output and what it leaves in the settings store. The store is read back
 * through the plugin settings code, the Registry layer and the raw hive files, mostly inside a
 * fresh TempXdgHome. The tests show exit code 0 for success, 1 for a refused value with a
 * "mailvane-config: " message on standard error and nothing else changed, and 2 for a usage error
 * whose usage text starts "Usage: mailvane-config list". Passwords and the pass phrase go in on
 * standard input and are stored only as encryptString cipher text. A crash test kills the tool
 * while it waits for a password and checks that it leaves no core file.
 */
#include "mail/oauth2/OAuth2ClientId.h"
#include "platform/registry/Registry.h"
#include "settings/Crypto.h"
#include "settings/PluginSettings.h"
#include "settings/SettingsManager.h"
#include "tests/support/TempXdgHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/resource.h>

using testsupport::TempXdgHome;

using namespace mv;

namespace {

// exitCode stays -1 when the tool did not start or did not exit normally, so neither case can pass
// for a success.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real tool in the test's environment (the temporary XDG folders).
ToolRun runTool(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    // The child inherits this process's environment, including the XDG folders a live TempXdgHome
    // has set.
    QProcess tool;
    tool.start(QStringLiteral(MAILVANE_CONFIG), arguments);
    // A tool that will not start gives the default ToolRun: -1 with empty output.
    if (!tool.waitForStarted())
        return {};
    // Closing the write channel gives the tool end of file after the input. An empty input
    // therefore reads as end of file straight away.
    tool.write(input);
    tool.closeWriteChannel();
    // waitForFinished uses Qt's default limit of 30 seconds.
    tool.waitForFinished();
    // A crash or a kill reports -1 instead of whatever exit code Qt holds.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// Starts a program in folder with core files allowed, waits until it sleeps (and, when
// readyFile is given, until that file exists), kills it with SIGSEGV and tells whether a core
// file appeared in folder.
bool crashWritesCore(const QString& folder, const QString& program, const QStringList& arguments,
                     const QString& readyFile)
{
    QProcess process;
    // The program runs in the given folder, where the core file, if any, is looked for afterwards.
    process.setWorkingDirectory(folder);
    // The modifier runs in the child between fork and exec, so only the child's core size limit is
    // raised to unlimited.
    process.setChildProcessModifier([] {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_CORE, &unlimited);
    });
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
    // Counts polls in a row that find the process asleep (and the ready file present). Five in a
    // row, 100 ms, count as settled, within at most 200 polls of 20 ms, about 4 seconds. If it
    // never settles, it is killed anyway.
    int sleeping = 0;
    for (int i = 0; i < 200 && sleeping < 5; ++i) {
        QThread::msleep(20);
        QFile file(status);
        const bool asleep = file.open(QIODevice::ReadOnly) &&
                            file.readAll().contains("State:\tS (sleeping)") &&
                            (readyFile.isEmpty() || QFileInfo::exists(readyFile));
        sleeping = asleep ? sleeping + 1 : 0;
    }
    ::kill(pid_t(process.processId()), SIGSEGV);
    process.waitForFinished();
    // Any regular file whose name starts with "core" counts as a core file.
    return !QDir(folder).entryList({"core*"}, QDir::Files).isEmpty();
}

// The stored form of General.Password, as the settings store keeps it.
QString storedPassword()
{
    // Reads the store directly through Registry, not through the tool. "(none)" marks a missing
    // value, which stays distinct from the empty string left after a clear.
    Registry registry;
    if (!registry.openKey(QStringLiteral("\\Software\\mailvane.org\\Mailvane PlugIn\\1.0\\General"),
                          false) ||
        !registry.valueExists(QStringLiteral("Password")))
        return QStringLiteral("(none)");
    return registry.readString(QStringLiteral("Password"));
}

// Standard error is compared before the exit code, so a refusal fails with the tool's own message
// shown.
void set(const char* name, const char* value)
{
    const ToolRun result = runTool({"set", QStringLiteral("General.") + name, value});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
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
        const ToolRun first = runTool({"set-password", "General.Password"}, "s3cret pass\n");
        QCOMPARE(first.exitCode, 0);
        const ToolRun second = runTool({"set-password", "General.SMTPPassword"}, "logon\r\n");
        QCOMPARE(second.exitCode, 0);

        // Fields not assigned keep MailSettings' defaults, and the whole struct must compare equal
        // to what was read.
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
        // Comparing with a fresh encryptString result works because the same text always gives the
        // same cipher text. No pass phrase was set in this home, so the default one applies.
        QCOMPARE(registry.readString(QStringLiteral("Password")),
                 encryptString(expected.Password, QLatin1String(kDefaultPassPhrase)));
        // The raw hive file must not hold the password in plain text anywhere.
        QFile hive(home.userHive());
        QVERIFY(hive.open(QIODevice::ReadOnly));
        QVERIFY(!hive.readAll().contains("s3cret"));

        const ToolRun list = runTool({"list"});
        QCOMPARE(list.exitCode, 0);
        // list prints "(set)" for a password, never its value.
        QVERIFY(list.out.contains("General.Password = (set)\n"));
        QVERIFY(list.out.contains("General.SMTPPassword = (set)\n"));
        QVERIFY(list.out.contains("General.SMTPPort = 2525\n"));
        QVERIFY(list.out.contains("General.UseSpecSMTP = true\n"));
        QVERIFY(list.out.contains("General.ResizeWidth = (not set)\n"));
        QVERIFY(list.out.contains("Delivery.ConnectTimeout = (not set)\n"));
        QVERIFY(list.out.contains("General.KeepLocation = (not set)\n"));
        // 20 lines in all: 15 General settings, then 4 Delivery and 1 Window.
        QCOMPARE(list.out.count('\n'), 15 + 4 + 1); // General, then Delivery and Window
        // "logon\n" checks that the SMTP password never appears as a printed value at a line's
        // end.
        QVERIFY(!list.out.contains("s3cret") && !list.out.contains("logon\n"));
        QCOMPARE(runTool({"get", "General.Password"}).out, QStringLiteral("(set)\n"));
        QCOMPARE(runTool({"get", "General.FromName"}).out, QStringLiteral("Ann Lee\n"));
    }

    // The connection's own settings sit beside the account's, in their branch.
    void deliverySettings()
    {
        TempXdgHome home;
        // The CA file value contains a space and must come back whole from get.
        for (const auto& [name, value] :
             {std::pair{"Delivery.ConnectTimeout", "5"}, std::pair{"Delivery.ReplyTimeout", "7"},
              std::pair{"Delivery.ExtraCAFile", "/etc/ssl/private ca.pem"}}) {
            const ToolRun result = runTool({"set", name, value});
            QCOMPARE(result.err, QString());
            QCOMPARE(result.exitCode, 0);
            QCOMPARE(runTool({"get", name}).out, QString::fromUtf8(value) + u'\n');
        }
        const ToolRun list = runTool({"list"});
        // The Delivery settings are listed in this fixed order, with unset ones shown as "(not
        // set)", and the single Window setting comes last.
        QVERIFY(list.out.endsWith("Delivery.ConnectTimeout = 5\nDelivery.ReplyTimeout = 7\n"
                                  "Delivery.ExtraCAFile = /etc/ssl/private ca.pem\n"
                                  "Delivery.AllowPlainTextLogon = (not set)\n"
                                  "Window.Geometry = (not set)\n"));
        const ToolRun refused = runTool({"set", "Delivery.ReplyTimeout", "soon"});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err, QStringLiteral("mailvane-config: Delivery.ReplyTimeout: 'soon' is "
                                             "not a number of seconds above 0\n"));
        // An empty CA file value is accepted and reads back as an empty line.
        QCOMPARE(runTool({"set", "Delivery.ExtraCAFile", ""}).exitCode, 0);
        QCOMPARE(runTool({"get", "Delivery.ExtraCAFile"}).out, QStringLiteral("\n"));
    }

    // The client id of a sign-in, kept beside the parameter tree where the sign-in reads it.
    void oauth2ClientId()
    {
        // An OAuth2 client id that was never set prints an empty line.
        QCOMPARE(runTool({"get", "OAuth2.Outlook.ClientId"}).out, QStringLiteral("\n"));
        const ToolRun set = runTool({"set", "OAuth2.Outlook.ClientId", "1b2c-34d5"});
        QCOMPARE(set.exitCode, 0);
        QCOMPARE(set.err, QString());
        QCOMPARE(runTool({"get", "OAuth2.Outlook.ClientId"}).out, QStringLiteral("1b2c-34d5\n"));
        // Setting one provider's client id leaves the other's empty.
        QCOMPARE(runTool({"get", "OAuth2.Gmail.ClientId"}).out, QStringLiteral("\n"));
        const std::unique_ptr<SettingsManager> store = createPluginSettingsManager();
        openPluginStore(*store);
        // storedOAuth2ClientId reads back the value the tool wrote.
        QCOMPARE(storedOAuth2ClientId(*store, QStringLiteral("Outlook")),
                 QStringLiteral("1b2c-34d5"));
    }

    void firstRunShowsDefaults()
    {
        TempXdgHome home;
        // On a first run, Asis shows true and SMTPPort shows an empty line. An unset password
        // shows "(empty)", unlike "(set)" for a stored one.
        QCOMPARE(runTool({"get", "General.Asis"}).out, QStringLiteral("true\n"));
        QCOMPARE(runTool({"get", "General.SMTPPort"}).out, QStringLiteral("\n"));
        QCOMPARE(runTool({"get", "General.SMTPPassword"}).out, QStringLiteral("(empty)\n"));
    }

    // An empty line on standard input is refused; removing a password takes --clear.
    void emptyPasswordNeedsClear()
    {
        TempXdgHome home;
        QCOMPARE(runTool({"set-password", "General.Password"}, "first\n").exitCode, 0);
        // The stored cipher text is kept so each refused attempt can be shown to leave it
        // unchanged.
        const QString stored = storedPassword();
        QVERIFY(!stored.isEmpty());

        // No input at all, a bare LF and a CRLF all count as no password.
        for (const QByteArray& input : {QByteArray(), QByteArray("\n"), QByteArray("\r\n")}) {
            const ToolRun refused = runTool({"set-password", "General.Password"}, input);
            QCOMPARE(refused.exitCode, 1);
            QCOMPARE(refused.err,
                     QStringLiteral("mailvane-config: no password was given, so General.Password "
                                    "is left as it was (to remove it, use set-password --clear "
                                    "General.Password)\n"));
            QCOMPARE(storedPassword(), stored);
        }

        // --clear before or after the setting; standard input is not read.
        const ToolRun cleared = runTool({"set-password", "--clear", "General.Password"}, "x\n");
        QCOMPARE(cleared.err, QString());
        QCOMPARE(cleared.exitCode, 0);
        // An empty string, not "(none)": the value still exists but is empty.
        QCOMPARE(storedPassword(), QString());
        QCOMPARE(runTool({"get", "General.Password"}).out, QStringLiteral("(empty)\n"));
        QCOMPARE(runTool({"set-password", "General.Password"}, "again\n").exitCode, 0);
        // --clear after the setting name works the same as before it.
        QCOMPARE(runTool({"set-password", "General.Password", "--clear"}).exitCode, 0);
        QCOMPARE(storedPassword(), QString());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // Every refusal message starts with "mailvane-config: " and ends with one newline.
        const auto row = [](const char* name, const QStringList& arguments, const char* error) {
            QTest::newRow(name) << arguments
                                << QStringLiteral("mailvane-config: ") + QLatin1String(error) +
                                       u'\n';
        };
        row("port not a number", {"set", "General.SMTPPort", "abc"},
            "General.SMTPPort: 'abc' is not a port number from 1 to 65535");
        row("port above 65535", {"set", "General.SMTPPort", "70000"},
            "General.SMTPPort: '70000' is not a port number from 1 to 65535");
        row("port 0", {"set", "General.SMTPPort", "0"},
            "General.SMTPPort: '0' is not a port number from 1 to 65535");
        row("port -1", {"set", "General.SMTPPort", "-1"},
            "General.SMTPPort: '-1' is not a port number from 1 to 65535");
        row("secure type 9", {"set", "General.SecureConnectionType", "9"},
            "General.SecureConnectionType: '9' is not 0 (none), 1 (TLS if available), 2 (TLS) "
            "or 3 (SSL)");
        row("secure type -1", {"set", "General.SecureConnectionType", "-1"},
            "General.SecureConnectionType: '-1' is not 0 (none), 1 (TLS if available), 2 (TLS) "
            "or 3 (SSL)");
        row("connect time limit 0", {"set", "Delivery.ConnectTimeout", "0"},
            "Delivery.ConnectTimeout: '0' is not a number of seconds above 0");
        row("reply time limit below 0", {"set", "Delivery.ReplyTimeout", "-5"},
            "Delivery.ReplyTimeout: '-5' is not a number of seconds above 0");
        // 99999999999 is beyond a 32-bit integer and gets the same refusal as a negative number.
        row("reply time limit too large", {"set", "Delivery.ReplyTimeout", "99999999999"},
            "Delivery.ReplyTimeout: '99999999999' is not a number of seconds above 0");
        row("quality above 10", {"set", "General.ResizeQuality", "11"},
            "General.ResizeQuality: '11' is not a quality from 0 to 10");
        row("width 0", {"set", "General.ResizeWidth", "0"},
            "General.ResizeWidth: '0' is not a width from 1 to 65535 pixels");
        row("boolean as a word", {"set", "General.Asis", "yes"},
            "General.Asis: 'yes' is not true, false, 1 or 0");
        row("unknown setting", {"set", "General.Nope", "1"},
            "unknown setting 'General.Nope' (mailvane-config list shows them all)");
        // Setting names are case-sensitive: "general.UserName" is unknown.
        row("unknown setting read", {"get", "general.UserName"},
            "unknown setting 'general.UserName' (mailvane-config list shows them all)");
        row("unknown branch", {"get", "Nope"},
            "unknown setting 'Nope' (mailvane-config list shows them all)");
        // A password given as an argument of set is refused (exit 1). Compare the "password as an
        // argument" row of usage_data, which passes one to set-password (exit 2).
        row("password on the command line", {"set", "General.Password", "x"},
            "General.Password holds a password: use set-password, which reads it from standard "
            "input");
        row("set-password on another setting", {"set-password", "General.UserName"},
            "General.UserName is not a password setting");
        row("a branch", {"set", "General", "1"}, "General is a group of settings, not a setting");
        row("empty pass phrase", {"set-passphrase"},
            "no pass phrase was given, so the pass phrase is left as it was");
    }
    // Each refusal exits with 1, says why and changes nothing.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        TempXdgHome home;
        const QString before = runTool({"list"}).out;
        // set-passphrase gets a bare newline so that its row is refused for an empty phrase. Every
        // other row gets "typed\n", so its refusal cannot come from missing input.
        const ToolRun result =
            runTool(arguments, arguments.first() == u"set-passphrase" ? QByteArray("\n")
                                                                      : QByteArray("typed\n"));
        QCOMPARE(result.err, error);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QString());
        // list before and after must match, so nothing was written.
        QCOMPARE(runTool({"list"}).out, before);
        // No refusal, including the empty pass phrase, creates the machine-wide hive.
        QVERIFY(!QFileInfo::exists(home.machineHive()));
    }

    // The limits themselves are accepted.
    void limitsAccepted_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value");
        QTest::newRow("port 1") << "General.SMTPPort"
                                << "1";
        QTest::newRow("port 65535") << "General.SMTPPort"
                                    << "65535";
        QTest::newRow("secure type 0") << "General.SecureConnectionType"
                                       << "0";
        QTest::newRow("secure type 3") << "General.SecureConnectionType"
                                       << "3";
        QTest::newRow("reply time limit 1") << "Delivery.ReplyTimeout"
                                            << "1";
        // 2147483647 is the largest 32-bit signed value and is accepted as a time limit.
        QTest::newRow("connect time limit 2147483647") << "Delivery.ConnectTimeout"
                                                       << "2147483647";
        QTest::newRow("quality 0") << "General.ResizeQuality"
                                   << "0";
    }
    void limitsAccepted()
    {
        QFETCH(QString, path);
        QFETCH(QString, value);
        TempXdgHome home;
        const ToolRun result = runTool({"set", path, value});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        // get prints exactly the value that was set.
        QCOMPARE(runTool({"get", path}).out, value + u'\n');
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("--clear without a setting") << QStringList{"set-password", "--clear"};
        QTest::newRow("--clear twice")
            << QStringList{"set-password", "--clear", "--clear", "General.Password"};
        QTest::newRow("unknown option")
            << QStringList{"set-password", "--wipe", "General.Password"};
        QTest::newRow("unknown command") << QStringList{"remove", "General.UserName"};
        QTest::newRow("get without a setting") << QStringList{"get"};
        QTest::newRow("set without a value") << QStringList{"set", "General.UserName"};
        // Extra arguments after set-password's setting are a usage error, not a refusal.
        QTest::newRow("password as an argument")
            << QStringList{"set-password", "General.Password", "x"};
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        TempXdgHome home;
        const ToolRun result = runTool(arguments);
        // Every malformed command line exits with 2 and starts standard error with the usage text.
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.startsWith("Usage: mailvane-config list\n"));
        // A usage error never creates the user hive.
        QVERIFY(!QFileInfo::exists(home.userHive()));
    }

    void help_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("-h") << "-h";
    }
    void help()
    {
        QFETCH(QString, option);
        TempXdgHome home;
        // --help and -h exit with 0 and print the usage text on standard output instead of
        // standard error.
        const ToolRun result = runTool({option});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QString());
        QVERIFY(result.out.startsWith("Usage: mailvane-config list\n"));
        QVERIFY(!QFileInfo::exists(home.userHive()));
    }

    void damagedStoreIsReported()
    {
        TempXdgHome home;
        QVERIFY(QDir().mkpath(QFileInfo(home.userHive()).absolutePath()));
        // Copying a file that is not a database to the hive's place makes list fail with exit 1,
        // naming the hive's path.
        QVERIFY(QFile::copy(TEST_DATA_DIR "/settings/not-a-database.db", home.userHive()));
        const ToolRun result = runTool({"list"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith(
                     QStringLiteral("mailvane-config: The settings database '%1' is damaged")
                         .arg(home.userHive())),
                 qPrintable(result.err));
    }

    // Passwords pass through the tool, so it must leave no core file, even where core files are
    // on: a program that dumps core (sleep) is the control.
    void leavesNoCoreFile()
    {
        TempXdgHome home;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The control: if even sleep leaves no core file in its folder, this system writes none
        // there and the check below would prove nothing.
        if (!crashWritesCore(folder.path(), QStringLiteral("sleep"), {"30"}, QString()))
            QSKIP("this system writes no core file into the crashing program's folder");
        // Emptying the folder keeps the control's core file from counting against the tool.
        QVERIFY(QDir(folder.path()).removeRecursively() && QDir().mkpath(folder.path()));
        // Killed while it waits for the password, after it has opened the store.
        QVERIFY(!crashWritesCore(folder.path(), QStringLiteral(MAILVANE_CONFIG),
                                 {"set-password", "General.Password"}, home.userHive()));
    }

    void passPhraseForAllUsers()
    {
        TempXdgHome home;
        // The phrase read from standard input, without its newline, becomes what passPhrase()
        // returns.
        const ToolRun result = runTool({"set-passphrase"}, "site phrase\n");
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(passPhrase(), QStringLiteral("site phrase"));
        QCOMPARE(runTool({"set-password", "General.Password"}, "pw\n").exitCode, 0);
        auto store = createPluginSettingsManager();
        openPluginStore(*store);
        // A password set after that is stored encrypted with the new phrase, not the default one.
        QCOMPARE(store->readParameter(param::kPassword).toString(),
                 encryptString(QStringLiteral("pw"), QStringLiteral("site phrase")));
    }
};

QTEST_GUILESS_MAIN(TestMailvaneConfig)
#include "tst_MailvaneConfig.moc"
