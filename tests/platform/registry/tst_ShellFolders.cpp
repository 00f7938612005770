/*
 * Checks that the Windows Shell Folders key is answered from the XDG folders of a temporary home
 * instead of being stored. Each name maps to a folder: from user-dirs.dirs where that file names
 * one, and from a default below the home otherwise. Machine-root names map to system folders that
 * the temporary home also places inside itself. A name that belongs to the other root, or that has
 * no folder, yields no value. Writes to the key throw and create no user database, and later reads
 * still give the folder.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/registry/ShellFolders.h"
#include "tests/support/TempXdgHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using testsupport::TempXdgHome;

using namespace mv;

// Registered so RegistryRoot can serve as a QTest data column, since addColumn and QFETCH need a
// metatype for it.
Q_DECLARE_METATYPE(mv::RegistryRoot)

namespace {

// Matched regardless of case: keyIsAnsweredNotStored opens it lowercased and still reads the XDG
// value.
const QString kShellFolders =
    QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Bilder and Dokumente differ from any default, so a row that expects them proves the file was
// read, with the $HOME prefix resolved to the temporary home's path.
void writeUserDirs(const TempXdgHome& home)
{
    QFile file(home.path(QStringLiteral("/.config/user-dirs.dirs")));
    // QFile::open does not create missing folders, so .config is made first.
    QDir().mkpath(home.path(QStringLiteral("/.config")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
}

} // namespace

class TestShellFolders : public QObject
{
    Q_OBJECT
  private slots:
    void namesInStoreOrder()
    {
        // Compared as whole lists, so both the names and their order are pinned; a reordered list
        // fails here.
        QCOMPARE(
            commonShellFolderNames(),
            (QStringList{"Common Start Menu", "Common Desktop", "Common AppData", "Common Programs",
                         "Common Documents", "Common Administrative Tools", "Common Startup",
                         "Common Templates", "Personal", "Common Favorites"}));
        QCOMPARE(personalShellFolderNames(),
                 (QStringList{"AppData",  "Cookies",  "Desktop",        "Favorites",
                              "NetHood",  "Personal", "My Pictures",    "PrintHood",
                              "Recent",   "SendTo",   "Start Menu",     "Templates",
                              "Programs", "Startup",  "Local Settings", "Local AppData",
                              "Cache",    "History",  "Fonts",          "Administrative Tools"}));
    }

    void valuesComeFromXdgFolders_data()
    {
        QTest::addColumn<RegistryRoot>("root");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("below"); // under the temporary home; "-" for no value
        const auto user = RegistryRoot::CurrentUser;
        const auto machine = RegistryRoot::LocalMachine;
        QTest::newRow("AppData") << user << "AppData"
                                 << "/.config";
        QTest::newRow("Local AppData") << user << "Local AppData"
                                       << "/.local/share";
        QTest::newRow("Local Settings") << user << "Local Settings"
                                        << "/.cache";
        QTest::newRow("Cache") << user << "Cache"
                               << "/.cache";
        QTest::newRow("My Pictures from user-dirs") << user << "My Pictures"
                                                    << "/Bilder";
        QTest::newRow("Personal from user-dirs") << user << "Personal"
                                                 << "/Dokumente";
        // Desktop is not named in user-dirs.dirs, so its default folder under the home is
        // expected.
        QTest::newRow("Desktop by default") << user << "Desktop"
                                            << "/Desktop";
        QTest::newRow("Templates by default") << user << "Templates"
                                              << "/Templates";
        QTest::newRow("Start Menu") << user << "Start Menu"
                                    << "/.local/share/applications";
        QTest::newRow("Programs") << user << "Programs"
                                  << "/.local/share/applications";
        QTest::newRow("Startup") << user << "Startup"
                                 << "/.config/autostart";
        QTest::newRow("Fonts") << user << "Fonts"
                               << "/.local/share/fonts";
        // Value names are matched regardless of case: 'local settings' reads the same folder as
        // 'Local Settings'.
        QTest::newRow("name in other case") << user << "local settings"
                                            << "/.cache";
        // Cookies is a listed name yet has no folder, so the value does not exist rather than
        // being empty.
        QTest::newRow("Cookies has no folder") << user << "Cookies"
                                               << "-";
        QTest::newRow("unknown name") << user << "Music"
                                      << "-";
        QTest::newRow("Common AppData") << machine << "Common AppData"
                                        << "/etc-xdg";
        QTest::newRow("Common Startup") << machine << "Common Startup"
                                        << "/etc-xdg/autostart";
        // Programs and Start Menu both point at an applications folder: per user below
        // .local/share, and for the machine below the data folder inside the home.
        QTest::newRow("Common Programs") << machine << "Common Programs"
                                         << "/usr-share/applications";
        QTest::newRow("Common Start Menu") << machine << "Common Start Menu"
                                           << "/usr-share/applications";
        QTest::newRow("Common Desktop has no folder") << machine << "Common Desktop"
                                                      << "-";
        // The root decides which names exist: AppData is per-user and so absent under
        // LocalMachine.
        QTest::newRow("per-user name under the machine") << machine << "AppData"
                                                         << "-";
    }
    void valuesComeFromXdgFolders()
    {
        QFETCH(RegistryRoot, root);
        QFETCH(QString, name);
        QFETCH(QString, below);
        TempXdgHome home;
        writeUserDirs(home);
        Registry registry(root);
        // Opened without create, so the key must exist for either root with nothing written to it.
        QVERIFY(registry.openKey(kShellFolders, false));
        // Absent rows check valueExists instead of comparing a read with an empty string.
        if (below == QLatin1String("-")) {
            QVERIFY(!registry.valueExists(name));
            return;
        }
        // home.path prefixes the temporary home, so '/.cache' becomes '<home>/.cache'.
        QCOMPARE(registry.readString(name), home.path(below));
    }

    void keyIsAnsweredNotStored()
    {
        TempXdgHome home;
        Registry registry;
        // Opening with create set succeeds even though writing to the key does not.
        QVERIFY(registry.openKey(kShellFolders.toLower(), true));
        try {
            registry.writeString(QStringLiteral("AppData"), QStringLiteral("/elsewhere"));
            // Reached only if writeString returned without throwing.
            QFAIL("the key must not be writable");
        } catch (const RegistryError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Failed to set data for 'AppData'"));
        }
        // The failed write left no user database file behind.
        QVERIFY(!QFileInfo::exists(home.userHive()));
        // The read still gives the XDG folder, not the value that the write attempted.
        QCOMPARE(registry.readString(QStringLiteral("AppData")),
                 home.path(QStringLiteral("/.config")));
    }
};

QTEST_APPLESS_MAIN(TestShellFolders)
#include "tst_ShellFolders.moc"
