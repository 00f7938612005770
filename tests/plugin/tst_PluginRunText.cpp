#include "tests/plugin/FakeHostControl.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ReadWatch.h"

#include "hostlink/GuardedEvents.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostCallLock.h"
#include "plugin/PluginRun.h"
#include "tests/support/ShownText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <stdexcept>

// The boxes of a plug-in run quote outside text (the working folder's path, an error's message):
// shown as the characters it is, and what such text names as a picture is never read.

namespace {

// A name that looks like a picture, of the pipe in the current folder.
const QString MarkupName = QStringLiteral("<img src=pipe>");

int lockHeld()
{
    return mv::HostCallLock.heldByCurrentThread() ? 1 : 0;
}

struct FakeHost
{
    void* handle = nullptr;

    FakeHost()
    {
        const QString path = QStringLiteral(FAKE_HOST_DIR "/fakehost_full.so");
        handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            qFatal("cannot load %s: %s", qPrintable(path), dlerror());
        FakeHostControl* control =
            reinterpret_cast<fake_host_control_fn>(dlsym(handle, "fake_host_control"))();
        *control = FakeHostControl{};
        control->idListResult = 1;
        control->selItemsResult = 1;
        control->itemCount = 1;
        control->selectedCount = 1;
        control->lockHeld = lockHeld;
    }
    ~FakeHost() { dlclose(handle); }
};

// Confirms each message box once it is shown, keeping its text and what its label shows; closes
// anything else the run shows.
class BoxReader : public testsupport::ModalAnswerer
{
  public:
    QStringList texts;
    QStringList shown;

    BoxReader()
    {
        whenever([this](QWidget* window) {
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                box->grab();
                texts.append(box->text());
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                shown.append(!label ? QString() : shownBy(*label));
                box->accept();
                return true;
            }
            if (window->objectName() == u"fsMainForm" || window->objectName() == u"fsResize") {
                window->close();
                return true;
            }
            return false;
        });
    }

  private:
    static QString shownBy(const QLabel& label)
    {
        return testsupport::shownText(label.text(), label.textFormat());
    }
};

} // namespace

// Outside the anonymous namespace so that its symbol is visible to the stack trace.
class MarkupThrowingWidget : public mv::GuardedEvents<QWidget>
{
  protected:
    void keyPressEvent(QKeyEvent*) override;
};

void MarkupThrowingWidget::keyPressEvent(QKeyEvent*)
{
    throw std::runtime_error(("failed on " + MarkupName).toStdString());
}

class TestPluginRunText : public QObject
{
    Q_OBJECT

    // The current folder, where a relative picture would be looked for, holds only a watched
    // pipe.
    std::unique_ptr<testsupport::WatchedCurrentFolder> m_current;
    testsupport::ReadWatch* m_watch = nullptr;

  private slots:
    void initTestCase()
    {
        m_current = std::make_unique<testsupport::WatchedCurrentFolder>();
        QVERIFY(m_current->ready());
        m_watch = &m_current->watch();
    }

    void cleanupTestCase()
    {
        m_watch = nullptr;
        m_current.reset();
    }

    // The run refuses a working folder open to others and names it: as the path it is.
    void refusedFolderIsNamedAsText()
    {
        QTemporaryDir cache;
        const QString cacheHome = cache.filePath(MarkupName);
        const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
        const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", previousCache); });
        const QString folder = cacheHome + QStringLiteral("/Temp/Vistrel/Mailvane");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(
            folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        m_watch->opened();

        FakeHost host;
        BoxReader reader;
        mv::runPlugin(host.handle, 0);
        QCOMPARE(reader.texts.size(), 1);
        QVERIFY2(reader.texts.first().contains(folder), qPrintable(reader.texts.first()));
        QCOMPARE(reader.shown, reader.texts);
        QCOMPARE(m_watch->opened(), QStringList());
    }

    // An error no host hook takes is shown in a box: its message as the text it is.
    void errorBoxIsText()
    {
        FakeHost host;
        BoxReader reader;
        MarkupThrowingWidget widget;
        widget.show();
        m_watch->opened();
        QTest::keyClick(&widget, Qt::Key_A);
        QCOMPARE(reader.texts, QStringList{QStringLiteral("failed on ") + MarkupName});
        QCOMPARE(reader.shown, reader.texts);
        QCOMPARE(m_watch->opened(), QStringList());
    }
};

QTEST_MAIN(TestPluginRunText)
#include "tst_PluginRunText.moc"
