/*
 * Runs mv::runPlugin against fake host modules loaded with dlopen, and checks what the user would
 * see and what the host was asked. FakeHost loads one build variant of the fake host, resets its
 * control struct and sets defaults of three items with two selected. WindowDismisser answers each
 * window the run opens, and calls() turns the recorded host calls into names tagged with whether
 * HostCallLock was held. Further cases cover the composer's parent window, the working-folder
 * check, the splash and about windows, and how exceptions from event handlers reach the host's
 * hook or an error box.
 */
#include "tests/plugin/FakeHostControl.h"
#include "tests/plugin/WindowDismisser.h"

#include "composer/ComposerWindow.h"
#include "hostlink/ExceptionReport.h"
#include "hostlink/GuardedEvents.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostCallLock.h"
#include "hostlink/ModalLoop.h"
#include "plugin/PluginRun.h"
#include "widgets/SplashWindow.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>

#include <stdexcept>

namespace {

// Given to the fake host so that each recorded call notes whether the current thread held
// HostCallLock at that moment.
int lockHeld()
{
    return mv::HostCallLock.heldByCurrentThread() ? 1 : 0;
}

struct FakeHost
{
    void* handle = nullptr;
    FakeHostControl* control = nullptr;

    explicit FakeHost(const QString& variant)
    {
        // variant picks the module build: "full" loads fakehost_full.so and "no_GetIDList" loads
        // fakehost_no_GetIDList.so.
        const QString path = QStringLiteral(FAKE_HOST_DIR "/fakehost_%1.so").arg(variant);
        handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        // A module that cannot load ends the whole test run.
        if (!handle)
            qFatal("cannot load %s: %s", qPrintable(path), dlerror());
        control = reinterpret_cast<fake_host_control_fn>(dlsym(handle, "fake_host_control"))();
        *control = FakeHostControl{};
        control->idListResult = 1;
        control->selItemsResult = 1;
        control->itemCount = 3;
        control->selectedCount = 2;
        control->lockHeld = lockHeld;
    }
    // Unloads the module; the control pointer must not be used after this.
    ~FakeHost() { dlclose(handle); }

    QStringList calls() const
    {
        QStringList names;
        // Any nonzero lockHeld adds "+lock". The constructor installs the callback, so the values
        // here are 0 or 1.
        for (int i = 0; i < control->callCount; ++i)
            names << QString::fromLatin1(control->calls[i].name) +
                         (control->calls[i].lockHeld ? QStringLiteral("+lock") : QString());
        return names;
    }
};

} // namespace

// Outside the anonymous namespace so that its symbol is visible to the stack trace.
class ThrowingWidget : public mv::GuardedEvents<QWidget>
{
  protected:
    void keyPressEvent(QKeyEvent*) override;
};

// Throws on any key press, so the tests can see how GuardedEvents reports an exception that
// escapes a handler.
void ThrowingWidget::keyPressEvent(QKeyEvent*)
{
    throw std::runtime_error("key handler failed");
}

class TestPluginRun : public QObject
{
    Q_OBJECT
  private slots:
    void run_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("noHost");
        QTest::addColumn<int>("idListResult");
        QTest::addColumn<int>("selItemsResult");
        QTest::addColumn<int>("itemCount");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("composerShown");

