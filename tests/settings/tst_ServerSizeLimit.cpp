/*
 * Checks that a server's size limit, stored with storeServerSizeLimit, is kept per host and port
 * in the settings database and is found again by a second store object, as the next run would open
 * it. Each test opens the store inside its own TempXdgHome, so the database is private to that
 * test.
 */
#include "settings/PluginSettings.h"
#include "settings/ServerSizeLimit.h"
#include "settings/SettingsManager.h"
#include "tests/support/TempXdgHome.h"

#include <QTest>

#include <memory>

using testsupport::TempXdgHome;

using namespace mv;

// The limit each server announced, kept in the real settings database per host and port.
class TestServerSizeLimit : public QObject
{
    Q_OBJECT
  private slots:
    void keptPerServer()
    {
        TempXdgHome home;
        const std::unique_ptr<SettingsManager> store = createPluginSettingsManager();
        openPluginStore(*store);
        QCOMPARE(storedServerSizeLimit(*store, QStringLiteral("smtp.example.org"), 587),
                 std::nullopt);
        // The host is given in mixed case with a trailing blank, yet the later lookup under the
        // lower-case, trimmed name finds it, so the stored key does not depend on case or outer
        // blanks.
        storeServerSizeLimit(*store, QStringLiteral("SMTP.Example.org "), 587, 35882577);
        // A limit of zero is kept as a value and reads back as 0, not as nullopt, so it stays
        // distinct from a server with no entry.
        storeServerSizeLimit(*store, QStringLiteral("smtp.example.org"), 465, 0);
        // Another store object, as the next run opens it.
        const std::unique_ptr<SettingsManager> again = createPluginSettingsManager();
        openPluginStore(*again);
        QCOMPARE(storedServerSizeLimit(*again, QStringLiteral("smtp.example.org"), 587),
                 std::optional<qint64>(35882577));
        QCOMPARE(storedServerSizeLimit(*again, QStringLiteral("smtp.example.org"), 465),
                 std::optional<qint64>(0));
        // Same port but another host: nothing is found.
        QCOMPARE(storedServerSizeLimit(*again, QStringLiteral("smtp.example.net"), 587),
                 std::nullopt);
        storeServerSizeLimit(*again, QStringLiteral("smtp.example.org"), 587, 10485760);
        // Reading through the first store object sees the value written through the second, so
        // reads are not served from a per-object copy.
        QCOMPARE(storedServerSizeLimit(*store, QStringLiteral("smtp.example.org"), 587),
                 std::optional<qint64>(10485760));
    }

    // A backslash would name another key of the store.
    void hostWithABackslashIsNotKept()
    {
        TempXdgHome home;
        const std::unique_ptr<SettingsManager> store = createPluginSettingsManager();
        openPluginStore(*store);
        // The call raises no error, and reading with the same host gives nullopt, so the limit was
        // not kept.
        storeServerSizeLimit(*store, QStringLiteral("a\\..\\General"), 25, 1000);
        QCOMPARE(storedServerSizeLimit(*store, QStringLiteral("a\\..\\General"), 25), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestServerSizeLimit)
#include "tst_ServerSizeLimit.moc"
