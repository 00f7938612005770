// The real plug-in file, loaded the way a host loads it.
#include "tests/plugin/FakeHostControl.h"
#include "tests/plugin/WindowDismisser.h"

#include <QTest>

#include <dlfcn.h>

#include <cstring>

namespace {

const char* const PluginPath = MAILVANE_BUILD_DIR "/lib/mailvane/Mailvane.so";

struct Findings
{
    QStringList messages;
    int composerShown = 0;
} findings;

// The plug-in creates its own application when the host has none; the dismisser can only be
// set up once that exists, which is the case when the host is first called. It goes with the
// application, so its findings are copied out as it is destroyed.
void installDismisser()
{
    auto* dismisser = new WindowDismisser(QCoreApplication::instance());
    dismisser->onDestroy = [](const WindowDismisser& d) {
        findings.messages = d.messages;
        findings.composerShown = d.composerShown;
    };
}

} // namespace

class TestPluginModule : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        m_plugin = dlopen(PluginPath, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(m_plugin, dlerror());
        m_host = dlopen(FAKE_HOST_DIR "/fakehost_full.so", RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(m_host, dlerror());
    }
    void cleanupTestCase()
    {
        dlclose(m_plugin);
        dlclose(m_host);
    }

    void exportsOnlyTheEntryPoints()
    {
        for (const char* name : {"get_plugin_info", "get_plugin_info2", "execute_plugin2"})
            QVERIFY2(dlsym(m_plugin, name), name);
        // Internals stay local, so they cannot clash with the host's own symbols.
        QVERIFY(!dlsym(m_plugin, "_ZN2mv9RunPluginEPvm"));
        QVERIFY(!dlsym(m_plugin, "__wrap___cxa_throw"));
    }

    void infoThroughTheExport()
    {
        auto info = reinterpret_cast<get_plugin_info_fn>(dlsym(m_plugin, "get_plugin_info"));
        char caption[36] = {};
        char description[61] = {};
        int32_t value = 0;
        info(caption, description, &value);
        QCOMPARE(value, 1);
        QCOMPARE(QByteArray(caption), QByteArray("Send photos by email in HTML format"));
        QCOMPARE(QByteArray(description),
                 QByteArray("The plug-in helps you to send photos by email in HTML format"));
    }

    // The host here is not a Qt application: the plug-in brings its own and removes it after.
    void runsWithoutHostApplication_data()
    {
        QTest::addColumn<int>("idListResult");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("composerShown");
        QTest::newRow("composer opens") << 1 << QStringList() << 1;
        QTest::newRow("host refuses its list") << 0 << QStringList{"Unable to get IDList"} << 0;
    }
    void runsWithoutHostApplication()
    {
        QFETCH(int, idListResult);
        QVERIFY(!QCoreApplication::instance());
        auto control = reinterpret_cast<fake_host_control_fn>(dlsym(m_host, "fake_host_control"))();
        *control = FakeHostControl{};
        control->idListResult = static_cast<uint8_t>(idListResult);
        control->selItemsResult = 1;
        control->itemCount = 2;
        control->onRegister = installDismisser;
        findings = Findings{};

        auto run = reinterpret_cast<execute_plugin2_fn>(dlsym(m_plugin, "execute_plugin2"));
        QCOMPARE(run(m_host, 0), uint8_t{1});

        QTEST(findings.messages, "messages");
        QTEST(findings.composerShown, "composerShown");
        QVERIFY(control->registeredWindow != 0);
        QVERIFY(!QCoreApplication::instance());
    }

  private:
    void* m_plugin = nullptr;
    void* m_host = nullptr;
};

QTEST_APPLESS_MAIN(TestPluginModule)
#include "tst_PluginModule.moc"
