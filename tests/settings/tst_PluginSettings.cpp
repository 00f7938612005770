/*
 * Checks the plug-in settings store: its tree of three binary-data branches (General, Delivery,
 * Window) and their items, what a first run writes into the user hive, round trips of the mail
 * account with both passwords encrypted under the pass phrase, the pass phrase lookup in the
 * machine hive, a type error on opening, and isPasswordParameter. Tests that touch storage first
 * make a TempXdgHome so the hives live under a fresh home, and hiveRows queries a hive file with
 * SQL to show exactly what was stored. openedStore hands back a store that has already been
 * through openPluginStore, and tests call it before reading or writing.
 */
#include "platform/registry/Registry.h"
#include "settings/Crypto.h"
#include "settings/PluginSettings.h"
#include "tests/settings/VariantPrinting.h"
#include "tests/support/HiveRows.h"
#include "tests/support/TempXdgHome.h"

#include <QFileInfo>
#include <QTest>

using testsupport::hiveRows;
using testsupport::TempXdgHome;

using namespace mv;

namespace {

// Written without the leading backslash, as the hive lists key paths; baseKey reports the same
// path with one.
const QString kGeneralKey = QStringLiteral("Software\\mailvane.org\\Mailvane PlugIn\\1.0\\General");

std::unique_ptr<SettingsManager> openedStore()
{
    auto store = createPluginSettingsManager();
    openPluginStore(*store);
    return store;
}

MailSettings fullAccount()
{
    MailSettings account;
    account.UserName = QStringLiteral("ann@example.org");
    // Written through writeMailSettings, this password also shows that a stored value can keep
    // embedded zero characters.
    account.Password = QStringLiteral("abKGcd?xe6"); // its cipher text holds zero bytes
    account.SMTPServer = QStringLiteral("smtp.example.org");
    account.SecureConnectionType = 2;
    account.SMTPPort = 587;
    account.SMTPUserName = QStringLiteral("ann");
    // Five UTF-16 units, among them a control character and a character outside Latin-1, so
    // encryption is tried beyond plain ASCII.
    account.SMTPPassword = QString::fromUtf16(u"\u00e9\u00ff\u0001 \u5199", 5);
    account.UseSpecSMTP = true;
    account.UseUsernameWithoutServer = true;
    account.FromName = QStringLiteral("Ann Lee");
    return account;
}

// Reads the raw stored text with no decryption; a key that cannot be opened gives a marker, so it
// never compares equal to an empty stored string.
QString storedString(const QString& name)
{
    Registry registry;
    if (!registry.openKey(kGeneralKey, false))
        return QStringLiteral("(no key)");
    return registry.readString(name);
}

} // namespace

class TestPluginSettings : public QObject
{
    Q_OBJECT
  private slots:
    void firstRunWritesOnlyTheFourDefaults()
    {
        TempXdgHome home;
        auto store = openedStore();
        QCOMPARE(store->objectName(), QStringLiteral("AMSettingsManager"));
        QCOMPARE(store->baseKey(),
                 QStringLiteral("\\Software\\mailvane.org\\Mailvane PlugIn\\1.0"));
        // Only the General branch and its ancestors, down to the empty root, exist after a first
        // run; Delivery and Window are not created.
        QCOMPARE(hiveRows(home.userHive(), "SELECT path FROM keys ORDER BY path"),
                 (QStringList{"", "Software", "Software\\mailvane.org",
                              "Software\\mailvane.org\\Mailvane PlugIn",
                              "Software\\mailvane.org\\Mailvane PlugIn\\1.0", kGeneralKey}));
        // Just the four items with a default are written, and booleans are stored as DWORDs.
        QCOMPARE(
            hiveRows(home.userHive(), "SELECT key, name, type, value FROM listing ORDER BY name"),
            (QStringList{kGeneralKey + "|Asis|REG_DWORD|1",
                         kGeneralKey + "|SecureConnectionType|REG_DWORD|0",
                         kGeneralKey + "|UseSpecSMTP|REG_DWORD|0",
                         kGeneralKey + "|UseUsernameWithoutServer|REG_DWORD|0"}));
        // A first run never creates the machine hive.
        QVERIFY(!QFileInfo::exists(home.machineHive()));

        // Without a default, a missing value reads as null; a given default is returned in its
        // place, and the stored Asis of 1 reads as true.
        QCOMPARE(store->readParameter(param::kResizeWidth), Variant::null());
        QCOMPARE(store->readParameter(param::kResizeWidth, 640), Variant(640));
        QCOMPARE(store->readParameter(param::kAsis, true), Variant(true));
    }

