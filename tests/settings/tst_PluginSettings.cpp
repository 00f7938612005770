#include "settings/Crypto.h"
#include "tests/platform/registry/HiveRows.h"
#include "settings/PluginSettings.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/TempXdgHome.h"
#include "tests/settings/VariantPrinting.h"

#include <QFileInfo>
#include <QTest>

using namespace mv;

namespace {

const QString kGeneralKey = QStringLiteral("Software\\mailvane.org\\Mailvane PlugIn\\1.0\\General");

std::unique_ptr<TAMSettingsManager> OpenedStore()
{
    auto store = CreatePluginSettingsManager();
    OpenPluginStore(*store);
    return store;
}

MailSettings FullAccount()
{
    MailSettings account;
    account.UserName = QStringLiteral("ann@example.org");
    account.Password = QStringLiteral("abKGcd?xe6"); // its cipher text holds zero bytes
    account.SMTPServer = QStringLiteral("smtp.example.org");
    account.SecureConnectionType = 2;
    account.SMTPPort = 587;
    account.SMTPUserName = QStringLiteral("ann");
    account.SMTPPassword = QString::fromUtf16(u"\u00e9\u00ff\u0001 \u5199", 5);
    account.UseSpecSMTP = true;
    account.UseUsernameWithoutServer = true;
    account.FromName = QStringLiteral("Ann Lee");
    return account;
}

QString StoredString(const QString& name)
{
    Registry registry;
    if (!registry.OpenKey(kGeneralKey, false))
        return QStringLiteral("(no key)");
    return registry.ReadString(name);
}

} // namespace

class TestPluginSettings : public QObject
{
    Q_OBJECT
  private slots:
    void firstRunWritesOnlyTheFourDefaults()
    {
        TempXdgHome home;
        auto store = OpenedStore();
        QCOMPARE(store->objectName(), QStringLiteral("AMSettingsManager"));
        QCOMPARE(store->BaseKey(),
                 QStringLiteral("\\Software\\mailvane.org\\Mailvane PlugIn\\1.0"));
        QCOMPARE(HiveRows(home.UserHive(), "SELECT path FROM keys ORDER BY path"),
                 (QStringList{"", "Software", "Software\\mailvane.org",
                              "Software\\mailvane.org\\Mailvane PlugIn",
                              "Software\\mailvane.org\\Mailvane PlugIn\\1.0", kGeneralKey}));
        QCOMPARE(
            HiveRows(home.UserHive(), "SELECT key, name, type, value FROM listing ORDER BY name"),
            (QStringList{kGeneralKey + "|Asis|REG_DWORD|1",
                         kGeneralKey + "|SecureConnectionType|REG_DWORD|0",
                         kGeneralKey + "|UseSpecSMTP|REG_DWORD|0",
                         kGeneralKey + "|UseUsernameWithoutServer|REG_DWORD|0"}));
        QVERIFY(!QFileInfo::exists(home.MachineHive()));

        QCOMPARE(store->ReadParameter(param::ResizeWidth), Variant::Null());
        QCOMPARE(store->ReadParameter(param::ResizeWidth, 640), Variant(640));
        QCOMPARE(store->ReadParameter(param::Asis, true), Variant(true));
    }

