/*
 * Tests TAMSettingsManager against a scratch registry emulation. Each test creates a TempXdgHome
 * so that the user and machine hives live in a temporary directory, builds a parameter tree with
 * MakeStore, opens it and then checks both the manager's API and the raw hive rows returned by
 * HiveRows. The helpers write values straight through Registry to stand for changes made outside
 * the store. ErrorOf turns thrown exceptions into their message text, so an expected failure is
 * compared as a string and an empty string means success.
 */
#include "tests/platform/registry/HiveRows.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "settings/SettingsError.h"
#include "settings/TAMSettingsManager.h"
#include "tests/platform/registry/TempXdgHome.h"
#include "tests/settings/VariantPrinting.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

using namespace mv;

// Registers RegistryValue as a metatype so wrongStoredTypesFail_data can use it as a QTest column
// type.
Q_DECLARE_METATYPE(mv::RegistryValue)

namespace {

// The key that the store builds for the Prefs branch (base key plus branch name), so helpers
// writing here reach the same values the store reads.
const QString kPrefsKey = QStringLiteral("\\Software\\Mailvane Test\\Store\\2.5\\Prefs");

// Appends an item to params and sets its name, type and default; a default of Variant() means
// none, so opening writes nothing for it. The reference is returned so callers can set flags or
// add children.
TAMApplParamItem& AddParameter(TAMApplParams& params, const char* name, TRegistryType type,
                               const Variant& defaultValue = Variant())
{
    TAMApplParamItem& item = params.Add();
    item.SetParameterName(QLatin1String(name));
    item.SetParameterType(type);
    item.SetDefaultValue(defaultValue);
    return item;
}

// A store with every parameter type: "Prefs" per user, "Policy" machine-wide, "Loose" nowhere.
std::unique_ptr<TAMSettingsManager> MakeStore(bool withPolicy = true)
{
    // Company, product and version together form the base key checked in
    // openingWritesEveryMissingDefaultInItsForm.
    auto store = std::make_unique<TAMSettingsManager>();
    store->SetCompanyName(QStringLiteral("Mailvane Test"));
    store->SetProductName(QStringLiteral("Store"));
    store->SetVersion(QStringLiteral("2.5"));
    // Personal is set before the children are added because a child starts with its parent's
    // flags; a flag set afterwards does not reach existing children (see flagInvariants).
    TAMApplParamItem& prefs = AddParameter(store->Parameters(), "Prefs", rtBinaryData);
    prefs.SetPersonalValue(true);
    TAMApplParams& p = prefs.Parameters();
    AddParameter(p, "Flag", rtBoolean, true);
    AddParameter(p, "Count", rtInteger, 3);
    AddParameter(p, "Money", rtCurrency, Currency{12345});
    AddParameter(p, "Born", rtDate, DateTime{45000});
    // Stamp, Clock and NoDefault have no default, so opening leaves them without a row and with an
    // empty CurrentValue.
    AddParameter(p, "Stamp", rtDateTime);
    AddParameter(p, "Ratio", rtFloat, 0.25);
    AddParameter(p, "Name", rtString, "anon");
    AddParameter(p, "Clock", rtTime);
    AddParameter(p, "NoDefault", rtString);
    // withPolicy is false where the machine hive cannot be written, so opening does not fail on
    // Limit.
    if (withPolicy) {
        TAMApplParamItem& policy = AddParameter(store->Parameters(), "Policy", rtBinaryData);
        // Common is set before Limit is added, so Limit inherits machine-wide storage and lands in
        // the machine hive.
        policy.SetCommonValue(true);
        AddParameter(policy.Parameters(), "Limit", rtInteger, 10);
    }
    // Loose has neither flag, so it is stored nowhere and reads return its default.
    AddParameter(store->Parameters(), "Loose", rtString, "x");
    return store;
}

// Runs action and returns the what() text of any std::exception it throws. It returns an empty
// string when nothing is thrown, which the data-driven tests use as their success marker.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// All rows of the hive's listing table, sorted by key then name, with fields joined by '|' as the
// expected lists show.
QStringList Listing(const QString& hive)
{
    return HiveRows(hive, "SELECT key, name, type, value FROM listing ORDER BY key, name");
}

// Returns "type value" for the first row with this name in any key of the hive, or an empty string
// when there is none, because QStringList::value gives a default past the end.
QString StoredValue(const QString& hive, const QString& name)
{
    const QStringList rows =
        HiveRows(hive, QStringLiteral("SELECT type || ' ' || value FROM listing WHERE name = '%1'")
                           .arg(name)
                           .toUtf8()
                           .constData());
    return rows.value(0);
}

// Writes a raw typed value into the Prefs key through its own Registry, bypassing the manager, so
// the store's loaded state and the hive can differ.
void WriteBehindTheStore(const QString& name, const RegistryValue& value)
{
    Registry registry;
    QVERIFY(registry.OpenKey(kPrefsKey, true));
    registry.WriteValue(name, value);
}

// Like WriteBehindTheStore, but through WriteString, which stores REG_SZ as
// openingReadsStoredValues shows.
void WriteStringBehindTheStore(const QString& name, const QString& text)
{
    Registry registry;
    QVERIFY(registry.OpenKey(kPrefsKey, true));
    registry.WriteString(name, text);
}

} // namespace

