/*
 * Exercises Registry, a key/value store kept in per-root hive files under the XDG configuration
 * folders. Each test first builds a TempXdgHome so the hive paths land in a fresh temporary
 * folder, then opens a key with openKey before reading or writing. Two Registry objects on the
 * same root share one database. Failures arrive as RegistryError exceptions, which errorOf turns
 * into their message text, and hiveRows queries a hive's listing view with SQL to check what was
 * stored.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "tests/support/HiveRows.h"
#include "tests/support/TempXdgHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <unistd.h>

using testsupport::hiveRows;
using testsupport::TempXdgHome;

using namespace mv;

// Lets RegistryValue serve as a QTest data column in typedReadsRejectOtherForms_data.
Q_DECLARE_METATYPE(mv::RegistryValue)

namespace {

// Three levels deep, so opening it with create=true must also make the two keys above it.
const QString kKey = QStringLiteral("\\Software\\Mailvane Test\\Key");

// Each int is cut to one char, so bytes({1, 0, 0, 0}) gives the four bytes 01 00 00 00.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (int value : values)
        data.append(char(value));
    return data;
}

// Returns the message of a RegistryError thrown by action, or an empty string when none is thrown;
// other exception types pass through, so an empty result means the call succeeded.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RegistryError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Yields an empty array when the file cannot be opened.
QByteArray fileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT
  private slots:
    void hiveFilesFollowXdgVariables_data()
    {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QByteArray>("configDirs");
        QTest::addColumn<QString>("userHive");
        QTest::addColumn<QString>("machineHive");
        // XDG_CONFIG_DIRS is a colon list, and its first entry, /y/etc, is the one that names the
        // machine hive.
        QTest::newRow("both set") << QByteArray("/x/conf") << QByteArray("/y/etc:/z/etc")
                                  << "/x/conf/mailvane/user-registry.db"
                                  << "/y/etc/mailvane/machine-registry.db";
        // Empty values act like unset ones: the user hive falls back to HOME/.config and the
        // machine hive to /etc/xdg.
        QTest::newRow("unset gives defaults")
            << QByteArray() << QByteArray() << "/h/.config/mailvane/user-registry.db"
            << "/etc/xdg/mailvane/machine-registry.db";
        // A relative XDG_CONFIG_HOME falls back to the HOME default, and a relative entry in
        // XDG_CONFIG_DIRS is skipped so the next absolute one, /w/etc, is taken.
        QTest::newRow("relative entries are ignored")
            << QByteArray("conf") << QByteArray("etc:/w/etc")
            << "/h/.config/mailvane/user-registry.db"
            << "/w/etc/mailvane/machine-registry.db";
    }
    void hiveFilesFollowXdgVariables()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, configDirs);
        QFETCH(QString, userHive);
        QFETCH(QString, machineHive);
        // Built first because it overwrites HOME and the XDG variables; the qputenv calls below
        // must come after it to take effect.
        TempXdgHome home;
        qputenv("HOME", "/h");
        qputenv("XDG_CONFIG_HOME", configHome);
        qputenv("XDG_CONFIG_DIRS", configDirs);
        QCOMPARE(Registry::hiveFile(RegistryRoot::CurrentUser), userHive);
        QCOMPARE(Registry::hiveFile(RegistryRoot::LocalMachine), machineHive);
    }

    void userHiveIsPrivateToTheUser()
    {
        TempXdgHome home;
        Registry registry;
        QVERIFY(registry.openKey(kKey, true));
        registry.writeString(QStringLiteral("Name"), QStringLiteral("value"));
        const auto permissions = [](const QString& path) {
            return QFileInfo(path).permissions() & 0x7777;
        };
        // Qt sets the User flags alongside the Owner ones when the current user owns the file; the
        // hive must be read-write for its owner alone, and its folder read, write and search for
        // the owner alone.
        QCOMPARE(permissions(home.userHive()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(permissions(QFileInfo(home.userHive()).absolutePath()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                     QFile::WriteUser | QFile::ExeUser);
        // The write-ahead log holds the same data while the database is open.
        QVERIFY(QFileInfo::exists(home.userHive() + QStringLiteral("-wal")));
        // The log must be no more open than the hive itself.
        QCOMPARE(permissions(home.userHive() + QStringLiteral("-wal")),
                 permissions(home.userHive()));
    }

    void namesIgnoreLetterCase()
    {
        TempXdgHome home;
        Registry registry;
        // Letter case is folded beyond ASCII too: Ü matches its capital and lower forms in key and
        // value names.
        QVERIFY(registry.openKey(QStringLiteral("\\Software\\Ünïcode Co\\Key"), true));
        registry.writeInteger(QStringLiteral("Ärger"), 1);
        QVERIFY(registry.openKey(QStringLiteral("\\SOFTWARE\\ÜNÏCODE CO\\KEY"), false));
        QCOMPARE(registry.readInteger(QStringLiteral("ÄRGER")), 1);
        // Writing under a differently cased name overwrites the existing value.
        registry.writeInteger(QStringLiteral("ärger"), 2);
        QCOMPARE(registry.readInteger(QStringLiteral("Ärger")), 2);
        // One key and one value, both under the names first given.
        QCOMPARE(hiveRows(home.userHive(), "SELECT key, name, value FROM listing"),
                 QStringList{QStringLiteral("Software\\Ünïcode Co\\Key|Ärger|2")});
    }

    void keyPathForms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("absolute") << "\\Software\\Mailvane Test\\Key";
        QTest::newRow("without leading separator") << "Software\\Mailvane Test\\Key";
        // Runs of separators collapse to one and a trailing separator is dropped, so all four rows
        // open the same key.
        QTest::newRow("doubled separators") << "\\\\Software\\\\Mailvane Test\\Key";
        QTest::newRow("trailing separator") << "\\Software\\Mailvane Test\\Key\\";
    }
    void keyPathForms()
    {
        QFETCH(QString, path);
        TempXdgHome home;
        Registry registry;
        QVERIFY(registry.openKey(kKey, true));
        registry.writeInteger(QStringLiteral("Marker"), 7);
        QVERIFY(registry.openKey(path, false));
        QCOMPARE(registry.readInteger(QStringLiteral("Marker")), 7);
        // currentPath gives the normalized form without a leading separator, whatever form openKey
        // received.
        QCOMPARE(registry.currentPath(), QStringLiteral("Software\\Mailvane Test\\Key"));
    }

    void openingCreatesOnlyWhenAsked()
    {
        TempXdgHome home;
        Registry registry;
        // Without create, a missing key makes openKey return false rather than throw.
        QVERIFY(!registry.openKey(kKey, false));
        QVERIFY(!QFileInfo::exists(home.userHive())); // looking does not create the database
        QVERIFY(registry.openKey(kKey, true));
        // Creating the three-level path also created its parent, but nothing below the key.
        QVERIFY(registry.keyExists(QStringLiteral("\\Software\\Mailvane Test")));
        QVERIFY(!registry.keyExists(QStringLiteral("\\Software\\Mailvane Test\\Key\\Sub")));
        // A failed open also drops the key opened before it, so no key is left open.
        QVERIFY(!registry.openKey(QStringLiteral("\\Software\\Mailvane Test\\Other"), false));
        QVERIFY(!registry.hasOpenKey());
    }

    void dataIsKeptByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        // fromUtf16 with an explicit length keeps the embedded zero characters that a plain
        // literal would stop at.
        QTest::newRow("zero characters inside") << QString::fromUtf16(u"a\0b\0\0c", 6);
        QTest::newRow("zero character at the end") << QString::fromUtf16(u"abc\0", 4);
        QTest::newRow("only a zero character") << QString::fromUtf16(u"\0", 1);
        // A null QString comes back as an empty string of size zero; its stored form is the single
        // terminating zero byte.
        QTest::newRow("empty") << QString();
        QTest::newRow("cipher-like characters") << QString::fromLatin1("\x01\x80\xff\xe9 \x7f");
        QTest::newRow("beyond Latin-1") << QStringLiteral("Grüße, 写真 📷");
    }
    void dataIsKeptByteForByte()
    {
        QFETCH(QString, text);
        TempXdgHome home;
        {
            // The writer lives in its own scope so it is destroyed before the reader opens,
            // showing the value outlives the object that wrote it.
            Registry writer;
            QVERIFY(writer.openKey(kKey, true));
            writer.writeString(QStringLiteral("Text"), text);
        }
        Registry reader;
        QVERIFY(reader.openKey(kKey, false));
        const QString back = reader.readString(QStringLiteral("Text"));
        QCOMPARE(back.size(), text.size());
        QCOMPARE(back, text);
        // Raw data is the UTF-8 encoding plus one terminating zero byte, so "abc\0" is stored as
        // 61 62 63 00 00: the embedded zero is kept and the terminator added.
        QByteArray stored = text.toUtf8();
        stored.append('\0');
        QCOMPARE(reader.readValue(QStringLiteral("Text"))->data, stored);
    }

    void binaryValuesAreKeptWhole()
    {
        TempXdgHome home;
        QByteArray all;
        // Every byte value from 0 to 255 once, so any escaping or text conversion would show up as
        // a mismatch.
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        Registry registry;
        QVERIFY(registry.openKey(kKey, true));
        registry.writeBinaryData(QStringLiteral("All"), all);
        registry.writeBinaryData(QStringLiteral("None"), QByteArray());
        // writeValue stores a type and raw bytes as given, and readValue must hand back the same
        // pair.
        registry.writeValue(QStringLiteral("Other"),
                            {RegType::kQWord, bytes({1, 0, 0, 0, 0, 0, 0, 0})});
        QCOMPARE(registry.readBinaryData(QStringLiteral("All")), all);
        QCOMPARE(registry.readBinaryData(QStringLiteral("None")), QByteArray());
        QCOMPARE(*registry.readValue(QStringLiteral("Other")),
                 (RegistryValue{RegType::kQWord, bytes({1, 0, 0, 0, 0, 0, 0, 0})}));
    }

    void typedFormsRoundTrip()
    {
        TempXdgHome home;
        Registry registry;
        QVERIFY(registry.openKey(kKey, true));
        registry.writeInteger(QStringLiteral("Int"), -123456);
        registry.writeBool(QStringLiteral("Bool"), true);
        registry.writeCurrency(QStringLiteral("Money"), -12345678901234);
        // 45000.75 is exactly representable as a double, so an exact QCOMPARE is meaningful.
        registry.writeFloat(QStringLiteral("Float"), 45000.75);
        // Expand strings are not expanded on read: %HOME% comes back literally, and readString
        // accepts this type as well as plain strings.
        registry.writeExpandString(QStringLiteral("Expand"), QStringLiteral("%HOME%/x"));
        QCOMPARE(registry.readInteger(QStringLiteral("Int")), -123456);
        // A true boolean is stored as a DWORD of 1 in four bytes.
        QCOMPARE(registry.readValue(QStringLiteral("Bool"))->data, bytes({1, 0, 0, 0}));
        QCOMPARE(registry.readBool(QStringLiteral("Bool")), true);
        QCOMPARE(registry.readCurrency(QStringLiteral("Money")), -12345678901234);
        QCOMPARE(registry.readFloat(QStringLiteral("Float")), 45000.75);
        QCOMPARE(registry.readString(QStringLiteral("Expand")), QStringLiteral("%HOME%/x"));
        // The listing shows DWORDs as signed decimals and strings as text, while floats and
        // currency are stored as eight-byte REG_BINARY values shown in hex.
        QCOMPARE(hiveRows(home.userHive(), "SELECT name, type, value FROM listing ORDER BY name"),
                 (QStringList{"Bool|REG_DWORD|1", "Expand|REG_EXPAND_SZ|%HOME%/x",
                              "Float|REG_BINARY|0000000018F9E540", "Int|REG_DWORD|-123456",
                              "Money|REG_BINARY|0ED0318CC5F4FFFF"}));
    }

    void typedReadsRejectOtherForms_data()
    {
        QTest::addColumn<RegistryValue>("stored");
        QTest::addColumn<QString>("reader");
        // Each row pairs a stored form with a reader that must refuse it: the wrong type, a DWORD
        // shorter than four bytes, a binary of 7 or 9 bytes where eight are read, or a QWORD where
        // currency expects REG_BINARY.
        QTest::newRow("string read as integer")
            << RegistryValue{RegType::kString, QByteArray("5\0", 2)} << "integer";
        QTest::newRow("binary read as integer")
            << RegistryValue{RegType::kBinary, bytes({5, 0, 0, 0})} << "integer";
        QTest::newRow("short dword")
            << RegistryValue{RegType::kDWord, bytes({5, 0, 0})} << "integer";
        QTest::newRow("string read as boolean")
            << RegistryValue{RegType::kString, QByteArray("1\0", 2)} << "boolean";
        QTest::newRow("dword read as string")
            << RegistryValue{RegType::kDWord, bytes({5, 0, 0, 0})} << "string";
        QTest::newRow("multi-string read as string")
            << RegistryValue{RegType::kMultiString, QByteArray("a\0\0", 3)} << "string";
        QTest::newRow("7-byte binary as float")
            << RegistryValue{RegType::kBinary, QByteArray(7, 0)} << "float";
        QTest::newRow("9-byte binary as currency")
            << RegistryValue{RegType::kBinary, QByteArray(9, 0)} << "currency";
        QTest::newRow("qword as currency")
            << RegistryValue{RegType::kQWord, QByteArray(8, 0)} << "currency";
        QTest::newRow("dword as binary")
            << RegistryValue{RegType::kDWord, QByteArray(4, 0)} << "binary";
    }
    void typedReadsRejectOtherForms()
    {
        QFETCH(RegistryValue, stored);
        QFETCH(QString, reader);
        TempXdgHome home;
        Registry registry;
        QVERIFY(registry.openKey(kKey, true));
        registry.writeValue(QStringLiteral("Value"), stored);
        const QString name = QStringLiteral("Value");
        // The lambdas capture registry and name by reference, so each reads the value just
        // written; at() throws if a row names an unknown reader.
        const std::map<QString, std::function<void()>> readers = {
            {"integer", [&] { registry.readInteger(name); }},
            {"boolean", [&] { registry.readBool(name); }},
            {"string", [&] { registry.readString(name); }},
            {"float", [&] { registry.readFloat(name); }},
            {"currency", [&] { registry.readCurrency(name); }},
            {"binary", [&] { registry.readBinaryData(name); }},
        };
        // The message is the same whether the type or the size is wrong.
        QCOMPARE(errorOf(readers.at(reader)), QStringLiteral("Invalid data type for 'Value'"));
        QCOMPARE(*registry.readValue(name), stored); // the stored value is left as it was
    }

    void missingValuesAndClosedKeys()
    {
        TempXdgHome home;
        Registry registry;
        // With no key open, a write throws the set-data error rather than creating anything.
        QCOMPARE(errorOf([&] { registry.writeString(QStringLiteral("X"), QStringLiteral("v")); }),
                 QStringLiteral("Failed to set data for 'X'"));
        QVERIFY(registry.openKey(kKey, true));
        QVERIFY(!registry.valueExists(QStringLiteral("X")));
        // A missing value throws the get-data error on read, while valueExists just answers false.
        QCOMPARE(errorOf([&] { registry.readString(QStringLiteral("X")); }),
                 QStringLiteral("Failed to get data for 'X'"));
        registry.closeKey();
        // After closeKey, valueExists is false again and writes throw, as before any key was
        // opened.
        QVERIFY(!registry.valueExists(QStringLiteral("X")));
        QCOMPARE(errorOf([&] { registry.writeInteger(QStringLiteral("Y"), 1); }),
                 QStringLiteral("Failed to set data for 'Y'"));
    }

    void accessorsShareTheDatabase()
    {
        TempXdgHome home;
        // Two accessors on the same root see each other's writes at once, with no reopen in
        // between.
        Registry first;
        Registry second;
        QVERIFY(first.openKey(kKey, true));
        QVERIFY(second.openKey(kKey, false));
        first.writeString(QStringLiteral("Shared"), QStringLiteral("one"));
        QCOMPARE(second.readString(QStringLiteral("Shared")), QStringLiteral("one"));
        second.writeString(QStringLiteral("Shared"), QStringLiteral("two"));
        QCOMPARE(first.readString(QStringLiteral("Shared")), QStringLiteral("two"));
    }

    void readAccessNeverWrites()
    {
        TempXdgHome home;
        {
            Registry writer(RegistryRoot::LocalMachine);
            QVERIFY(writer.openKey(kKey, true));
            writer.writeString(QStringLiteral("Policy"), QStringLiteral("on"));
        }
        Registry reader(RegistryRoot::LocalMachine, RegistryAccess::Read);
        // Read access refuses create=true for a new key, returning false instead of throwing.
        QVERIFY(!reader.openKey(QStringLiteral("\\Software\\New"), true));
        QVERIFY(reader.openKey(kKey, false));
        QCOMPARE(reader.readString(QStringLiteral("Policy")), QStringLiteral("on"));
        QCOMPARE(
            errorOf([&] { reader.writeString(QStringLiteral("Policy"), QStringLiteral("off")); }),
            QStringLiteral("Failed to set data for 'Policy'"));
        // The hive still holds only the value written before, so the refused write changed
        // nothing.
        QCOMPARE(hiveRows(home.machineHive(), "SELECT value FROM listing"), QStringList{"on"});
    }

    void machineHiveWithoutWriteRight()
    {
        TempXdgHome home;
        // A machine-wide folder that cannot exist: its parent is a file.
        QFile blocker(home.path(QStringLiteral("/blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Points the machine folder below a plain file, so no hive can be created or opened there.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(blocker.fileName() + QStringLiteral("/xdg")));
        Registry full(RegistryRoot::LocalMachine, RegistryAccess::AllAccess);
        // With AllAccess both the new key and the Shell Folders path fail, as no machine hive can
        // exist.
        QVERIFY(!full.openKey(kKey, true));
        QVERIFY(!full.openKey(
            QStringLiteral(
                "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            false));
        // Read access opens the Shell Folders path even without any hive file, while kKey still
        // fails.
        Registry reader(RegistryRoot::LocalMachine, RegistryAccess::Read);
        QVERIFY(!reader.openKey(kKey, false));
        QVERIFY(reader.openKey(
            QStringLiteral(
                "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            false));
    }

    void machineHiveReadOnlyForUser()
    {
        // The superuser can read and write the file whatever its mode, so the checks below would
        // not hold.
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        TempXdgHome home;
        {
            Registry admin(RegistryRoot::LocalMachine);
            QVERIFY(admin.openKey(kKey, true));
            admin.writeInteger(QStringLiteral("Policy"), 1);
        }
        // Leaves the machine hive readable but not writable.
        QFile::setPermissions(home.machineHive(), QFile::ReadOwner | QFile::ReadOther);
        Registry full(RegistryRoot::LocalMachine, RegistryAccess::AllAccess);
        // AllAccess fails on the read-only hive even without create, while Read access opens it.
        QVERIFY(!full.openKey(kKey, false));
        Registry reader(RegistryRoot::LocalMachine, RegistryAccess::Read);
        QVERIFY(reader.openKey(kKey, false));
        QCOMPARE(reader.readInteger(QStringLiteral("Policy")), 1);
    }

    void unreadableUserHiveIsNamed()
    {
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        TempXdgHome home;
        {
            Registry registry;
            QVERIFY(registry.openKey(kKey, true));
        }
        // Only write permission remains, so the next open cannot read the existing hive.
        QFile::setPermissions(home.userHive(), QFile::WriteOwner);
        Registry registry;
        // The hive exists, so even create=false reaches the file and fails on permission instead
        // of reporting a missing key.
        const QString error = errorOf([&] { registry.openKey(kKey, false); });
        QCOMPARE(error,
                 QStringLiteral("The settings database '%1' cannot be opened: permission denied")
                     .arg(home.userHive()));
    }

    void damagedDatabaseIsReportedAndKept_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not a database") << "not-a-database.db"
                                        << "is damaged";
        QTest::newRow("damaged page") << "damaged-page.db"
                                      << "is damaged";
        QTest::newRow("truncated") << "truncated.db"
                                   << "is damaged";
        QTest::newRow("newer schema") << "newer-version.db"
                                      << "cannot be read";
    }
    void damagedDatabaseIsReportedAndKept()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, problem);
        TempXdgHome home;
        QVERIFY(QDir().mkpath(QFileInfo(home.userHive()).absolutePath()));
        // Each fixture is copied in as the user hive before any Registry touches it.
        QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/settings/") + fixture, home.userHive()));
        const QByteArray before = fileBytes(home.userHive());
        // Both a plain open and create=true must report the problem, and neither may replace the
        // file with a fresh database.
        for (const bool create : {false, true}) {
            Registry registry;
            const QString error = errorOf([&] { registry.openKey(kKey, create); });
            // Only the prefix is compared, so the message may go on with more detail.
            QVERIFY2(
                error.startsWith(
                    QStringLiteral("The settings database '%1' %2").arg(home.userHive(), problem)),
                qPrintable(error));
        }
        QCOMPARE(fileBytes(home.userHive()), before); // never reset
    }
};

// The tests need no application object, so none is created.
QTEST_APPLESS_MAIN(TestRegistry)
#include "tst_Registry.moc"
