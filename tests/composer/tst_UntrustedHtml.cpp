#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "editor/MessageEditor.h"
#include "tests/support/CabinetMaker.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ReadWatch.h"
#include "tests/support/ShownText.h"
#include "tests/support/TemplateFixtures.h"
#include "tests/support/TestPaths.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using testsupport::shownText;

// HTML and text from outside in the composer: whatever a pasted, dropped or loaded document
// names, the editor reads nothing but the working folder and the placed files; addresses and
// names are shown as the text they are.

namespace {

const QString Samples = testsupport::samplePhotos();

// The composer lists the packages of the Templates folder beside its program.
QString templatesFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Templates");
}

// Receives the links the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The pictures a document names, as images or as backgrounds.
QStringList namedPictures(const QTextDocument& document)
{
    QStringList names;
    for (const QTextFormat& format : document.allFormats()) {
        if (format.isImageFormat())
            names.append(format.toImageFormat().name());
        const QString background = format.stringProperty(QTextFormat::BackgroundImageUrl);
        if (!background.isEmpty())
            names.append(background);
    }
    return names;
}

QLabel* visibleToolTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"qtooltip_label" && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    }
    return nullptr;
}

void layOutAndPaint(mv::MessageEditor* editor)
{
    editor->document()->documentLayout()->documentSize();
    editor->viewport()->grab();
    QApplication::processEvents();
}

} // namespace

namespace mv {

class UntrustedHtmlTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_outside; // files the editor must never read
    std::unique_ptr<testsupport::ReadWatch> m_watch;
    UrlCatcher m_urls;

    struct Composer
    {
        ComposerWindow window;
        Composer()
        {
            window.resize(1000, 600);
            window.show();
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                qFatal("the composer does not become active");
            editor()->setFocus();
        }
        MessageEditor* editor() const
        {
            return window.findChild<MessageEditor*>(QStringLiteral("WYSIWYGEditor"));
        }
        QString working() const { return window.workingFolder(); }
    };

    // A package whose name looks like a picture, of the watched pipe.
    QString markupPackageName() const
    {
        return QStringLiteral("<img src=\"%1\">").arg(m_watch->pipe());
    }

    QString outsidePicture() const { return m_outside.filePath(QStringLiteral("outside.jpg")); }

    // Where a name of the table leads: "pipe", "zero", "link" (a link in the working folder to
    // a picture outside it) or "outside" (a readable picture outside the working folder).
    QString targetPath(const QString& target, const Composer& composer) const
    {
        if (target == u"pipe")
            return m_watch->pipe();
        if (target == u"zero")
            return QStringLiteral("/dev/zero");
        if (target == u"link") {
            const QString link = QDir(composer.working()).filePath(QStringLiteral("linked.jpg"));
            if (!QFile::link(outsidePicture(), link))
                qFatal("cannot make the link");
            return link;
        }
        return outsidePicture();
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_outside.isValid());
        QVERIFY(QFile::copy(Samples + QStringLiteral("/alpine-lake.jpg"), outsidePicture()));
        m_watch =
            std::make_unique<testsupport::ReadWatch>(m_outside.path(), QStringLiteral("pipe"));
        QVERIFY(m_watch->ready());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");

