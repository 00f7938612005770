#include "tests/plugin/FakeHostControl.h"
#include "tests/plugin/WindowDismisser.h"

#include "hostlink/HostCallLock.h"
#include "plugin/PluginRun.h"

#include <QCoreApplication>
#include <QTest>

#include <dlfcn.h>

// The plug-in speaks the desktop's language (German: see CMakeLists.txt) with a host that loads
// no catalogue of its own, as a host not built on Qt never does; the catalogue leaves with the
// run, before the module that holds it could be unloaded.

namespace {

int lockHeld()
{
    return mv::HostCallLock.heldByCurrentThread() ? 1 : 0;
}

struct FakeHost
{
    void* handle = nullptr;

    explicit FakeHost(int idListResult)
    {
        const QString path = QStringLiteral(FAKE_HOST_DIR "/fakehost_full.so");
        handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            qFatal("cannot load %s: %s", qPrintable(path), dlerror());
        FakeHostControl* control =
            reinterpret_cast<fake_host_control_fn>(dlsym(handle, "fake_host_control"))();
        *control = FakeHostControl{};
        control->idListResult = idListResult;
        control->selItemsResult = 1;
        control->itemCount = 1;
        control->selectedCount = 1;
        control->lockHeld = lockHeld;
    }
    ~FakeHost() { dlclose(handle); }
};

} // namespace

class TestPluginLanguage : public QObject
{
    Q_OBJECT
  private slots:
    void boxesSpeakTheDesktopLanguage_data()
    {
        QTest::addColumn<bool>("noHost");
        QTest::addColumn<int>("idListResult");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no host") << true << 1 << QStringLiteral("Unable to connect to Vistrel")
                                 << QStringLiteral("Keine Verbindung zu Vistrel möglich");
        QTest::newRow("IDList refused") << false << 0 << QStringLiteral("Unable to get IDList")
                                        << QStringLiteral("IDList kann nicht abgerufen werden");
    }

    void boxesSpeakTheDesktopLanguage()
    {
        QFETCH(bool, noHost);
        QFETCH(int, idListResult);
        QFETCH(QString, english);
        QFETCH(QString, shown);
        FakeHost host(idListResult);
        {
            WindowDismisser dismisser;
            mv::runPlugin(noHost ? nullptr : host.handle, 0);
            QCOMPARE(dismisser.messages, QStringList{shown});
        }
        // Nothing of the plug-in's catalogue stays installed in the host's application.
        QCOMPARE(QCoreApplication::translate("mv::PluginRun", english.toUtf8().constData()),
                 english);
    }
};

QTEST_MAIN(TestPluginLanguage)
#include "tst_PluginLanguage.moc"