// Each private slot is a QTest case, and a slot ending in _data supplies the rows for the slot of
// the same name.
class TestTAMSettingsManager : public QObject
{
    Q_OBJECT
  private slots:
    // Only parameters that have both a default and a storage flag get rows. The form follows the
    // parameter type: boolean and integer become REG_DWORD, string becomes REG_SZ, and currency,
    // date and float become 8-byte REG_BINARY.
    void openingWritesEveryMissingDefaultInItsForm()
    {
        TempXdgHome home;
        auto store = MakeStore();
        QCOMPARE(store->Version(), QStringLiteral("2.5"));
        store->OpenStore();
        // BaseKey stops at the version; branch names are appended below it.
        QCOMPARE(store->BaseKey(), QStringLiteral("\\Software\\Mailvane Test\\Store\\2.5"));
        // Keys in the listing have no leading backslash, unlike kPrefsKey.
        const QString prefs = QStringLiteral("Software\\Mailvane Test\\Store\\2.5\\Prefs|");
        QCOMPARE(
            Listing(home.UserHive()),
            (QStringList{prefs + "Born|REG_BINARY|0000000000F9E540", prefs + "Count|REG_DWORD|3",
                         prefs + "Flag|REG_DWORD|1", prefs + "Money|REG_BINARY|3930000000000000",
                         prefs + "Name|REG_SZ|anon", prefs + "Ratio|REG_BINARY|000000000000D03F"}));
        // Limit goes only to the machine hive because its Policy branch is common.
        QCOMPARE(Listing(home.MachineHive()),
                 QStringList{"Software\\Mailvane Test\\Store\\2.5\\Policy|Limit|REG_DWORD|10"});
        // Index 0 is Prefs, the first item MakeStore adds.
        TAMApplParams& p = store->Parameters()[0].Parameters();
        QCOMPARE(p[p.IndexOf("Money")].CurrentValue(), Variant(Currency{12345}));
        // No default means CurrentValue stays empty rather than Null.
        QCOMPARE(p[p.IndexOf("Stamp")].CurrentValue(), Variant());
    }

    // The first store writes the defaults, then two values are changed behind it; a second store
    // must load these instead of overwriting them with defaults.
    void openingReadsStoredValues()
    {
        TempXdgHome home;
        MakeStore()->OpenStore();
        WriteStringBehindTheStore(QStringLiteral("Name"), QStringLiteral("Ann"));
        // A DWORD of 7 loads into the boolean Flag as true.
        WriteBehindTheStore(QStringLiteral("Flag"), {RegType::DWord, QByteArray("\x07\0\0\0", 4)});
        auto store = MakeStore();
        store->OpenStore();
        TAMApplParams& p = store->Parameters()[0].Parameters();
        QCOMPARE(p[p.IndexOf("Name")].CurrentValue(), Variant("Ann"));
        QCOMPARE(p[p.IndexOf("Flag")].CurrentValue(), Variant(true)); // any non-zero number
        // Loading leaves the stored value as it was.
        QCOMPARE(StoredValue(home.UserHive(), "Name"), QStringLiteral("REG_SZ Ann"));
    }

