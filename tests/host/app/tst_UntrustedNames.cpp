#include "host/app/GalleryWindow.h"
#include "host/app/HostErrorBox.h"
#include "host/core/HostSession.h"
#include "host/core/PhotoCatalog.h"
#include "host/core/PluginLibrary.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ReadWatch.h"
#include "tests/support/ShownText.h"
#include "tests/support/TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testsupport::shownText;
using testsupport::visibleToolTip;

// File names are text from outside: the host shows them as the characters they are, wherever a
// name looks like markup, and never reads a file such a name would point at.

namespace {

const QString Samples = testsupport::samplePhotos();

// A name that looks like a picture, of the pipe in the current folder.
const QString MarkupName = QStringLiteral("<img src=pipe>.jpg");

} // namespace

class TestUntrustedNames : public QObject
{
    Q_OBJECT

    // The current folder, where a name's relative picture would be looked for, holds only a
    // watched pipe.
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

    void init() { m_watch->opened(); }

    // The gallery's tooltip gives a photo's path as it is.
    void galleryToolTipIsText()
    {
        QTemporaryDir photos;
        const QString photo = photos.filePath(MarkupName);
        QVERIFY(QFile::copy(Samples + QStringLiteral("/alpine-lake.jpg"), photo));
        mv::HostSession session(mv::resolvePhotoArguments({photos.path()}).value.catalog);
        mv::PluginLibrary plugin;
        mv::GalleryWindow window(session, plugin, photos.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = window.findChild<QListView*>(QStringLiteral("lvPhotos"));
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 1);
        m_watch->opened();

        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        QLabel* tip = nullptr;
        QTRY_VERIFY((tip = visibleToolTip()));
        tip->grab();
        QCOMPARE(shownText(tip->text()), QDir::toNativeSeparators(photo));
        QCOMPARE(m_watch->opened(), QStringList());
    }

    // The host's error box quotes a path as it is.
    void hostErrorBoxIsText()
    {
        const QString summary = QStringLiteral("Cannot load /plug-ins/") + MarkupName;
        QString text;
        QString shown;
        testsupport::ModalAnswerer reader;
        reader.then(testsupport::ModalAnswerer::kBox, [&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            box->grab();
            text = box->text();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                shown = shownText(label->text(), label->textFormat());
            box->accept();
        });
        m_watch->opened();
        mv::showHostErrorBox(summary, QStringLiteral("details"));
        QCOMPARE(text, summary);
        QCOMPARE(shown, summary);
        QCOMPARE(m_watch->opened(), QStringList());
    }

    // The box of files left out lists their names as they are.
    void skippedFilesBoxIsText()
    {
        const QStringList problems = {QStringLiteral("/photos/") + MarkupName +
                                      QStringLiteral(": not an image file")};
        const auto box = mv::skippedFilesBox(problems, false);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        box->grab();
        auto* details = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(details);
        QCOMPARE(shownText(details->text(), details->textFormat()), problems.join(u'\n'));
        QCOMPARE(m_watch->opened(), QStringList());
    }
};

QTEST_MAIN(TestUntrustedNames)
#include "tst_UntrustedNames.moc"