    void generalParameters_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<Variant>("defaultValue");
        // The three arrays run in parallel by index, in the order the General branch holds its
        // children.
        const char* names[] = {"ResizeWidth",
                               "ResizeHeight",
                               "ResizeQuality",
                               "Asis",
                               "UserName",
                               "Password",
                               "SMTPServer",
                               "SMTPPort",
                               "SecureConnectionType",
                               "SMTPUserName",
                               "SMTPPassword",
                               "UseSpecSMTP",
                               "FromName",
                               "UseUsernameWithoutServer",
                               "KeepLocation"};
        const int types[] = {rtInteger, rtInteger, rtInteger, rtBoolean, rtString,
                             rtString,  rtString,  rtInteger, rtInteger, rtString,
                             rtString,  rtBoolean, rtString,  rtBoolean, rtBoolean};
        // Items with an empty default are not written on a first run; the four non-empty ones
        // match the four rows firstRunWritesOnlyTheFourDefaults expects.
        const Variant defaults[] = {Variant(), Variant(), Variant(), true,  Variant(),
                                    Variant(), Variant(), Variant(), 0,     Variant(),
                                    Variant(), false,     Variant(), false, Variant()};
        // Fifteen rows, the child count checked below.
        for (int i = 0; i < 15; ++i)
            QTest::newRow(names[i])
                << i << QString::fromLatin1(names[i]) << types[i] << defaults[i];
    }
    void generalParameters()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(Variant, defaultValue);
        // The tree is inspected without opening the store, so no home is needed.
        auto store = createPluginSettingsManager();
        const ParameterItem& general = store->parameters()[0];
        QCOMPARE(general.parameterName(), QStringLiteral("General"));
        QCOMPARE(general.parameterType(), rtBinaryData);
        QCOMPARE(general.parameters().count(), 15);
        QCOMPARE(general.parameters()[index].parameterName(), name); // in this order
        const ParameterItem& item = general.parameters()[index];
        QCOMPARE(int(item.parameterType()), type);
        QCOMPARE(item.defaultValue(), defaultValue);
        // Each item is per-user, read with its branch and written only on request.
        QVERIFY(item.personalValue() && !item.commonValue());
        QVERIFY(!item.loadOnRequest() && !item.saveOnChange());
        QCOMPARE(item.caption(), name);
    }

    void deliveryParameters()
    {
        auto store = createPluginSettingsManager();
        QCOMPARE(store->parameters().count(), 3);
        const ParameterItem& delivery = store->parameters()[1];
        QCOMPARE(delivery.parameterName(), QStringLiteral("Delivery"));
        QCOMPARE(delivery.parameterType(), rtBinaryData);
        QVERIFY(delivery.loadOnRequest()); // a first run leaves no trace of it
        const QStringList names{"ConnectTimeout", "ReplyTimeout", "ExtraCAFile",
                                "AllowPlainTextLogon"};
        const QList<int> types{rtInteger, rtInteger, rtString, rtBoolean};
        QCOMPARE(delivery.parameters().count(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const ParameterItem& item = delivery.parameters()[i];
            QCOMPARE(item.parameterName(), names[i]);
            QCOMPARE(int(item.parameterType()), types[i]);
            // With no default, none of these is written on a first run.
            QVERIFY(item.defaultValue().isEmpty());
            QVERIFY(item.personalValue() && !item.commonValue());
        }
    }

    // The composer's last geometry, in a branch of its own that a first run does not create.
    void windowParameters()
    {
        auto store = createPluginSettingsManager();
        QCOMPARE(store->parameters().count(), 3);
        const ParameterItem& window = store->parameters()[2];
        QCOMPARE(window.parameterName(), QStringLiteral("Window"));
        QCOMPARE(window.parameterType(), rtBinaryData);
        QVERIFY(window.loadOnRequest());
        QCOMPARE(window.parameters().count(), 1);
        const ParameterItem& item = window.parameters()[0];
        QCOMPARE(item.parameterName(), QStringLiteral("Geometry"));
        QCOMPARE(int(item.parameterType()), int(rtString));
        QVERIFY(item.defaultValue().isEmpty());
        QVERIFY(item.personalValue() && !item.commonValue());

        // Made only now: the tree checks above touch no storage.
        TempXdgHome home;
        auto opened = openedStore();
        QCOMPARE(opened->readParameter(param::kWindowGeometry), Variant::null());
        // The first write creates the Window key, and the string is stored as REG_SZ.
        opened->writeParameter(param::kWindowGeometry, QStringLiteral("AdnQywADAAA="));
        QCOMPARE(
            hiveRows(home.userHive(),
                     "SELECT key, name, type FROM listing WHERE name = 'Geometry'"),
            QStringList{"Software\\mailvane.org\\Mailvane PlugIn\\1.0\\Window|Geometry|REG_SZ"});
        // A fresh store reads the value back from the hive.
        QCOMPARE(openedStore()->readParameter(param::kWindowGeometry),
                 Variant(QStringLiteral("AdnQywADAAA=")));
    }

    void deliveryValuesGetTheirOwnKey()
    {
        TempXdgHome home;
        auto store = openedStore();
        QCOMPARE(store->readParameter(param::kReplyTimeout), Variant::null());
        // A 32-bit integer is stored as a DWORD.
        store->writeParameter(param::kReplyTimeout, qint32(90));
        store->writeParameter(param::kExtraCAFile, QStringLiteral("/srv/ca.pem"));
        const QString deliveryKey =
            QStringLiteral("Software\\mailvane.org\\Mailvane PlugIn\\1.0\\Delivery");
        QCOMPARE(hiveRows(home.userHive(), "SELECT key, name, type, value FROM listing WHERE "
                                           "name IN ('ReplyTimeout', 'ExtraCAFile') ORDER BY name"),
                 (QStringList{deliveryKey + "|ExtraCAFile|REG_SZ|/srv/ca.pem",
                              deliveryKey + "|ReplyTimeout|REG_DWORD|90"}));
        QCOMPARE(openedStore()->readParameter(param::kReplyTimeout), Variant(90));
        // The account's key is untouched.
        const QByteArray countGeneral =
            ("SELECT count(*) FROM listing WHERE key = '" + kGeneralKey + "'").toUtf8();
        // General still holds only its four first-run values.
        QCOMPARE(hiveRows(home.userHive(), countGeneral.constData()), QStringList{"4"});
    }

    void firstRunMailSettings()
    {
        TempXdgHome home;
        auto store = openedStore();
        MailSettings settings = fullAccount();
        // Reading sets every field, so the filled-in account turns into a default MailSettings,
        // whose SMTPPort is 25 even though no port is stored.
        readMailSettings(*store, settings);
        QCOMPARE(settings, MailSettings());
        QCOMPARE(settings.SMTPPort, 25);
    }

    void accountRoundTripsEncrypted()
    {
        TempXdgHome home;
        const MailSettings account = fullAccount();
        writeMailSettings(*openedStore(), account);
        // With no phrase in the machine hive, the built-in default applies.
        const QString phrase = QLatin1String(kDefaultPassPhrase);
        // The stored text equals encryptString's result for the same input and phrase.
        QCOMPARE(storedString("Password"), encryptString(account.Password, phrase));
        QVERIFY(storedString("Password").contains(QChar(0)));
        QCOMPARE(storedString("SMTPPassword"), encryptString(account.SMTPPassword, phrase));
        QVERIFY(storedString("SMTPPassword") != account.SMTPPassword);

        MailSettings back;
        readMailSettings(*openedStore(), back);
        QCOMPARE(back, account);
    }

    void emptyPasswordStaysEmpty()
    {
        TempXdgHome home;
        MailSettings account = fullAccount();
        account.Password.clear();
        auto store = openedStore();
        writeMailSettings(*store, account);
        // An empty password is stored empty, not encrypted.
        QCOMPARE(storedString("Password"), QString());
        MailSettings back;
        readMailSettings(*store, back);
        QCOMPARE(back.Password, QString());
    }

    void passPhraseSetting()
    {
        TempXdgHome home;
        QCOMPARE(passPhrase(), QLatin1String(kDefaultPassPhrase));
        {
            // Each Registry lives in its own block, so it is gone before passPhrase reads.
            Registry machine(RegistryRoot::LocalMachine);
            QVERIFY(machine.openKey(QLatin1String(kPassPhraseKey), true));
            machine.writeString(QLatin1String(kPassPhraseValue), QString());
        }
        QCOMPARE(passPhrase(), QLatin1String(kDefaultPassPhrase)); // empty counts as unset
        {
            Registry machine(RegistryRoot::LocalMachine);
            QVERIFY(machine.openKey(QLatin1String(kPassPhraseKey), true));
            machine.writeString(QLatin1String(kPassPhraseValue), QStringLiteral("site phrase"));
        }
        QCOMPARE(passPhrase(), QStringLiteral("site phrase"));
        const MailSettings account = fullAccount();
        writeMailSettings(*openedStore(), account);
        QCOMPARE(storedString("Password"),
                 encryptString(account.Password, QStringLiteral("site phrase")));
        MailSettings back;
        readMailSettings(*openedStore(), back);
        QCOMPARE(back, account);
        // The first-run key holds nothing of it.
        QCOMPARE(
            hiveRows(home.userHive(), "SELECT count(*) FROM listing WHERE name = 'PassPhrase'"),
            QStringList{"0"});
    }

    void wrongStoredTypeReachesTheCaller()
    {
        TempXdgHome home;
        // The first store writes the first-run defaults and is then dropped.
        openedStore();
        {
            Registry registry;
            QVERIFY(registry.openKey(kGeneralKey, false));
            // An integer item now holds a string.
            registry.writeString(QStringLiteral("SMTPPort"), QStringLiteral("587"));
        }
        auto store = createPluginSettingsManager();
        // Opening reports the type mismatch by throwing a std::exception that names the value.
        try {
            openPluginStore(*store);
            QFAIL("opening must fail");
        } catch (const std::exception& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Invalid data type for 'SMTPPort'"));
        }
    }

    void passwordParameters_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("password");
        QTest::newRow("account password") << "General.Password" << true;
        QTest::newRow("logon password") << "General.SMTPPassword" << true;
        // A leading blank and an empty element still count as a password path.
        QTest::newRow("blanks and empty elements") << " General..Password" << true;
        // The names are matched with case.
        QTest::newRow("other case") << "General.password" << false;
        QTest::newRow("user name") << "General.UserName" << false;
        // A name without its branch does not match.
        QTest::newRow("without branch") << "Password" << false;
    }
    void passwordParameters()
    {
        QFETCH(QString, path);
        QFETCH(bool, password);
        QCOMPARE(isPasswordParameter(path), password);
    }
};

// These tests need no application object.
QTEST_APPLESS_MAIN(TestPluginSettings)
#include "tst_PluginSettings.moc"