    void generalParameters_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<Variant>("defaultValue");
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
                               "UseUsernameWithoutServer"};
        const int types[] = {rtInteger, rtInteger, rtInteger, rtBoolean, rtString,
                             rtString,  rtString,  rtInteger, rtInteger, rtString,
                             rtString,  rtBoolean, rtString,  rtBoolean};
        const Variant defaults[] = {Variant(), Variant(), Variant(), true, Variant(),
                                    Variant(), Variant(), Variant(), 0,    Variant(),
                                    Variant(), false,     Variant(), false};
        for (int i = 0; i < 14; ++i)
            QTest::newRow(names[i])
                << i << QString::fromLatin1(names[i]) << types[i] << defaults[i];
    }
    void generalParameters()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(Variant, defaultValue);
        auto store = CreatePluginSettingsManager();
        const TAMApplParamItem& general = store->Parameters()[0];
        QCOMPARE(general.ParameterName(), QStringLiteral("General"));
        QCOMPARE(general.ParameterType(), rtBinaryData);
        QCOMPARE(general.Parameters().Count(), 14);
        QCOMPARE(general.Parameters()[index].ParameterName(), name); // in this order
        const TAMApplParamItem& item = general.Parameters()[index];
        QCOMPARE(int(item.ParameterType()), type);
        QCOMPARE(item.DefaultValue(), defaultValue);
        QVERIFY(item.PersonalValue() && !item.CommonValue());
        QVERIFY(!item.LoadOnRequest() && !item.SaveOnChange());
        QCOMPARE(item.Caption(), name);
    }

    void deliveryParameters()
    {
        auto store = CreatePluginSettingsManager();
        QCOMPARE(store->Parameters().Count(), 2);
        const TAMApplParamItem& delivery = store->Parameters()[1];
        QCOMPARE(delivery.ParameterName(), QStringLiteral("Delivery"));
        QCOMPARE(delivery.ParameterType(), rtBinaryData);
        QVERIFY(delivery.LoadOnRequest()); // a first run leaves no trace of it
        const QStringList names{"ConnectTimeout", "ReplyTimeout", "ExtraCAFile"};
        const QList<int> types{rtInteger, rtInteger, rtString};
        QCOMPARE(delivery.Parameters().Count(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const TAMApplParamItem& item = delivery.Parameters()[i];
            QCOMPARE(item.ParameterName(), names[i]);
            QCOMPARE(int(item.ParameterType()), types[i]);
            QVERIFY(item.DefaultValue().IsEmpty());
            QVERIFY(item.PersonalValue() && !item.CommonValue());
        }
    }

    void deliveryValuesGetTheirOwnKey()
    {
        TempXdgHome home;
        auto store = OpenedStore();
        QCOMPARE(store->ReadParameter(param::ReplyTimeout), Variant::Null());
        store->WriteParameter(param::ReplyTimeout, qint32(90));
        store->WriteParameter(param::ExtraCAFile, QStringLiteral("/srv/ca.pem"));
        const QString deliveryKey =
            QStringLiteral("Software\\mailvane.org\\Mailvane PlugIn\\1.0\\Delivery");
        QCOMPARE(HiveRows(home.UserHive(), "SELECT key, name, type, value FROM listing WHERE "
                                           "name IN ('ReplyTimeout', 'ExtraCAFile') ORDER BY name"),
                 (QStringList{deliveryKey + "|ExtraCAFile|REG_SZ|/srv/ca.pem",
                              deliveryKey + "|ReplyTimeout|REG_DWORD|90"}));
        QCOMPARE(OpenedStore()->ReadParameter(param::ReplyTimeout), Variant(90));
        // The account's key is untouched.
        const QByteArray countGeneral =
            ("SELECT count(*) FROM listing WHERE key = '" + kGeneralKey + "'").toUtf8();
        QCOMPARE(HiveRows(home.UserHive(), countGeneral.constData()), QStringList{"4"});
    }

    void firstRunMailSettings()
    {
        TempXdgHome home;
        auto store = OpenedStore();
        MailSettings settings = FullAccount();
        ReadMailSettings(*store, settings);
        QCOMPARE(settings, MailSettings());
        QCOMPARE(settings.SMTPPort, 25);
    }

    void accountRoundTripsEncrypted()
    {
        TempXdgHome home;
        const MailSettings account = FullAccount();
        WriteMailSettings(*OpenedStore(), account);
        const QString phrase = QLatin1String(kDefaultPassPhrase);
        QCOMPARE(StoredString("Password"), EncryptString(account.Password, phrase));
        QVERIFY(StoredString("Password").contains(QChar(0)));
        QCOMPARE(StoredString("SMTPPassword"), EncryptString(account.SMTPPassword, phrase));
        QVERIFY(StoredString("SMTPPassword") != account.SMTPPassword);

        MailSettings back;
        ReadMailSettings(*OpenedStore(), back);
        QCOMPARE(back, account);
    }

    void emptyPasswordStaysEmpty()
    {
        TempXdgHome home;
        MailSettings account = FullAccount();
        account.Password.clear();
        auto store = OpenedStore();
        WriteMailSettings(*store, account);
        QCOMPARE(StoredString("Password"), QString());
        MailSettings back;
        ReadMailSettings(*store, back);
        QCOMPARE(back.Password, QString());
    }

    void passPhraseSetting()
    {
        TempXdgHome home;
        QCOMPARE(PassPhrase(), QLatin1String(kDefaultPassPhrase));
        {
            Registry machine(RegistryRoot::LocalMachine);
            QVERIFY(machine.OpenKey(QLatin1String(kPassPhraseKey), true));
            machine.WriteString(QLatin1String(kPassPhraseValue), QString());
        }
        QCOMPARE(PassPhrase(), QLatin1String(kDefaultPassPhrase)); // empty counts as unset
        {
            Registry machine(RegistryRoot::LocalMachine);
            QVERIFY(machine.OpenKey(QLatin1String(kPassPhraseKey), true));
            machine.WriteString(QLatin1String(kPassPhraseValue), QStringLiteral("site phrase"));
        }
        QCOMPARE(PassPhrase(), QStringLiteral("site phrase"));
        const MailSettings account = FullAccount();
        WriteMailSettings(*OpenedStore(), account);
        QCOMPARE(StoredString("Password"),
                 EncryptString(account.Password, QStringLiteral("site phrase")));
        MailSettings back;
        ReadMailSettings(*OpenedStore(), back);
        QCOMPARE(back, account);
        // The first-run key holds nothing of it.
        QCOMPARE(
            HiveRows(home.UserHive(), "SELECT count(*) FROM listing WHERE name = 'PassPhrase'"),
            QStringList{"0"});
    }

    void wrongStoredTypeReachesTheCaller()
    {
        TempXdgHome home;
        OpenedStore();
        {
            Registry registry;
            QVERIFY(registry.OpenKey(kGeneralKey, false));
            registry.WriteString(QStringLiteral("SMTPPort"), QStringLiteral("587"));
        }
        auto store = CreatePluginSettingsManager();
        try {
            OpenPluginStore(*store);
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
        QTest::newRow("blanks and empty elements") << " General..Password" << true;
        QTest::newRow("other case") << "General.password" << false;
        QTest::newRow("user name") << "General.UserName" << false;
        QTest::newRow("without branch") << "Password" << false;
    }
    void passwordParameters()
    {
        QFETCH(QString, path);
        QFETCH(bool, password);
        QCOMPARE(IsPasswordParameter(path), password);
    }
};

QTEST_APPLESS_MAIN(TestPluginSettings)
#include "tst_PluginSettings.moc"
