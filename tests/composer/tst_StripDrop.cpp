/*
 * Tests placing a strip photo into the message editor, once by a real xcb drag and drop and once
 * by Enter or Space on the cell. Each case writes picture files, serves them through a
 * PhotoTestHost, loads the host lists into a composer and shows it. A ModalAnswerer then scripts
 * the "fsResize" dialog. The checks cover the placed-pictures model (a copy in the working folder,
 * plus the host item id), the pictures the document shows, and the plain text. In that text, the
 * object replacement character marks where the picture landed.
 */
#include "tests/composer/HostLists.h"
#include "tests/support/DocumentPictures.h"
#include "tests/support/PhotoTestHost.h"
#include "tests/support/PrivateXServer.h"

#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "widgets/PhotoGrid.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>

#include <cstdio>

// A photo dragged out of the strip and dropped on the message editor, through the window
// system's own drag and drop: on a private X server with the xcb platform, the pointer moved by
// the mouse events the drag sees.

using testsupport::calls;
using testsupport::documentPictures;
using testsupport::ModalAnswerer;
using testsupport::PhotoTestHost;

namespace {

// Subclassed only for find, which stops the run with qFatal when a child is missing, so no later
// step dereferences null.
class Composer : public mv::ComposerWindow
{
  public:
    template <class T = QWidget> T* find(const char* name) const
    {
        T* child = findChild<T*>(QLatin1String(name));
        if (!child)
            qFatal("no child named %s", name);
        return child;
    }
};

// The global position is mapped from the widget, so local and global coordinates agree. button is
// the button that changed; buttons are those held after the event.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestStripDrop : public QObject
{
    Q_OBJECT
  private slots:
    // The drop runs the resize dialog once the drag is over; OK places the photo's copy once,
    // where it was dropped; Cancel places nothing.
    void dropOnEditor_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void dropOnEditor()
    {
        QFETCH(bool, confirm);
        QTemporaryDir dir;
        QStringList photos;
        for (const char* name : {"lake.jpg", "hills.jpg", "shore.jpg"})
            photos << testsupport::writePicture(dir.filePath(name), {120, 90}, Qt::darkCyan);
        PhotoTestHost host(photos);
        Composer composer;
        composertest::fetchHostLists(composer);
        composer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composer));

        auto* editor = composer.find<QTextEdit>("WYSIWYGEditor");
        editor->setPlainText(QStringLiteral("Before after"));
        auto* strip = composer.find<mv::PhotoGrid>("PhotosList");
        // Row 1 is hills.jpg, matching photos[1] and host.id(1) in the checks.
        strip->setRow(1);
        QWidget* cells = strip->viewport();
        QWidget* page = editor->viewport();
        // Between "Before" and " after".
        const QRect firstLine = editor->cursorRect(QTextCursor(editor->document()));
        // One pixel past the advance of "Before", on the first line's vertical centre, so the drop
        // falls between the two words.
        const QPoint dropPoint(editor->fontMetrics().horizontalAdvance("Before") + 1,
                               firstLine.center().y());

