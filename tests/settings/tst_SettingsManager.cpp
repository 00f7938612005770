/*
 * Exercises SettingsManager against a private settings database. makeStore builds a parameter tree
 * with a per-user "Prefs" branch, a machine-wide "Policy" branch and a parameter stored nowhere;
 * openStore writes the missing defaults and loads current values; readParameter and writeParameter
 * address parameters by dotted paths. The helpers either list the hives directly through hiveRows
 * or write values behind the store's back through Registry under kPrefsKey, so each test can
 * compare what the store reports with what the database holds. errorOf turns a thrown
 * std::exception into its message, which the tests compare word for word. Further tests cover the
 * flag inheritance rules, assign, the shell folder lists and the active switch.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "settings/SettingsError.h"
#include "settings/SettingsManager.h"
#include "tests/settings/VariantPrinting.h"
#include "tests/support/HiveRows.h"
#include "tests/support/TempXdgHome.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

using testsupport::hiveRows;
using testsupport::TempXdgHome;

using namespace mv;

// Registers RegistryValue with the meta-type system so it can serve as a QTest data column in
// wrongStoredTypesFail_data.
Q_DECLARE_METATYPE(mv::RegistryValue)

namespace {

// The full key of the "Prefs" branch, built from makeStore's company, product and version; the
// helpers that write behind the store open this key.
const QString kPrefsKey = QStringLiteral("\\Software\\Mailvane Test\\Store\\2.5\\Prefs");

// Appends a parameter and returns a reference into params, so callers can set flags on it or add
// children to it.
ParameterItem& addParameter(ParameterList& params, const char* name, ParameterType type,
                            const Variant& defaultValue = Variant())
{
    ParameterItem& item = params.add();
    item.setParameterName(QLatin1String(name));
    item.setParameterType(type);
    item.setDefaultValue(defaultValue);
    return item;
}

// A store with every parameter type: "Prefs" per user, "Policy" machine-wide, "Loose" nowhere.
std::unique_ptr<SettingsManager> makeStore(bool withPolicy = true)
{
    auto store = std::make_unique<SettingsManager>();
    store->setCompanyName(QStringLiteral("Mailvane Test"));
    store->setProductName(QStringLiteral("Store"));
    store->setVersion(QStringLiteral("2.5"));
    // rtBinaryData marks a branch: its children hold the values, and reading the branch itself
    // gives null.
    ParameterItem& prefs = addParameter(store->parameters(), "Prefs", rtBinaryData);
    // Personal means stored in the user hive; the children added below are created after this call
    // and so start with the flag.
    prefs.setPersonalValue(true);
    ParameterList& p = prefs.parameters();
    addParameter(p, "Flag", rtBoolean, true);
    addParameter(p, "Count", rtInteger, 3);
    addParameter(p, "Money", rtCurrency, Currency{12345});
    addParameter(p, "Born", rtDate, DateTime{45000});
    // Stamp, Clock and NoDefault have no default, so opening writes nothing for them and their
    // current value stays empty.
    addParameter(p, "Stamp", rtDateTime);
    addParameter(p, "Ratio", rtFloat, 0.25);
    addParameter(p, "Name", rtString, "anon");
    addParameter(p, "Clock", rtTime);
    addParameter(p, "NoDefault", rtString);
    if (withPolicy) {
        ParameterItem& policy = addParameter(store->parameters(), "Policy", rtBinaryData);
        // Common means stored in the machine hive, where opening writes Limit's default.
        policy.setCommonValue(true);
        addParameter(policy.parameters(), "Limit", rtInteger, 10);
    }
    // Neither flag is set, so Loose is never stored: reads give its default and writes leave both
    // hives untouched.
    addParameter(store->parameters(), "Loose", rtString, "x");
    return store;
}

// Returns the what() text of a std::exception the action throws, or an empty string when it throws
// nothing; other exception types are not caught.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Every value in the hive as "key|name|type|value", ordered by key and name so that whole listings
// can be compared.
QStringList listing(const QString& hive)
{
    return hiveRows(hive, "SELECT key, name, type, value FROM listing ORDER BY key, name");
}

QString storedValue(const QString& hive, const QString& name)
{
    // Gives "type value" of the first value with that name in any key, or an empty string when
    // there is none, since value(0) on an empty list is empty; the name goes into the SQL text as
    // it is.
    const QStringList rows =
        hiveRows(hive, QStringLiteral("SELECT type || ' ' || value FROM listing WHERE name = '%1'")
                           .arg(name)
                           .toUtf8()
                           .constData());
    return rows.value(0);
}

// Writes straight into the database, bypassing the store, to act as another writer; a failing
// QVERIFY here returns from this helper only, and the calling test goes on.
void writeBehindTheStore(const QString& name, const RegistryValue& value)
{
    Registry registry;
    QVERIFY(registry.openKey(kPrefsKey, true));
    registry.writeValue(name, value);
}

void writeStringBehindTheStore(const QString& name, const QString& text)
{
    Registry registry;
    QVERIFY(registry.openKey(kPrefsKey, true));
    registry.writeString(name, text);
}

} // namespace

class TestSettingsManager : public QObject
{
    Q_OBJECT
  private slots:
    void openingWritesEveryMissingDefaultInItsForm()
    {
        TempXdgHome home;
        auto store = makeStore();
        QCOMPARE(store->version(), QStringLiteral("2.5"));
        store->openStore();
        QCOMPARE(store->baseKey(), QStringLiteral("\\Software\\Mailvane Test\\Store\\2.5"));
        // The trailing "|" lets each expected row continue with name, type and value.
        const QString prefs = QStringLiteral("Software\\Mailvane Test\\Store\\2.5\\Prefs|");
        // Only parameters with a default appear. Money's Currency{12345} shows as the bytes 39 30
        // followed by zeros, since 12345 is 0x3039 in little-endian order.
        QCOMPARE(
            listing(home.userHive()),
            (QStringList{prefs + "Born|REG_BINARY|0000000000F9E540", prefs + "Count|REG_DWORD|3",
                         prefs + "Flag|REG_DWORD|1", prefs + "Money|REG_BINARY|3930000000000000",
                         prefs + "Name|REG_SZ|anon", prefs + "Ratio|REG_BINARY|000000000000D03F"}));
        QCOMPARE(listing(home.machineHive()),
                 QStringList{"Software\\Mailvane Test\\Store\\2.5\\Policy|Limit|REG_DWORD|10"});
        ParameterList& p = store->parameters()[0].parameters();
        // The currency is loaded back as a Currency, not as its raw bytes.
        QCOMPARE(p[p.indexOf("Money")].currentValue(), Variant(Currency{12345}));
        QCOMPARE(p[p.indexOf("Stamp")].currentValue(), Variant());
    }

    void openingReadsStoredValues()
    {
        TempXdgHome home;
        // The first opening creates the key and its defaults; the writes below then change the
        // stored values.
        makeStore()->openStore();
        writeStringBehindTheStore(QStringLiteral("Name"), QStringLiteral("Ann"));
        // The explicit length of 4 keeps the three zero bytes, which a plain char* argument would
        // end at.
        writeBehindTheStore(QStringLiteral("Flag"), {RegType::kDWord, QByteArray("\x07\0\0\0", 4)});
        auto store = makeStore();
        store->openStore();
        ParameterList& p = store->parameters()[0].parameters();
        QCOMPARE(p[p.indexOf("Name")].currentValue(), Variant("Ann"));
        QCOMPARE(p[p.indexOf("Flag")].currentValue(), Variant(true)); // any non-zero number
        // Opening again does not overwrite a stored value with its default.
        QCOMPARE(storedValue(home.userHive(), "Name"), QStringLiteral("REG_SZ Ann"));
    }

    void readingGoesToTheStore()
    {
        TempXdgHome home;
        auto store = makeStore();
        store->openStore();
        // With no default and nothing stored the read is null; a fallback takes the place of a
        // missing value, for Stamp as well, but Count's stored 3 wins over its fallback 99.
        QCOMPARE(store->readParameter("Prefs.NoDefault"), Variant::null());
        QCOMPARE(store->readParameter("Prefs.NoDefault", "fallback"), Variant("fallback"));
        QCOMPARE(store->readParameter("Prefs.Stamp", DateTime{1}), Variant(DateTime{1}));
        QCOMPARE(store->readParameter("Prefs.Count", 99), Variant(3));
        QCOMPARE(store->readParameter("Loose"), Variant("x"));    // stored nowhere: its default
        QCOMPARE(store->readParameter("Prefs"), Variant::null()); // a branch has no value

        // Changed by someone else: read anew, while CurrentValue keeps the value loaded.
        writeStringBehindTheStore(QStringLiteral("Name"), QStringLiteral("changed"));
        QCOMPARE(store->readParameter("Prefs.Name"), Variant("changed"));
        QCOMPARE(store->findParameter("Prefs.Name").currentValue(), Variant("anon"));
    }

    void writingStoresTheParameterForm_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("stored");
        // Each row writes one value and expects the type and value that the listing shows for it.
        QTest::newRow("boolean") << "Prefs.Flag" << Variant(false) << "REG_DWORD 0";
        QTest::newRow("text to integer") << "Prefs.Count" << Variant("42") << "REG_DWORD 42";
        // The listing shows the DWORD as signed.
        QTest::newRow("negative integer") << "Prefs.Count" << Variant(-7) << "REG_DWORD -7";
        // 1.5 is stored as the integer 15000 (0x3A98, bytes 98 3A), that is 1.5 scaled by 10000.
        QTest::newRow("double to currency")
            << "Prefs.Money" << Variant(1.5) << "REG_BINARY 983A000000000000";
        QTest::newRow("date") << "Prefs.Born" << Variant(DateTime{45000.5})
                              << "REG_BINARY 0000000010F9E540";
        // The text is parsed into a date and gives the same bytes as Born's default.
        QTest::newRow("text to date and time")
            << "Prefs.Stamp" << Variant("2023-03-15") << "REG_BINARY 0000000000F9E540";
        // An integer written to a float gives the same eight bytes as the date of the same number,
        // so both are stored in the same double form.
        QTest::newRow("integer to float")
            << "Prefs.Ratio" << Variant(45000) << "REG_BINARY 0000000000F9E540";
        QTest::newRow("integer to string") << "Prefs.Name" << Variant(7) << "REG_SZ 7";
        // A boolean written to a string is stored as the text "True".
        QTest::newRow("boolean to string") << "Prefs.Name" << Variant(true) << "REG_SZ True";
    }
    void writingStoresTheParameterForm()
    {
        QFETCH(QString, path);
        QFETCH(Variant, value);
        QFETCH(QString, stored);
        TempXdgHome home;
        auto store = makeStore();
        store->openStore();
        store->writeParameter(path, value);
        // The value name is the last element of the path.
        QCOMPARE(storedValue(home.userHive(), path.section('.', -1)), stored);
        // The current value keeps the Variant as given, such as the text "42", not its converted
        // form.
        QCOMPARE(store->findParameter(path).currentValue(), value);
    }

    void conversionFailureWritesNothing()
    {
        TempXdgHome home;
        auto store = makeStore();
        store->openStore();
        // Conversion fails before anything is written, so both the stored and the current value
        // stay at 3.
        QCOMPARE(errorOf([&] { store->writeParameter("Prefs.Count", "many"); }),
                 QStringLiteral("Could not convert variant of type (String) into type (Integer)"));
        QCOMPARE(storedValue(home.userHive(), "Count"), QStringLiteral("REG_DWORD 3"));
        QCOMPARE(store->findParameter("Prefs.Count").currentValue(), Variant(3));
    }

    void writeIsSkippedOnlyWhenUnchanged()
    {
        TempXdgHome home;
        auto store = makeStore();
        store->openStore();
        store->writeParameter("Prefs.Name", "Ann");
        writeStringBehindTheStore(QStringLiteral("Name"), QStringLiteral("Bob"));
        // Same as the value last written: the store is not touched.
        store->writeParameter("Prefs.Name", "Ann");
        // The skip compares with the value last written, not with the database, so the "Bob"
        // written behind the store is left in place.
        QCOMPARE(storedValue(home.userHive(), "Name"), QStringLiteral("REG_SZ Bob"));
        store->writeParameter("Prefs.Name", "Cid");
        QCOMPARE(storedValue(home.userHive(), "Name"), QStringLiteral("REG_SZ Cid"));

        // The same number as text is a different value and is written.
        writeBehindTheStore(QStringLiteral("Count"),
                            {RegType::kDWord, QByteArray("\x09\0\0\0", 4)});
        store->writeParameter("Prefs.Count", "3");
        // The 9 written behind the store is replaced, so this write did go through.
        QCOMPARE(storedValue(home.userHive(), "Count"), QStringLiteral("REG_DWORD 3"));

        // Never loaded (Empty): the first write always goes to the store.
        writeStringBehindTheStore(QStringLiteral("NoDefault"), QStringLiteral("other"));
        QCOMPARE(store->findParameter("Prefs.NoDefault").currentValue(), Variant());
        store->writeParameter("Prefs.NoDefault", "mine");
        QCOMPARE(storedValue(home.userHive(), "NoDefault"), QStringLiteral("REG_SZ mine"));
    }

    void zeroCharactersSurvive()
    {
        TempXdgHome home;
        auto store = makeStore();
        store->openStore();
        // Five UTF-16 units, three of them NUL; the explicit size keeps them all, where reading up
        // to the first NUL would give an empty string.
        const QString text = QString::fromUtf16(u"\0a\0b\0", 5);
        store->writeParameter("Prefs.Name", text);
        const QString back = store->readParameter("Prefs.Name").toString();
        // The size is checked first, because a store that stopped at a NUL would return an empty
        // string.
        QCOMPARE(back.size(), 5);
        QCOMPARE(back, text);
    }

    void wrongStoredTypesFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<RegistryValue>("stored");
        // The text "3" with its terminator stands where a DWORD belongs.
        QTest::newRow("string where an integer belongs")
            << "Count" << RegistryValue{RegType::kString, QByteArray("3\0", 2)};
        QTest::newRow("binary where a boolean belongs")
            << "Flag" << RegistryValue{RegType::kBinary, QByteArray(4, 1)};
        QTest::newRow("dword where a string belongs")
            << "Name" << RegistryValue{RegType::kDWord, QByteArray(4, 0)};
        // Four bytes for a float and sixteen for currency both fail, so a binary value of the
        // wrong length counts as the wrong type.
        QTest::newRow("short binary for a float")
            << "Ratio" << RegistryValue{RegType::kBinary, QByteArray(4, 0)};
        QTest::newRow("long binary for currency")
            << "Money" << RegistryValue{RegType::kBinary, QByteArray(16, 0)};
        QTest::newRow("dword for a date")
            << "Born" << RegistryValue{RegType::kDWord, QByteArray(4, 0)};
    }
    void wrongStoredTypesFail()
    {
        QFETCH(QString, name);
        QFETCH(RegistryValue, stored);
        TempXdgHome home;
        writeBehindTheStore(name, stored);
        const QString expected = QStringLiteral("Invalid data type for '%1'").arg(name);
        auto store = makeStore();
        // Opening fails on the bad value, and a later read through the same store fails again with
        // the same message.
        QCOMPARE(errorOf([&] { store->openStore(); }), expected);
        QCOMPARE(errorOf([&] { store->readParameter("Prefs." + name); }), expected);
    }

    void pathForms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        // Blanks, empty elements and outer dots are dropped, so the first four paths all reach
        // Prefs.Name.
        QTest::newRow("plain") << "Prefs.Name"
                               << "";
        QTest::newRow("empty element") << "Prefs..Name"
                                       << "";
        QTest::newRow("blank after the dot") << "Prefs. Name"
                                             << "";
        QTest::newRow("blanks and outer dots") << " .Prefs.  Name."
                                               << "";
        // A name that is not found gives index -1, which is reported as an out-of-bounds index.
        QTest::newRow("names are case-sensitive") << "Prefs.name"
                                                  << "List index out of bounds (-1)";
        QTest::newRow("unknown branch") << "Nope.Name"
                                        << "List index out of bounds (-1)";
        // A path deeper than the tree fails in the same way.
        QTest::newRow("too deep") << "Prefs.Name.More"
                                  << "List index out of bounds (-1)";
        QTest::newRow("empty path") << ""
                                    << "List index out of bounds (-1)";
    }
    void pathForms()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        TempXdgHome home;
        auto store = makeStore();
        store->openStore();
        // A snapshot of the listing, to show that a failing path neither reads nor writes
        // anything.
        const QStringList before = listing(home.userHive());
        QCOMPARE(errorOf([&] { store->writeParameter(path, "via path"); }), error);
        if (error.isEmpty()) {
            QCOMPARE(storedValue(home.userHive(), "Name"), QStringLiteral("REG_SZ via path"));
            QCOMPARE(store->readParameter(path), Variant("via path"));
        } else {
            QCOMPARE(errorOf([&] { store->readParameter(path); }), error);
            QCOMPARE(listing(home.userHive()), before); // nothing read or written
        }
    }

    void storedNowhereIsLeftAlone()
    {
        TempXdgHome home;
        auto store = makeStore();
        store->openStore();
        store->writeParameter("Loose", "y");
        // Even the current value stays empty, while readParameter still returns the default "x".
        QCOMPARE(store->findParameter("Loose").currentValue(), Variant());
        QCOMPARE(storedValue(home.userHive(), "Loose"), QString());
        QCOMPARE(storedValue(home.machineHive(), "Loose"), QString());
    }

    // A branch loaded on request is passed over by opening: no key, no default written; reads
    // and writes still reach the database.
    void loadOnRequestWaitsForUse()
    {
        TempXdgHome home;
        // Built twice so that a second, freshly opened store can show that the value written by
        // the first was kept.
        const auto makeLaterStore = [] {
            auto store = makeStore(false);
            ParameterItem& later = addParameter(store->parameters(), "Later", rtBinaryData);
            later.setPersonalValue(true);
            // Load on request: opening passes over this branch and its child.
            later.setLoadOnRequest(true);
            addParameter(later.parameters(), "Depth", rtInteger, 4).setPersonalValue(true);
            store->openStore();
            return store;
        };
        auto store = makeLaterStore();
        // The keys table has no key for Later after opening.
        QVERIFY(!hiveRows(home.userHive(), "SELECT path FROM keys").join(u'|').contains("Later"));
        QCOMPARE(storedValue(home.userHive(), "Depth"), QString());
        // Nothing is stored yet, so the read falls back to the default.
        QCOMPARE(store->readParameter("Later.Depth"), Variant(4)); // its default
        store->writeParameter("Later.Depth", 9);
        QCOMPARE(storedValue(home.userHive(), "Depth"), QStringLiteral("REG_DWORD 9"));
        QCOMPARE(makeLaterStore()->readParameter("Later.Depth"), Variant(9));
    }

    void bothFlagsMeanMachineWide()
    {
        TempXdgHome home;
        auto store = makeStore();
        // Added after makeStore as a value directly under the base key, with both flags set.
        ParameterItem& both = addParameter(store->parameters(), "Both", rtInteger, 1);
        both.setCommonValue(true);
        both.setPersonalValue(true);
        store->openStore();
        // With both flags set the value goes to the machine hive only.
        QCOMPARE(storedValue(home.machineHive(), "Both"), QStringLiteral("REG_DWORD 1"));
        QCOMPARE(storedValue(home.userHive(), "Both"), QString());
    }

    void flagInvariants()
    {
        SettingsManager store;
        ParameterItem& top = addParameter(store.parameters(), "Top", rtBinaryData);
        QVERIFY(!top.commonValue() && !top.personalValue());
        ParameterItem& early = addParameter(top.parameters(), "Early", rtString);
        early.setPersonalValue(true);
        // Personal can only be set while the parent is personal, so here the request is ignored.
        QVERIFY(!early.personalValue()); // the parent is not personal
        top.setPersonalValue(true);
        top.setCommonValue(true);
        ParameterItem& child = addParameter(top.parameters(), "Child", rtBinaryData);
        // A child created after the parent's flags were set starts with a copy of both.
        QVERIFY(child.commonValue() && child.personalValue()); // starts with the parent's flags
        ParameterItem& grandchild = addParameter(child.parameters(), "Grandchild", rtString);
        QVERIFY(grandchild.commonValue() && grandchild.personalValue());
        QVERIFY(!early.personalValue()); // setting true leaves descendants as they were

        // Clearing personal clears it in every descendant below, while common is left as it was.
        top.setPersonalValue(false);
        QVERIFY(!child.personalValue() && !grandchild.personalValue());
        QVERIFY(child.commonValue() && grandchild.commonValue());
        top.setPersonalValue(true);
        // Setting the flag on the parent again does not restore it on the descendants.
        QVERIFY(!child.personalValue() && !grandchild.personalValue());
        child.setCommonValue(false);
        // Clearing common works the same way, down the tree only.
        QVERIFY(top.commonValue() && !child.commonValue() && !grandchild.commonValue());
        grandchild.setCommonValue(true);
        // Common cannot be set while the parent lacks it, just as with personal.
        QVERIFY(!grandchild.commonValue());
    }

    void assigning()
    {
        SettingsManager store;
        ParameterItem& source = addParameter(store.parameters(), "Source", rtInteger, 5);
        source.setCurrentValue(6);
        source.setPersonalValue(true);
        source.setCaption(QStringLiteral("A caption"));
        addParameter(source.parameters(), "Kid", rtString);
        ParameterItem& target = addParameter(store.parameters(), "Target", rtString);
        target.setDisplayName(QStringLiteral("Shown"));
        // assign copies the name, current value and default only; display name, type, flags,
        // caption and children stay the target's own.
        target.assign(&source);
        QCOMPARE(target.parameterName(), QStringLiteral("Source"));
        QCOMPARE(target.currentValue(), Variant(6));
        QCOMPARE(target.defaultValue(), Variant(5));
        QCOMPARE(target.displayName(), QStringLiteral("Shown"));
        QCOMPARE(target.parameterType(), rtString);
        QVERIFY(!target.personalValue());
        QCOMPARE(target.caption(), QString());
        QCOMPARE(target.parameters().count(), 0);

        // Each class mismatch throws with a message that names the source and the target class; a
        // null source is named "nil".
        QCOMPARE(errorOf([&] { target.assign(&store.parameters()); }),
                 QStringLiteral("Cannot assign a TAMApplParams to a TAMApplParamItem"));
        QCOMPARE(errorOf([&] { target.assign(nullptr); }),
                 QStringLiteral("Cannot assign a nil to a TAMApplParamItem"));
        QCOMPARE(errorOf([&] { store.parameters().assign(&source); }),
                 QStringLiteral("Cannot assign a TAMApplParamItem to a TAMApplParams"));
        QCOMPARE(errorOf([&] { store.parameters().assign(&store); }),
                 QStringLiteral("Cannot assign a TAMSettingsManager to a TAMApplParams"));
        // Any other object goes by its class name.
        QObject other;
        QCOMPARE(errorOf([&] { target.assign(&other); }),
                 QStringLiteral("Cannot assign a QObject to a TAMApplParamItem"));

        SettingsManager copy;
        // The list is copied in order: index 0 is the assigned target, now also named "Source"
        // with current value 6, and index 1 is the original Source.
        copy.setParameters(store.parameters());
        QCOMPARE(copy.parameters().count(), 2);
        QCOMPARE(copy.parameters()[1].parameterName(), QStringLiteral("Source"));
        QCOMPARE(copy.parameters()[0].currentValue(), Variant(6));
        // items() checks bounds and reports the bad index.
        QCOMPARE(errorOf([&] { copy.parameters().items(2); }),
                 QStringLiteral("List index out of bounds (2)"));
    }

    void shellFolderLists()
    {
        TempXdgHome home;
        auto store = makeStore();
        store->openStore();
        // The lists have a fixed length, ten machine-wide and twenty per-user slots, with an empty
        // string where the folder does not exist.
        QCOMPARE(store->commonFolders().size(), 10);
        QCOMPARE(store->personalFolders().size(), 20);
        QCOMPARE(store->commonFolders()[2], home.path("/etc-xdg"));
        QCOMPARE(store->commonFolders()[1], QString()); // no such folder here
        QCOMPARE(store->personalFolders()[14], home.path("/.cache"));

        auto onRequest = makeStore();
        // With read on request, opening fills neither folder list.
        onRequest->setReadOnRequest(true);
        onRequest->openStore();
        QVERIFY(onRequest->commonFolders().isEmpty() && onRequest->personalFolders().isEmpty());
    }

    void shellFoldersAreExpanded()
    {
        TempXdgHome home;
        qputenv("MV_TEST_CACHE", "expanded");
        // The cache folder contains a %MV_TEST_CACHE% reference, which the store expands from the
        // environment in slot 14.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path("/%MV_TEST_CACHE%")));
        auto store = makeStore();
        store->openStore();
        QCOMPARE(store->personalFolders()[14], home.path("/expanded"));
    }

    void machineHiveWithoutWriteRight()
    {
        TempXdgHome home;
        QFile blocker(home.path("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A plain file stands where the machine-wide folders would be created, so nothing can be
        // created under XDG_CONFIG_DIRS.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(blocker.fileName() + "/xdg"));

        auto store = makeStore(false);
        store->openStore(); // no error: the machine-wide folders just stay empty
        QCOMPARE(store->commonFolders(), QStringList(10, QString()));
        QCOMPARE(store->personalFolders()[0], home.path("/.config"));

        // A machine-wide default cannot be written on opening ...
        auto withPolicy = makeStore(true);
        QCOMPARE(errorOf([&] { withPolicy->openStore(); }),
                 QStringLiteral("Failed to set data for 'Limit'"));
        // ... and a write is refused instead of being taken for done.
        QCOMPARE(errorOf([&] { withPolicy->writeParameter("Policy.Limit", 20); }),
                 QStringLiteral("Failed to set data for 'Limit'"));
        // The refused write leaves no current value, while a read still gives the default 10.
        QCOMPARE(withPolicy->findParameter("Policy.Limit").currentValue(), Variant());
        QCOMPARE(withPolicy->readParameter("Policy.Limit"), Variant(10));
    }

    void activeOpensOnlyOutsideLoading()
    {
        TempXdgHome home;
        auto store = makeStore();
        store->beginLoading();
        // During loading, setActive only records the flag; endLoading does not open the store, so
        // no user hive exists yet.
        store->setActive(true);
        store->endLoading();
        QVERIFY(store->active());
        QVERIFY(!QFileInfo::exists(home.userHive()));
        store->setActive(false);
        // Turning active off does not create the hive either.
        QVERIFY(!QFileInfo::exists(home.userHive()));
        store->setActive(true);
        // Outside loading, switching active to true opens the store and writes the defaults.
        QCOMPARE(storedValue(home.userHive(), "Count"), QStringLiteral("REG_DWORD 3"));
    }

    void defaultVersion() { QCOMPARE(SettingsManager().version(), QStringLiteral("0.01")); }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestSettingsManager)
#include "tst_SettingsManager.moc"