        QDir(templatesFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(templatesFolder()));
        const QString error = testsupport::makeCabinet(
            templatesFolder() + QStringLiteral("/Markup.TPK"),
            {{"main.xml", testsupport::templateInfo(markupPackageName())},
             {"message.htm", testsupport::designWithBlock()},
             {"preview.jpg", testsupport::jpegBytes(60, 45, Qt::darkCyan)}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_watch.reset();
        QDir(templatesFolder()).removeRecursively();
    }

    void init() { m_watch->opened(); }

    // Whatever element or attribute names the file, by whatever way the HTML comes in, the
    // editor never opens a file outside the working folder that the user did not place: a
    // picture it names is drawn as missing, a background it names is dropped from pasted text.
    void outsideFilesAreNeverRead_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("route");
        const std::pair<const char*, const char*> shapes[] = {
            {"table background", "<table background=\"%1\"><tr><td>words</td></tr></table>"},
            {"cell background", "<table><tr><td background=\"%1\">words</td></tr></table>"},
            {"body background", "<html><body background=\"%1\"><p>words</p></body></html>"},
            {"style background-image", "<p style=\"background-image:url(%1)\">words</p>"},
            {"img", "<p>words <img src=\"%1\"></p>"},
            {"img by address", "<p>words <img src=\"file://%1\"></p>"},
        };
        for (const char* route : {"paste", "drop", "set"}) {
            for (const char* target : {"pipe", "zero", "link", "outside"}) {
                for (const auto& [shape, html] : shapes) {
                    QTest::addRow("%s, %s, %s", route, shape, target)
                        << QString::fromLatin1(html) << QString::fromLatin1(target)
                        << QString::fromLatin1(route);
                }
            }
        }
    }
    void outsideFilesAreNeverRead()
    {
        QFETCH(QString, html);
        QFETCH(QString, target);
        QFETCH(QString, route);
        Composer composer;
        MessageEditor* editor = composer.editor();
        const QString path = targetPath(target, composer);
        m_watch->opened();

        auto data = std::make_unique<QMimeData>();
        data->setHtml(html.arg(path));
        if (route == u"paste") {
            QApplication::clipboard()->setMimeData(data.release());
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else if (route == u"drop") {
            const QPoint at = editor->viewport()->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
            QApplication::sendEvent(editor->viewport(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
            QApplication::sendEvent(editor->viewport(), &move);
            QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, {});
            QApplication::sendEvent(editor->viewport(), &drop);
        } else {
            editor->setHtml(data->html());
        }
        layOutAndPaint(editor);

        QVERIFY2(editor->toPlainText().contains(QStringLiteral("words")),
                 qPrintable(editor->toPlainText()));
        QCOMPARE(m_watch->opened(), QStringList());
        // What stays of the name is drawn as missing: a dotted frame, clear inside.
        for (const QString& name : namedPictures(*editor->document())) {
            const QImage shown = qvariant_cast<QImage>(
                editor->document()->resource(QTextDocument::ImageResource, QUrl(name)));
            QVERIFY2(!shown.isNull(), qPrintable(name));
            QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(80, 60));
            QCOMPARE(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 0);
        }
        if (route != u"set") {
            // Pasted text keeps no name the composer refused, as image or background.
            QCOMPARE(namedPictures(*editor->document()), QStringList());
        }
    }

    // A picture the user placed from outside the working folder is still shown when the
    // message is rebuilt, read as a regular file.
    void placedPictureIsStillShown()
    {
        Composer composer;
        const QString placed = QDir(composer.working()).filePath(QStringLiteral("../placed.jpg"));
        const QString path = QFileInfo(placed).absoluteFilePath();
        QVERIFY(QFile::copy(Samples + QStringLiteral("/tulip-fields.jpg"), path));
        const auto removePlaced = qScopeGuard([&] { QFile::remove(path); });
        composer.window.placedPictures().add(path, -1);
        composer.editor()->setHtml(QStringLiteral("<p>words <img src=\"%1\"></p>").arg(path));
        layOutAndPaint(composer.editor());
        const QImage shown = qvariant_cast<QImage>(
            composer.editor()->document()->resource(QTextDocument::ImageResource, QUrl(path)));
        // Shown, held at the page's width (the photo is wider than the page).
        const QSize whole = QImage(path).size();
        QCOMPARE(shown.width(), composer.editor()->pagePixelWidth());
        QVERIFY(qAbs(shown.height() - whole.height() * shown.width() / whole.width()) <= 1);
    }

    // A placed file is read only when it is a regular file: a pipe or a device placed under a
    // photo's name is drawn as missing, without waiting or reading.
    void placedSpecialFileIsNotRead_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("zero") << "zero";
    }
    void placedSpecialFileIsNotRead()
    {
        QFETCH(QString, target);
        Composer composer;
        const QString path = targetPath(target, composer);
        composer.window.placedPictures().add(path, -1);
        composer.editor()->setHtml(QStringLiteral("<p>words <img src=\"%1\"></p>").arg(path));
        layOutAndPaint(composer.editor());
        const QImage shown = qvariant_cast<QImage>(
            composer.editor()->document()->resource(QTextDocument::ImageResource, QUrl(path)));
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(80, 60));
        QCOMPARE(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 0);
    }

    // The tooltip of a link shows its address as the characters it is: an address that looks
    // like a picture is not shown as one (nor read).
    void linkToolTipIsText()
    {
        Composer composer;
        MessageEditor* editor = composer.editor();
        const QString address = QStringLiteral("<img src=\"%1\">").arg(m_watch->pipe());
        auto* data = new QMimeData;
        data->setHtml(QStringLiteral("<p><a href=\"%1\">words words words</a></p>")
                          .arg(address.toHtmlEscaped()));
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        layOutAndPaint(editor);
        QTextCursor start = editor->textCursor();
        start.setPosition(0);
        const QPoint inside(10, editor->cursorRect(start).center().y());
        QCOMPARE(editor->anchorAt(inside), address);

        QTest::mouseMove(editor->viewport(), inside);
        const QString expected = address + QStringLiteral("\nCtrl+click to follow the link");
        QCOMPARE(shownText(editor->viewport()->toolTip()), expected);
        QHelpEvent help(QEvent::ToolTip, inside, editor->viewport()->mapToGlobal(inside));
        QApplication::sendEvent(editor->viewport(), &help);
        QLabel* tip = nullptr;
        QTRY_VERIFY((tip = visibleToolTip()));
        tip->grab();
        QCOMPARE(shownText(tip->text()), expected);
        QCOMPARE(m_watch->opened(), QStringList());
    }

    // The template list gives a package's whole name in its tooltip, as the characters it is.
    void templateToolTipIsText()
    {
        Composer composer;
        QListWidget* list =
            composer.window.findChild<QListWidget*>(QStringLiteral("LBTemplateList"));
        QListWidgetItem* entry = nullptr;
        for (int i = 0; i < list->count() && !entry; ++i) {
            if (list->item(i)->text() == markupPackageName())
                entry = list->item(i);
        }
        QVERIFY(entry);
        list->scrollToItem(entry);
        const QPoint at = list->visualItemRect(entry).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        QLabel* tip = nullptr;
        QTRY_VERIFY((tip = visibleToolTip()));
        tip->grab();
        QCOMPARE(shownText(tip->text()), markupPackageName());
        QCOMPARE(m_watch->opened(), QStringList());
    }

    // A package that can no longer be opened is named in the error box as the characters its
    // name is.
    void templateErrorBoxIsText()
    {
        Composer composer;
        QListWidget* list =
            composer.window.findChild<QListWidget*>(QStringLiteral("LBTemplateList"));
        int row = -1;
        for (int i = 0; i < list->count() && row < 0; ++i) {
            if (list->item(i)->text() == markupPackageName())
                row = i;
        }
        QVERIFY(row >= 0);
        const QString package = templatesFolder() + QStringLiteral("/Markup.TPK");
        const QString moved = templatesFolder() + QStringLiteral("/Markup.moved");
        QVERIFY(QFile::rename(package, moved));
        const auto restore = qScopeGuard([&] { QFile::rename(moved, package); });
        m_watch->opened();

        QString text;
        QString shown;
        testsupport::ModalAnswerer answerer;
        answerer.then(testsupport::ModalAnswerer::kBox, [&](QWidget* window) {
            auto* box = static_cast<QMessageBox*>(window);
            box->grab();
            text = box->text();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                shown =
                    label->textFormat() == Qt::PlainText ? label->text() : shownText(label->text());
            box->accept();
        });
        list->setCurrentRow(row);
        QTRY_VERIFY(!text.isEmpty());
        QVERIFY2(text.contains(markupPackageName()), qPrintable(text));
        QCOMPARE(shown, text);
        QCOMPARE(m_watch->opened(), QStringList());
    }

    // The "Link!" box shows the address as text: a link written inside it is no link that the
    // box would open, past the rule that only web and mail addresses are opened.
    void linkBoxOpensNothing()
    {
        Composer composer;
        MessageEditor* editor = composer.editor();
        const QString target =
            QStringLiteral("<a href=\"file:///etc/passwd\">passwd passwd passwd passwd</a>");
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(target);
        editor->textCursor().insertText(QStringLiteral("a link here"), link);
        QApplication::processEvents();
        m_urls.opened.clear();

        QString seen;
        testsupport::ModalAnswerer clicker;
        clicker.then(testsupport::ModalAnswerer::kBox, [&](QWidget* window) {
            auto* box = static_cast<QMessageBox*>(window);
            seen = box->text();
            // Click along the whole text, where a link would be.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                for (int x = 1; x < label->width(); x += 4)
                    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, label->height() / 2));
            }
            box->accept();
        });
        const QPoint inside(10, editor->cursorRect(editor->textCursor()).center().y());
        QCOMPARE(editor->anchorAt(inside), target);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, inside);
        QCOMPARE(seen, target);
        QCOMPARE(m_urls.opened, QList<QUrl>());
    }

    // Placed files are matched by their exact path: "PHOTO.JPG" is not the placed
    // "photo.jpg", neither for a pasted picture nor for a deleted one.
    void placedFilesMatchExactly_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("kept");
        QTest::newRow("same name") << "photo.jpg" << true;
        QTest::newRow("other letter case") << "PHOTO.JPG" << false;
        QTest::newRow("other letter case, by address") << "file://%1/PHOTO.JPG" << false;
    }
    void placedFilesMatchExactly()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, kept);
        QTemporaryDir photos;
        const QString placed = photos.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(QFile::copy(Samples + QStringLiteral("/alpine-lake.jpg"), placed));
        QVERIFY(QFile::copy(Samples + QStringLiteral("/tulip-fields.jpg"),
                            photos.filePath(QStringLiteral("PHOTO.JPG"))));
        const QString name =
            pasted.contains(u'%') ? pasted.arg(photos.path()) : photos.filePath(pasted);
        Composer composer;
        composer.window.placedPictures().add(placed, -1);

        auto* data = new QMimeData;
        data->setHtml(QStringLiteral("<p>words <img src=\"%1\"></p>").arg(name));
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(composer.editor(), Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(namedPictures(*composer.editor()->document()),
                 kept ? QStringList{name} : QStringList());
        QCOMPARE(composer.window.placedPictures().files(),
                 kept ? QStringList({placed, placed}) : QStringList{placed});
    }

    // Deleting a picture forgets the placed file of its exact path, not one that differs in
    // letter case only.
    void deletedPictureForgetsItsExactPath()
    {
        QTemporaryDir photos;
        const QString lower = photos.filePath(QStringLiteral("photo.jpg"));
        const QString upper = photos.filePath(QStringLiteral("PHOTO.JPG"));
        QVERIFY(QFile::copy(Samples + QStringLiteral("/alpine-lake.jpg"), lower));
        QVERIFY(QFile::copy(Samples + QStringLiteral("/tulip-fields.jpg"), upper));
        Composer composer;
        QTextCursor cursor = composer.editor()->textCursor();
        for (const QString& path : {lower, upper}) {
            QTextImageFormat picture;
            picture.setName(path);
            cursor.insertImage(picture);
            composer.window.placedPictures().add(path, -1);
        }
        cursor.setPosition(1);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        composer.editor()->setTextCursor(cursor);
        QTest::keyClick(composer.editor(), Qt::Key_Delete);
        QCOMPARE(composer.window.placedPictures().files(), QStringList{lower});
    }
};

} // namespace mv

QTEST_MAIN(mv::UntrustedHtmlTest)
#include "tst_UntrustedHtml.moc"