        // dragOver turns true only after the drag call returns; the dialog handler copies it, so
        // dialogAfterDrag shows the dialog opened after the drag ended.
        bool dragOver = false;
        bool dialogAfterDrag = false;
        ModalAnswerer script;
        script.then("fsResize", [&](QWidget* dialog) {
            dialogAfterDrag = dragOver;
            if (confirm)
                dialog->findChild<QPushButton*>("bOK")->click();
            else
                dialog->findChild<QPushButton*>("bCancel")->click();
        });
        // The pointer crosses to the editor and lets go there, while the drag runs.
        QTimer::singleShot(100, page, [&] {
            // These timers fire inside the drag's own event loop, started by the press and move
            // below. The pointer first enters 5 pixels left of the drop point, then moves onto it.
            sendMouse(page, QEvent::MouseMove, dropPoint - QPoint(5, 0), Qt::NoButton,
                      Qt::LeftButton);
            sendMouse(page, QEvent::MouseMove, dropPoint, Qt::NoButton, Qt::LeftButton);
            // The release 100 ms later ends the drag with a drop at dropPoint.
            QTimer::singleShot(100, page, [&] {
                sendMouse(page, QEvent::MouseButtonRelease, dropPoint, Qt::LeftButton,
                          Qt::NoButton);
            });
        });
        const QPoint press = strip->visualRect(strip->model()->index(1, 0)).center();
        sendMouse(cells, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        // Returns when the drag is over.
        sendMouse(cells, QEvent::MouseMove, press + QPoint(0, 12), Qt::NoButton, Qt::LeftButton);
        dragOver = true;

        // The script answers the dialog only when it appears, which can take a while on the
        // private server, hence 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(script.done(), 10000);
        // Results are read only after the dialog has closed.
        QTRY_VERIFY(!composer.findChild<QDialog*>("fsResize"));
        QVERIFY(dialogAfterDrag);
        // The model and document name the copy in the working folder, not the original file.
        const QString copy = composer.workingFolder() + "/" + QFileInfo(photos[1]).fileName();
        if (confirm) {
            QCOMPARE(composer.placedPictures().files(), QStringList{copy});
            QCOMPARE(composer.placedPictures().hostItemIds(), QList<int>{host.id(1)});
            QCOMPARE(documentPictures(editor), QStringList{copy});
            // The picture stands where the photo was dropped.
            QCOMPARE(editor->document()->toPlainText(),
                     QStringLiteral("Before") + QChar(QChar::ObjectReplacementCharacter) +
                         QStringLiteral(" after"));
        } else {
            // On Cancel, the model, the document's pictures and the text all stay as before.
            QVERIFY(composer.placedPictures().files().isEmpty());
            QVERIFY(documentPictures(editor).isEmpty());
            QCOMPARE(editor->document()->toPlainText(), QStringLiteral("Before after"));
        }
    }

    // The keyboard's way: Enter or Space on a photo's cell places it through the resize dialog
    // at the editor's caret, as a drop does.
    void enterOrSpaceOnACell_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterOrSpaceOnACell()
    {
        QFETCH(int, key);
        QTemporaryDir dir;
        QStringList photos;
        for (const char* name : {"lake.jpg", "hills.jpg"})
            photos << testsupport::writePicture(dir.filePath(name), {120, 90}, Qt::darkCyan);
        PhotoTestHost host(photos);
        Composer composer;
        composertest::fetchHostLists(composer);
        composer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&composer));
        auto* editor = composer.find<QTextEdit>("WYSIWYGEditor");
        editor->setPlainText(QStringLiteral("Hello"));
        QTextCursor caret(editor->document());
        caret.movePosition(QTextCursor::End);
        // With the caret moved to the end, the picture must land after "Hello".
        editor->setTextCursor(caret);
        auto* strip = composer.find<mv::PhotoGrid>("PhotosList");
        strip->setRow(1);
        ModalAnswerer script;
        script.then("fsResize",
                    [](QWidget* dialog) { dialog->findChild<QPushButton*>("bOK")->click(); });
        // The key goes to the strip itself, whose current row is 1.
        QTest::keyClick(strip, Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT(script.done(), 10000);
        QTRY_VERIFY(!composer.findChild<QDialog*>("fsResize"));
        const QString copy = composer.workingFolder() + "/" + QFileInfo(photos[1]).fileName();
        QCOMPARE(composer.placedPictures().files(), QStringList{copy});
        QCOMPARE(composer.placedPictures().hostItemIds(), QList<int>{host.id(1)});
        QCOMPARE(editor->document()->toPlainText(),
                 QStringLiteral("Hello") + QChar(QChar::ObjectReplacementCharacter));
    }
};

// The server is constructed first, so it outlives the application and the test object, which are
// destroyed before it. If Xvfb fails, no test runs and the exit code is 1.
int main(int argc, char** argv)
{
    testsupport::PrivateXServer server;
    if (!server.running()) {
        std::fputs("Xvfb could not be started\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    TestStripDrop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StripDrop.moc"