        // The calls made up to fetching both lists.
        const QStringList fetched{"_RegisterPlugIn+lock", "_GetIDList+lock",
                                  "_GetSelItemsList+lock"};
        // The resize dialog for the host's two selected photos asks for their paths (to tell
        // whether they show where they were taken); the strip then asks for the thumbnail of each
        // of its three rows once, under the lock.
        const QStringList shown =
            fetched + QStringList{"_GetImagePathByID+lock", "_GetImagePathByID+lock",
                                  "_GetThumbnailByID+lock", "_GetThumbnailByID+lock",
                                  "_GetThumbnailByID+lock"};
        const QStringList noConnection{"Unable to connect to Vistrel"};
        QTest::newRow("complete host")
            << "full" << false << 1 << 1 << 3 << QStringList() << shown << 1;
        // With no items nothing is selected, so neither the path calls nor the thumbnail calls
        // follow the three list calls.
        QTest::newRow("empty IdList")
            << "full" << false << 1 << 1 << 0 << QStringList() << fetched << 1;
        // Lacking only the optional functions changes neither what the user sees nor which calls
        // are made.
        QTest::newRow("optional functions missing")
            << "no_optional" << false << 1 << 1 << 3 << QStringList() << shown << 1;
        QTest::newRow("host module 0")
            << "full" << true << 1 << 1 << 3 << noConnection << QStringList() << 0;
        // A module missing any one of these six functions gets the no-connection box, records no
        // calls at all and shows no composer.
        for (const char* name : {"RegisterPlugIn", "CopyListToTemp", "GetImagePathByID",
                                 "GetIDList", "GetSelItemsList", "GetThumbnailByID"}) {
            QTest::newRow(qPrintable(QStringLiteral("missing _%1").arg(name)))
                << QStringLiteral("no_%1").arg(name) << false << 1 << 1 << 3 << noConnection
                << QStringList() << 0;
        }
        // A refused list stops the run right after _GetIDList, before the composer is shown.
        QTest::newRow("IDList refused")
            << "full" << false << 0 << 1 << 3 << QStringList{"Unable to get IDList"}
            << QStringList{"_RegisterPlugIn+lock", "_GetIDList+lock"} << 0;
        QTest::newRow("SelItems refused") << "full" << false << 1 << 0 << 3
                                          << QStringList{"Unable to get SelItems"} << fetched << 0;
    }

    void run()
    {
        QFETCH(QString, variant);
        QFETCH(bool, noHost);
        QFETCH(int, idListResult);
        QFETCH(int, selItemsResult);
        QFETCH(int, itemCount);
        FakeHost host(variant);
        // Overrides the constructor's defaults for each row; selectedCount stays 2.
        host.control->idListResult = idListResult;
        host.control->selItemsResult = selItemsResult;
        host.control->itemCount = itemCount;
        WindowDismisser dismisser;
        int idListCount = -1;
        int selectedCount = -1;
        // Runs from inside the dismisser while the composer is up, so its lists can be read before
        // it is closed.
        dismisser.onComposer = [&](QWidget* window) {
            // The composer is shown only after the host's lists were fetched.
            auto* composer = dynamic_cast<mv::ComposerWindow*>(window);
            idListCount = composer->hostItems().count();
            selectedCount = composer->selectedHostItems().count();
            // Painted once before it is dismissed, however busy the machine: the strip's
            // thumbnail requests do not depend on timing.
            window->grab();
        };

        mv::runPlugin(noHost ? nullptr : host.handle, 0);

        QTEST(dismisser.messages, "messages");
        QTEST(host.calls(), "calls");
        QTEST(dismisser.composerShown, "composerShown");
        // Messages come while the composer exists: it is created before the host is asked.
        for (bool existed : dismisser.composerAtMessage)
            QVERIFY(existed);
        if (dismisser.composerShown) {
            QCOMPARE(idListCount, itemCount);
            // The fake host selects its first two items, capped by itemCount: 3 items give 2 and 0
            // items give 0.
            QCOMPARE(selectedCount, qMin(itemCount, 2));
            // The resize dialog comes for the host's selection, and not when it is empty.
            QCOMPARE(dismisser.resizeShown, selectedCount > 0 ? 1 : 0);
        }
        // After the run no composer window is left, the lock is released, and the host got a
        // window to register whenever it was called at all.
        QVERIFY(!WindowDismisser::findTopLevel(QStringLiteral("fsMainForm")));
        QVERIFY(!mv::HostCallLock.heldByCurrentThread());
        if (!noHost && host.control->callCount > 0)
            QVERIFY(host.control->registeredWindow != 0);
    }

    // A host window of this process becomes the composer's parent for the run; the run ends
    // with the composer gone and the host window intact.
    void composerBelongsToHostWindow()
    {
        FakeHost host(QStringLiteral("full"));
        QWidget hostWindow;
        hostWindow.setObjectName(QStringLiteral("HostWindow"));
        hostWindow.show();
        // The host window is shown and exposed before its native id is passed to the run.
        QVERIFY(QTest::qWaitForWindowExposed(&hostWindow));
        WindowDismisser dismisser;
        QWidget* parent = nullptr;
        dismisser.onComposer = [&](QWidget* window) { parent = window->parentWidget(); };
        mv::runPlugin(host.handle, uintptr_t(hostWindow.winId()));
        QCOMPARE(dismisser.composerShown, 1);
        QCOMPARE(parent, &hostWindow);
        // The composer does not stay behind as a child of the host window.
        QVERIFY(hostWindow.findChildren<mv::ComposerWindow*>().isEmpty());
        QVERIFY(!WindowDismisser::findTopLevel(QStringLiteral("fsMainForm")));
    }

    // A working folder open to other users is refused: the run says why instead of showing
    // the composer, and nothing in the folder is touched.
    void sharedWorkingFolderIsRefused()
    {
        // The folder is made readable and enterable by group and others, which the run must
        // refuse.
        const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + "/Temp/Vistrel/Mailvane";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(
            folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const QString planted = folder + "/someone-elses-file";
        QFile file(planted);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        FakeHost host(QStringLiteral("full"));
        WindowDismisser dismisser;
        mv::runPlugin(host.handle, 0);
        // Existence is read before the cleanup, and the cleanup runs before the checks so a
        // failing check does not leave the folder behind. Removing the file first lets rmdir
        // succeed on the now empty folder.
        const bool exists = QFile::exists(planted);
        QFile::remove(planted);
        QDir().rmdir(folder);

        QCOMPARE(dismisser.composerShown, 0);
        QCOMPARE(dismisser.messages.size(), 1);
        // The message must name the refused folder.
        QVERIFY2(dismisser.messages.first().contains(folder),
                 qPrintable(dismisser.messages.first()));
        QVERIFY(exists);
    }

    void splashAndIconComeFromThePlugin()
    {
        // buildSplashWindow makes the window it returns the current splash, and
        // destroySplashWindow clears it.
        QWidget* splash = mv::buildSplashWindow();
        QVERIFY(splash);
        QCOMPARE(splash->size(), QSize(250, 100));
        QCOMPARE(mv::splashWindow(), splash);
        mv::destroySplashWindow();
        QVERIFY(!mv::splashWindow());
        const QIcon icon = mv::mainIcon();
        // The icon must offer each of these square sizes.
        for (int size : {16, 32, 48, 256})
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    }

    void aboutBoxClosesOnEscapeAndClick_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Escape") << true;
        QTest::newRow("mouse press") << false;
    }
    void aboutBoxClosesOnEscapeAndClick()
    {
        QFETCH(bool, byKey);
        bool seen = false;
        // The timer can only fire while showAboutBox processes events, so seen being true
        // afterwards shows the box was visible during its own event loop. The click goes to the
        // SplashImage child, not to the window.
        QTimer::singleShot(50, [&] {
            QWidget* about = mv::splashWindow();
            seen = about && about->isVisible();
            if (!about)
                return;
            if (byKey)
                QTest::keyClick(about, Qt::Key_Escape);
            else
                QTest::mouseClick(about->findChild<QWidget*>("SplashImage"), Qt::LeftButton);
        });
        mv::showAboutBox();
        QVERIFY(seen);
        // Either way of closing also clears the splash window.
        QVERIFY(!mv::splashWindow());
    }

    void errorInHandlerReachesHook()
    {
        FakeHost host(QStringLiteral("full"));
        // Binds the host's entry points for this test only; passing nullptr afterwards unbinds
        // them so later tests start without a host.
        mv::resolveHostEntryPoints(host.handle);
        ThrowingWidget widget;
        widget.setObjectName(QStringLiteral("ThrowingWidget"));
        widget.show();
        // The key reaches ThrowingWidget, whose handler throws, and GuardedEvents must catch the
        // exception and pass it to _HookException.
        QTest::keyClick(&widget, Qt::Key_A);
        mv::resolveHostEntryPoints(nullptr);

        QCOMPARE(host.control->hookCalls, 1);
        // The sender is the widget's objectName, and the class is the exception's type name.
        QCOMPARE(QString::fromLatin1(host.control->hookSender), QStringLiteral("ThrowingWidget"));
        QCOMPARE(QString::fromLatin1(host.control->hookClass),
                 QStringLiteral("std::runtime_error"));
        QCOMPARE(QString::fromLatin1(host.control->hookMessage),
                 QStringLiteral("key handler failed"));
        QVERIFY(host.control->hookStackEntries > 3);
        // The stack is the one of the throw, not of the place that caught it.
        QVERIFY2(QString::fromLatin1(host.control->hookFirstFrame).contains("keyPressEvent"),
                 host.control->hookFirstFrame);
        // The hook is told which module the error came from.
        QCOMPARE(host.control->hookModule, mv::pluginModuleHandle());
    }

    void errorWithoutHookShowsErrorBox()
    {
        // no_optional lacks _HookException, so the same exception must end in a message box with
        // its text, which the dismisser confirms and records.
        FakeHost host(QStringLiteral("no_optional"));
        mv::resolveHostEntryPoints(host.handle);
        WindowDismisser dismisser;
        ThrowingWidget widget;
        widget.show();
        QTest::keyClick(&widget, Qt::Key_A);
        mv::resolveHostEntryPoints(nullptr);
        QCOMPARE(dismisser.messages, QStringList{"key handler failed"});
    }

    void errorFromPlainQtWidgetInModalWindowIsReported()
    {
        FakeHost host(QStringLiteral("full"));
        mv::resolveHostEntryPoints(host.handle);
        QWidget window;
        auto* button = new QPushButton(&window);
        button->setObjectName(QStringLiteral("bFails"));
        // A plain QPushButton has no GuardedEvents wrapper, yet the exception thrown from its slot
        // must still reach the hook through runModal.
        QObject::connect(button, &QPushButton::clicked,
                         [] { throw std::logic_error("click failed"); });
        // The click at 50 ms throws inside the modal loop and the close at 150 ms ends runModal;
        // the hook must be called exactly once.
        QTimer::singleShot(50, button, &QPushButton::click);
        QTimer::singleShot(150, &window, &QWidget::close);
        mv::runModal(&window);
        mv::resolveHostEntryPoints(nullptr);
        QCOMPARE(host.control->hookCalls, 1);
        QCOMPARE(QString::fromLatin1(host.control->hookMessage), QStringLiteral("click failed"));
    }
};

// QTEST_MAIN creates a full application here because the tests show widgets.
QTEST_MAIN(TestPluginRun)
#include "tst_PluginRun.moc"