    void readingGoesToTheStore()
    {
        TempXdgHome home;
        auto store = MakeStore();
        store->OpenStore();
        // No stored value and no default gives Null; the second argument is the fallback returned
        // in that case.
        QCOMPARE(store->ReadParameter("Prefs.NoDefault"), Variant::Null());
        QCOMPARE(store->ReadParameter("Prefs.NoDefault", "fallback"), Variant("fallback"));
        QCOMPARE(store->ReadParameter("Prefs.Stamp", DateTime{1}), Variant(DateTime{1}));
        // A stored value wins over the fallback: 3 is returned, not 99.
        QCOMPARE(store->ReadParameter("Prefs.Count", 99), Variant(3));
        QCOMPARE(store->ReadParameter("Loose"), Variant("x"));    // stored nowhere: its default
        QCOMPARE(store->ReadParameter("Prefs"), Variant::Null()); // a branch has no value

        // Changed by someone else: read anew, while CurrentValue keeps the value loaded.
        WriteStringBehindTheStore(QStringLiteral("Name"), QStringLiteral("changed"));
        // ReadParameter reads the hive again on each call, so the outside change shows.
        QCOMPARE(store->ReadParameter("Prefs.Name"), Variant("changed"));
        QCOMPARE(store->FindParameter("Prefs.Name").CurrentValue(), Variant("anon"));
    }

