// The settings database on a disk that fails: read-only and full. Each write either lands
// whole or fails with a clear error, and nothing stored before is lost. (Killed writers are
// tst_RegistryCrash, damaged files tst_Registry.)
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "tests/support/HiveRows.h"
#include "tests/support/LimitedFolder.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

using namespace mv;
using testsupport::hiveRows;
using testsupport::LimitedFolder;

namespace {

const QString kKey = QStringLiteral("\\Software\\Mailvane Test\\Key");

QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RegistryError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// HOME and the XDG folders inside the limited folder, for as long as it lives.
void pointXdgInto(const LimitedFolder& folder)
{
    qputenv("HOME", QFile::encodeName(folder.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path("/.config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(folder.path("/etc-xdg")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.path("/.cache")));
}

QString userHive(const LimitedFolder& folder)
{
    return folder.path(QStringLiteral("/.config/mailvane/user-registry.db"));
}

// A few settings as a user has them.
void storeAccount()
{
    Registry registry;
    QVERIFY(registry.openKey(kKey, true));
    registry.writeString(QStringLiteral("UserName"), QStringLiteral("ann@example.org"));
    registry.writeInteger(QStringLiteral("SMTPPort"), 587);
    registry.writeBinaryData(QStringLiteral("Password"), QByteArray(48, '\x5a'));
}

void accountIsIntact()
{
    Registry registry(RegistryRoot::CurrentUser, RegistryAccess::Read);
    QVERIFY(registry.openKey(kKey, false));
    QCOMPARE(registry.readString(QStringLiteral("UserName")), QStringLiteral("ann@example.org"));
    QCOMPARE(registry.readInteger(QStringLiteral("SMTPPort")), 587);
    QCOMPARE(registry.readBinaryData(QStringLiteral("Password")), QByteArray(48, '\x5a'));
}

} // namespace

class TestRegistryFaults : public QObject
{
    Q_OBJECT
  private slots:
    // On a read-only disk the settings are read as they are; a write fails with its message
    // and changes nothing.
    void readOnlyDisk()
    {
        LimitedFolder folder(4 * 1024 * 1024);
        if (!folder.isValid())
            QSKIP(qPrintable(folder.reason()));
        pointXdgInto(folder);
        storeAccount();
        const QByteArray before = testsupport::readFile(userHive(folder));
        QVERIFY(folder.setReadOnly(true));

        accountIsIntact();
        Registry registry;
        QString error;
        bool opened = false;
        error = errorOf([&] { opened = registry.openKey(kKey, false); });
        if (error.isEmpty() && opened)
            error = errorOf(
                [&] { registry.writeString(QStringLiteral("UserName"), QStringLiteral("x")); });
        QVERIFY2(!error.isEmpty() || !opened, "a write to a read-only disk succeeded");
        if (!error.isEmpty())
            QVERIFY2(error.contains(userHive(folder)) || error.contains("UserName"),
                     qPrintable(error));

        QVERIFY(folder.setReadOnly(false));
        QCOMPARE(testsupport::readFile(userHive(folder)), before);
        accountIsIntact();
    }

    // A full disk: writes fail with a clear error while the disk is full, each value already
    // stored stays, and once there is room again writing works.
    void fullDisk()
    {
        LimitedFolder folder(1024 * 1024);
        if (!folder.isValid())
            QSKIP(qPrintable(folder.reason()));
        pointXdgInto(folder);
        storeAccount();
        // The store is open while the disk fills up, as the composer's is.
        Registry registry;
        QVERIFY(registry.openKey(kKey, false));
        QVERIFY(folder.fill(QStringLiteral("filler")));
        QString error;
        int written = 0;
        for (int i = 0; i < 64 && error.isEmpty(); ++i) {
            error = errorOf([&] {
                registry.writeBinaryData(QStringLiteral("Big%1").arg(i),
                                         QByteArray(16 * 1024, 'b'));
            });
            if (error.isEmpty())
                ++written;
        }
        QVERIFY2(!error.isEmpty(), "the disk never filled up");
        QVERIFY2(error.contains(QStringLiteral("Big%1").arg(written)) ||
                     error.contains(userHive(folder)),
                 qPrintable(error));
        registry.closeKey();

        // Opening the store anew on the full disk reads it, or names it; the file is kept.
        const QByteArray before = testsupport::readFile(userHive(folder));
        {
            Registry another;
            const QString opening = errorOf([&] { QVERIFY(another.openKey(kKey, false)); });
            if (!opening.isEmpty())
                QVERIFY2(opening.startsWith(
                             QStringLiteral("The settings database '%1'").arg(userHive(folder))),
                         qPrintable(opening));
        }
        QCOMPARE(testsupport::readFile(userHive(folder)), before);

        // Everything that was stored is still there, the failed value is not, half or whole.
        QVERIFY(QFile::resize(folder.path(QStringLiteral("/filler")), 0));
        accountIsIntact();
        {
            Registry reader(RegistryRoot::CurrentUser, RegistryAccess::Read);
            QVERIFY(reader.openKey(kKey, false));
            for (int i = 0; i < written; ++i)
                QCOMPARE(reader.readBinaryData(QStringLiteral("Big%1").arg(i)).size(), 16 * 1024);
            QVERIFY(!reader.valueExists(QStringLiteral("Big%1").arg(written)));
        }
        QCOMPARE(hiveRows(userHive(folder), "PRAGMA integrity_check"), QStringList{"ok"});

        QVERIFY(QFile::remove(folder.path(QStringLiteral("/filler"))));
        Registry again;
        QVERIFY(again.openKey(kKey, false));
        QCOMPARE(errorOf([&] { again.writeInteger(QStringLiteral("SMTPPort"), 465); }), QString());
        QCOMPARE(again.readInteger(QStringLiteral("SMTPPort")), 465);
    }

    // The first opening of the store on a full disk (the composer starting): the settings are
    // read, or the error names the database; the file is kept as it was either way, and with
    // room again everything is there.
    void openingOnAFullDisk()
    {
        LimitedFolder folder(1024 * 1024);
        if (!folder.isValid())
            QSKIP(qPrintable(folder.reason()));
        pointXdgInto(folder);
        storeAccount();
        const QByteArray before = testsupport::readFile(userHive(folder));
        QVERIFY(folder.fill(QStringLiteral("filler")));
        for (const RegistryAccess access : {RegistryAccess::AllAccess, RegistryAccess::Read}) {
            Registry registry(RegistryRoot::CurrentUser, access);
            const QString error = errorOf([&] {
                if (registry.openKey(kKey, false))
                    QCOMPARE(registry.readInteger(QStringLiteral("SMTPPort")), 587);
            });
            if (!error.isEmpty())
                QVERIFY2(error.startsWith(
                             QStringLiteral("The settings database '%1'").arg(userHive(folder))),
                         qPrintable(error));
        }
        QCOMPARE(testsupport::readFile(userHive(folder)), before);
        QVERIFY(QFile::remove(folder.path(QStringLiteral("/filler"))));
        accountIsIntact();
    }
};

QTEST_APPLESS_MAIN(TestRegistryFaults)
#include "tst_RegistryFaults.moc"