    // Each row gives a path, the value written and the expected "type value" row. The stored form
    // follows the parameter type, not the Variant: "42" becomes a DWORD, 7 becomes the text "7"
    // and true becomes "True". The text "2023-03-15" and the integer 45000 written to a float give
    // the same bytes as Born's default.
    void writingStoresTheParameterForm_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("boolean") << "Prefs.Flag" << Variant(false) << "REG_DWORD 0";
        QTest::newRow("text to integer") << "Prefs.Count" << Variant("42") << "REG_DWORD 42";
        QTest::newRow("negative integer") << "Prefs.Count" << Variant(-7) << "REG_DWORD -7";
        QTest::newRow("double to currency")
            << "Prefs.Money" << Variant(1.5) << "REG_BINARY 983A000000000000";
        QTest::newRow("date") << "Prefs.Born" << Variant(DateTime{45000.5})
                              << "REG_BINARY 0000000010F9E540";
        QTest::newRow("text to date and time")
            << "Prefs.Stamp" << Variant("2023-03-15") << "REG_BINARY 0000000000F9E540";
        QTest::newRow("integer to float")
            << "Prefs.Ratio" << Variant(45000) << "REG_BINARY 0000000000F9E540";
        QTest::newRow("integer to string") << "Prefs.Name" << Variant(7) << "REG_SZ 7";
        QTest::newRow("boolean to string") << "Prefs.Name" << Variant(true) << "REG_SZ True";
    }
    void writingStoresTheParameterForm()
    {
        QFETCH(QString, path);
        QFETCH(Variant, value);
        QFETCH(QString, stored);
        TempXdgHome home;
        auto store = MakeStore();
        store->OpenStore();
        store->WriteParameter(path, value);
        // section('.', -1) takes the last path element, which is the value name in the hive.
        QCOMPARE(StoredValue(home.UserHive(), path.section('.', -1)), stored);
        // CurrentValue compares equal to the value as passed, whatever form the hive received.
        QCOMPARE(store->FindParameter(path).CurrentValue(), value);
    }

    // A failed conversion throws before the hive or CurrentValue changes: Count stays at 3 in
    // both.
    void conversionFailureWritesNothing()
    {
        TempXdgHome home;
        auto store = MakeStore();
        store->OpenStore();
        QCOMPARE(ErrorOf([&] { store->WriteParameter("Prefs.Count", "many"); }),
                 QStringLiteral("Could not convert variant of type (String) into type (Integer)"));
        QCOMPARE(StoredValue(home.UserHive(), "Count"), QStringLiteral("REG_DWORD 3"));
        QCOMPARE(store->FindParameter("Prefs.Count").CurrentValue(), Variant(3));
    }

    void writeIsSkippedOnlyWhenUnchanged()
    {
        TempXdgHome home;
        auto store = MakeStore();
        store->OpenStore();
        // After this write CurrentValue holds "Ann", and then the hive is changed to "Bob" behind
        // the store.
        store->WriteParameter("Prefs.Name", "Ann");
        WriteStringBehindTheStore(QStringLiteral("Name"), QStringLiteral("Bob"));
        // Same as the value last written: the store is not touched.
        store->WriteParameter("Prefs.Name", "Ann");
        // The skip compares against CurrentValue, not the hive, so the outside "Bob" survives.
        QCOMPARE(StoredValue(home.UserHive(), "Name"), QStringLiteral("REG_SZ Bob"));
        store->WriteParameter("Prefs.Name", "Cid");
        QCOMPARE(StoredValue(home.UserHive(), "Name"), QStringLiteral("REG_SZ Cid"));

        // The same number as text is a different value and is written.
        WriteBehindTheStore(QStringLiteral("Count"), {RegType::DWord, QByteArray("\x09\0\0\0", 4)});
        store->WriteParameter("Prefs.Count", "3");
        QCOMPARE(StoredValue(home.UserHive(), "Count"), QStringLiteral("REG_DWORD 3"));

        // Never loaded (Empty): the first write always goes to the store.
        WriteStringBehindTheStore(QStringLiteral("NoDefault"), QStringLiteral("other"));
        // NoDefault had no default, so opening left it unloaded.
        QCOMPARE(store->FindParameter("Prefs.NoDefault").CurrentValue(), Variant());
        store->WriteParameter("Prefs.NoDefault", "mine");
        QCOMPARE(StoredValue(home.UserHive(), "NoDefault"), QStringLiteral("REG_SZ mine"));
    }

    void zeroCharactersSurvive()
    {
        TempXdgHome home;
        auto store = MakeStore();
        store->OpenStore();
        // Five UTF-16 units with zeros at both ends and in the middle. The size check shows the
        // text was not cut at the first zero on the write or the read.
        const QString text = QString::fromUtf16(u"\0a\0b\0", 5);
        store->WriteParameter("Prefs.Name", text);
        const QString back = store->ReadParameter("Prefs.Name").ToString();
        QCOMPARE(back.size(), 5);
        QCOMPARE(back, text);
    }

    // Each row puts a value whose registry type or length does not fit the parameter: the store
    // writes 8-byte binaries for float, currency and date, so 4 or 16 bytes, or a DWORD, are
    // rejected.
    void wrongStoredTypesFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<RegistryValue>("stored");
        QTest::newRow("string where an integer belongs")
            << "Count" << RegistryValue{RegType::String, QByteArray("3\0", 2)};
        QTest::newRow("binary where a boolean belongs")
            << "Flag" << RegistryValue{RegType::Binary, QByteArray(4, 1)};
        QTest::newRow("dword where a string belongs")
            << "Name" << RegistryValue{RegType::DWord, QByteArray(4, 0)};
        QTest::newRow("short binary for a float")
            << "Ratio" << RegistryValue{RegType::Binary, QByteArray(4, 0)};
        QTest::newRow("long binary for currency")
            << "Money" << RegistryValue{RegType::Binary, QByteArray(16, 0)};
        QTest::newRow("dword for a date")
            << "Born" << RegistryValue{RegType::DWord, QByteArray(4, 0)};
    }
    void wrongStoredTypesFail()
    {
        QFETCH(QString, name);
        QFETCH(RegistryValue, stored);
        TempXdgHome home;
        // The bad value is in place before opening, so OpenStore and a later ReadParameter both
        // reach it and throw the same message naming the value.
        WriteBehindTheStore(name, stored);
        const QString expected = QStringLiteral("Invalid data type for '%1'").arg(name);
        auto store = MakeStore();
        QCOMPARE(ErrorOf([&] { store->OpenStore(); }), expected);
        QCOMPARE(ErrorOf([&] { store->ReadParameter("Prefs." + name); }), expected);
    }

    // Empty elements, blanks and outer dots are dropped, so the first four rows all resolve to
    // Prefs.Name. A case mismatch, an unknown branch, an extra level or an empty path throws an
    // index error for -1.
    void pathForms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain") << "Prefs.Name"
                               << "";
        QTest::newRow("empty element") << "Prefs..Name"
                                       << "";
        QTest::newRow("blank after the dot") << "Prefs. Name"
                                             << "";
        QTest::newRow("blanks and outer dots") << " .Prefs.  Name."
                                               << "";
        QTest::newRow("names are case-sensitive") << "Prefs.name"
                                                  << "List index out of bounds (-1)";
        QTest::newRow("unknown branch") << "Nope.Name"
                                        << "List index out of bounds (-1)";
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
        auto store = MakeStore();
        store->OpenStore();
        // Snapshot used to show that a failing path leaves the hive unchanged.
        const QStringList before = Listing(home.UserHive());
        QCOMPARE(ErrorOf([&] { store->WriteParameter(path, "via path"); }), error);
        if (error.isEmpty()) {
            QCOMPARE(StoredValue(home.UserHive(), "Name"), QStringLiteral("REG_SZ via path"));
            QCOMPARE(store->ReadParameter(path), Variant("via path"));
        } else {
            QCOMPARE(ErrorOf([&] { store->ReadParameter(path); }), error);
            QCOMPARE(Listing(home.UserHive()), before); // nothing read or written
        }
    }

    void storedNowhereIsLeftAlone()
    {
        TempXdgHome home;
        auto store = MakeStore();
        store->OpenStore();
        // Writing to a parameter stored nowhere neither throws nor records anything: CurrentValue
        // stays empty and neither hive gets a row.
        store->WriteParameter("Loose", "y");
        QCOMPARE(store->FindParameter("Loose").CurrentValue(), Variant());
        QCOMPARE(StoredValue(home.UserHive(), "Loose"), QString());
        QCOMPARE(StoredValue(home.MachineHive(), "Loose"), QString());
    }

    // A branch loaded on request is passed over by opening: no key, no default written; reads
    // and writes still reach the database.
    void loadOnRequestWaitsForUse()
    {
        // The lambda builds and opens an identical store, so a second call can show that a value
        // written by the first store persisted.
        TempXdgHome home;
        const auto makeStore = [] {
            auto store = MakeStore(false);
            TAMApplParamItem& later = AddParameter(store->Parameters(), "Later", rtBinaryData);
            later.SetPersonalValue(true);
            later.SetLoadOnRequest(true);
            AddParameter(later.Parameters(), "Depth", rtInteger, 4).SetPersonalValue(true);
            store->OpenStore();
            return store;
        };
        auto store = makeStore();
        // No key path contains Later, so opening did not create the branch's key.
        QVERIFY(!HiveRows(home.UserHive(), "SELECT path FROM keys").join(u'|').contains("Later"));
        QCOMPARE(StoredValue(home.UserHive(), "Depth"), QString());
        // Nothing is stored yet, so the read falls back to the parameter's default of 4.
        QCOMPARE(store->ReadParameter("Later.Depth"), Variant(4)); // its default
        store->WriteParameter("Later.Depth", 9);
        QCOMPARE(StoredValue(home.UserHive(), "Depth"), QStringLiteral("REG_DWORD 9"));
        // A fresh store reads the 9 written above from the hive.
        QCOMPARE(makeStore()->ReadParameter("Later.Depth"), Variant(9));
    }

    void bothFlagsMeanMachineWide()
    {
        TempXdgHome home;
        auto store = MakeStore();
        // Added at top level after MakeStore, with both flags set; common wins, so only the
        // machine hive gets the default.
        TAMApplParamItem& both = AddParameter(store->Parameters(), "Both", rtInteger, 1);
        both.SetCommonValue(true);
        both.SetPersonalValue(true);
        store->OpenStore();
        QCOMPARE(StoredValue(home.MachineHive(), "Both"), QStringLiteral("REG_DWORD 1"));
        QCOMPARE(StoredValue(home.UserHive(), "Both"), QString());
    }

    // A child starts with its parent's flags, and a child's flag cannot be turned on while its
    // parent's is off. Turning a flag on leaves existing descendants as they are, while turning it
    // off clears it on all of them.
    void flagInvariants()
    {
        TAMSettingsManager store;
        TAMApplParamItem& top = AddParameter(store.Parameters(), "Top", rtBinaryData);
        QVERIFY(!top.CommonValue() && !top.PersonalValue());
        TAMApplParamItem& early = AddParameter(top.Parameters(), "Early", rtString);
        early.SetPersonalValue(true);
        QVERIFY(!early.PersonalValue()); // the parent is not personal
        top.SetPersonalValue(true);
        top.SetCommonValue(true);
        TAMApplParamItem& child = AddParameter(top.Parameters(), "Child", rtBinaryData);
        QVERIFY(child.CommonValue() && child.PersonalValue()); // starts with the parent's flags
        TAMApplParamItem& grandchild = AddParameter(child.Parameters(), "Grandchild", rtString);
        QVERIFY(grandchild.CommonValue() && grandchild.PersonalValue());
        QVERIFY(!early.PersonalValue()); // setting true leaves descendants as they were

        top.SetPersonalValue(false);
        QVERIFY(!child.PersonalValue() && !grandchild.PersonalValue());
        QVERIFY(child.CommonValue() && grandchild.CommonValue());
        top.SetPersonalValue(true);
        // Turning personal back on does not restore it on the children cleared above.
        QVERIFY(!child.PersonalValue() && !grandchild.PersonalValue());
        child.SetCommonValue(false);
        QVERIFY(top.CommonValue() && !child.CommonValue() && !grandchild.CommonValue());
        grandchild.SetCommonValue(true);
        // Refused because the parent, child, is no longer common.
        QVERIFY(!grandchild.CommonValue());
    }

    void assigning()
    {
        TAMSettingsManager store;
        TAMApplParamItem& source = AddParameter(store.Parameters(), "Source", rtInteger, 5);
        source.SetCurrentValue(6);
        source.SetPersonalValue(true);
        source.SetCaption(QStringLiteral("A caption"));
        AddParameter(source.Parameters(), "Kid", rtString);
        TAMApplParamItem& target = AddParameter(store.Parameters(), "Target", rtString);
        target.SetDisplayName(QStringLiteral("Shown"));
        // Assign copies the name and the current and default values. The target keeps its own
        // display name, type, personal flag, caption and empty child list.
        target.Assign(&source);
        QCOMPARE(target.ParameterName(), QStringLiteral("Source"));
        QCOMPARE(target.CurrentValue(), Variant(6));
        QCOMPARE(target.DefaultValue(), Variant(5));
        QCOMPARE(target.GetDisplayName(), QStringLiteral("Shown"));
        QCOMPARE(target.ParameterType(), rtString);
        QVERIFY(!target.PersonalValue());
        QCOMPARE(target.Caption(), QString());
        QCOMPARE(target.Parameters().Count(), 0);

        // Assign accepts only another item; a collection, nullptr, or an item assigned into a
        // collection throws with the class names.
        QCOMPARE(ErrorOf([&] { target.Assign(&store.Parameters()); }),
                 QStringLiteral("Cannot assign a TAMApplParams to a TAMApplParamItem"));
        QCOMPARE(ErrorOf([&] { target.Assign(nullptr); }),
                 QStringLiteral("Cannot assign a nil to a TAMApplParamItem"));
        QCOMPARE(ErrorOf([&] { store.Parameters().Assign(&source); }),
                 QStringLiteral("Cannot assign a TAMApplParamItem to a TAMApplParams"));

        TAMSettingsManager copy;
        // SetParameters copies the whole list in order: [0] is Target, which now carries Source's
        // name and the value 6, and [1] is Source.
        copy.SetParameters(store.Parameters());
        QCOMPARE(copy.Parameters().Count(), 2);
        QCOMPARE(copy.Parameters()[1].ParameterName(), QStringLiteral("Source"));
        QCOMPARE(copy.Parameters()[0].CurrentValue(), Variant(6));
        // Indexing past Count throws with the index in the message.
        QCOMPARE(ErrorOf([&] { copy.Parameters().Items(2); }),
                 QStringLiteral("List index out of bounds (2)"));
    }

    void shellFolderLists()
    {
        TempXdgHome home;
        auto store = MakeStore();
        store->OpenStore();
        // The common list has 10 slots and the personal list 20, each filled by index; a folder
        // that does not exist leaves an empty string in its slot.
        QCOMPARE(store->CommonFolders().size(), 10);
        QCOMPARE(store->PersonalFolders().size(), 20);
        QCOMPARE(store->CommonFolders()[2], home.Path("/etc-xdg"));
        QCOMPARE(store->CommonFolders()[1], QString()); // no such folder here
        QCOMPARE(store->PersonalFolders()[14], home.Path("/.cache"));

        auto onRequest = MakeStore();
        // With ReadOnRequest set before opening, both folder lists stay empty.
        onRequest->SetReadOnRequest(true);
        onRequest->OpenStore();
        QVERIFY(onRequest->CommonFolders().isEmpty() && onRequest->PersonalFolders().isEmpty());
    }

    void shellFoldersAreExpanded()
    {
        TempXdgHome home;
        qputenv("MV_TEST_CACHE", "expanded");
        // The cache path holds a %NAME% reference, which the store expands from the environment,
        // so slot 14 ends in the expanded name.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.Path("/%MV_TEST_CACHE%")));
        auto store = MakeStore();
        store->OpenStore();
        QCOMPARE(store->PersonalFolders()[14], home.Path("/expanded"));
    }

    void machineHiveWithoutWriteRight()
    {
        TempXdgHome home;
        // A plain file used as the parent of the config directory means the machine-wide folders
        // cannot be created.
        QFile blocker(home.Path("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(blocker.fileName() + "/xdg"));

        auto store = MakeStore(false);
        store->OpenStore(); // no error: the machine-wide folders just stay empty
        // All ten common slots are empty, while personal folders still resolve under the temporary
        // home.
        QCOMPARE(store->CommonFolders(), QStringList(10, QString()));
        QCOMPARE(store->PersonalFolders()[0], home.Path("/.config"));

        // A machine-wide default cannot be written on opening ...
        auto withPolicy = MakeStore(true);
        QCOMPARE(ErrorOf([&] { withPolicy->OpenStore(); }),
                 QStringLiteral("Failed to set data for 'Limit'"));
        // ... and a write is refused instead of being taken for done.
        QCOMPARE(ErrorOf([&] { withPolicy->WriteParameter("Policy.Limit", 20); }),
                 QStringLiteral("Failed to set data for 'Limit'"));
        // The refused write leaves CurrentValue empty, since opening failed before loading.
        QCOMPARE(withPolicy->FindParameter("Policy.Limit").CurrentValue(), Variant());
        // Reading still gives the default because nothing is stored for Limit.
        QCOMPARE(withPolicy->ReadParameter("Policy.Limit"), Variant(10));
    }

    void activeOpensOnlyOutsideLoading()
    {
        TempXdgHome home;
        auto store = MakeStore();
        // SetActive inside BeginLoading/EndLoading only records the flag: Active reports true, but
        // no hive file is created.
        store->BeginLoading();
        store->SetActive(true);
        store->EndLoading();
        QVERIFY(store->Active());
        QVERIFY(!QFileInfo::exists(home.UserHive()));
        // Setting Active to false does not open the store either.
        store->SetActive(false);
        QVERIFY(!QFileInfo::exists(home.UserHive()));
        // Set to true outside loading, the store opens and writes its defaults.
        store->SetActive(true);
        QCOMPARE(StoredValue(home.UserHive(), "Count"), QStringLiteral("REG_DWORD 3"));
    }

    // With no version set, the manager reports "0.01".
    void defaultVersion() { QCOMPARE(TAMSettingsManager().Version(), QStringLiteral("0.01")); }
};

// Runs the tests without an application object; the moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_APPLESS_MAIN(TestTAMSettingsManager)
#include "tst_TAMSettingsManager.moc"
