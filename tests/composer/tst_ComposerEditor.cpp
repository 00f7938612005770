/*
 * A Qt Test suite that drives a real ComposerWindow, shown and activated anew in each test
 * function through Form, by typing, clicking and pasting into its MessageEditor, then checks the
 * document, the font lists, the format bar buttons and the placed-picture lists. For the whole
 * run, initTestCase hands link opening for six schemes to UrlCatcher and cleanupTestCase takes it
 * back, so a Ctrl+click records a link instead of opening it. Pictures are small solid-colour
 * files written into the test object's temporary folder. placeFromHost stands for a photo coming
 * from the host: it inserts the image, then records it. Modal boxes are answered by ModalAnswerer
 * objects such as LinkBoxCloser, which live only as long as the test function that makes them.
 */
#include "composer/ComposerWindow.h"
#include "composer/EditorControls.h"
#include "composer/PlacedPictures.h"
#include "editor/MessageEditor.h"
#include "photos/core/MessageSize.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/ModalAnswerer.h"
#include "widgets/PictureButton.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>

using testsupport::answerPictureDialog;
using testsupport::openColourPicker;

// The composer's side of the editor: its buttons bound to the action module, the font controls,
// the keys, links, and the bookkeeping of pictures in PlacedFiles and PlacedItemIds.

namespace {

// Receives the links the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT

  public:
    // Every URL handed to open, in order; followingLinks clears it before its clicks, because the
    // catcher is shared by all test functions.
    QList<QUrl> opened;

  public slots:
    // It must be a slot, because initTestCase registers it with QDesktopServices::setUrlHandler by
    // its name "open".
    void open(const QUrl& url) { opened.append(url); }
};

// Closes the "Link!" box, keeping its caption and text.
class LinkBoxCloser : public testsupport::ModalAnswerer
{
  public:
    // Each box seen, as "caption: text", in the order the boxes came.
    QStringList seen;
    LinkBoxCloser()
    {
        // Registers the handler for every kBox window that opens while the closer exists, so a
        // test can raise several boxes and none of them waits for a user.
        always(kBox, [this](QWidget* window) {
            // The cast takes it that a window matched by kBox is a QMessageBox.
            auto* box = static_cast<QMessageBox*>(window);
            seen.append(box->windowTitle() + QLatin1String(": ") + box->text());
            // Accepting the box ends its modal loop, so the Ctrl+click that raised it returns to
            // the test.
            box->accept();
        });
    }
};

} // namespace

namespace mv {

class ComposerEditorTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // The target of the links for every scheme registered in initTestCase.
    UrlCatcher m_urls;

    // One composer per test function, built on the stack and destroyed when that function returns,
    // so nothing typed or placed carries over into the next test.
    struct Form
    {
        ComposerWindow window;
        Form()
        {
            window.resize(1000, 600);
            window.show();
            window.activateWindow();
            // Key clicks and mouse clicks sent by QTest reach the window only once it is active.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // Keys from type() and shortcuts such as Ctrl+B go to the focus widget, so the editor
            // has to hold the focus.
            editor()->setFocus();
        }
        MessageEditor* editor() const
        {
            // Found by object name; the result is null if the composer has no child of that name
            // and type.
            return window.findChild<MessageEditor*>(QStringLiteral("WYSIWYGEditor"));
        }
        QFontComboBox* fonts() const
        {
            return window.findChild<QFontComboBox*>(QStringLiteral("cmbFont"));
        }
        QComboBox* sizes() const
        {
            return window.findChild<QComboBox*>(QStringLiteral("cmbFontSize"));
        }
        QString sizeShown() const
        {
            // This label shows the message size, which the tests compare with messageSizeText of
            // the summed file sizes.
            return window.findChild<QLabel*>(QStringLiteral("sbInfoPanel0"))->text();
        }
        PictureButton* button(const char* name) const
        {
            return window.findChild<PictureButton*>(QLatin1String(name));
        }
        // The files and the host item ids are parallel lists: entry i of one goes with entry i of
        // the other, as in pastedPictures, where {placed, placed} pairs with {4, -1}.
        const QStringList& placedFiles() { return window.placedPictures().files(); }
        const QList<int>& placedItemIds() { return window.placedPictures().hostItemIds(); }
        // QTest::keyClicks goes through the editor's key handling, so typing can turn an address
        // into a link, which inserting through a cursor skips.
        void type(const QString& text) { QTest::keyClicks(editor(), text); }
        // Sets the caret without a selection; positions count characters, and a picture takes
        // exactly one.
        void moveTo(int position)
        {
            QTextCursor cursor = editor()->textCursor();
            cursor.setPosition(position);
            editor()->setTextCursor(cursor);
        }
        // Anchor at `from` and position at `to`; select(4, 7) in "one two" covers "two".
        void select(int from, int to)
        {
            QTextCursor cursor = editor()->textCursor();
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            editor()->setTextCursor(cursor);
        }
        QTextCharFormat formatAt(int position) const
        {
            QTextCursor cursor(editor()->document());
            // A cursor's charFormat is the format of the character before its position, hence the
            // +1: formatAt(0) reads the first character.
            cursor.setPosition(position + 1);
            return cursor.charFormat();
        }
        // The picture at `position` as the user sees it: the middle of its place on the screen.
        QPoint pictureCentre(int position) const
        {
            const QTextBlock block = editor()->document()->findBlock(position);
            // The line inside the block that holds the character, with the position made relative
            // to the block's start.
            const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
            const QPointF origin =
                editor()->document()->documentLayout()->blockBoundingRect(block).topLeft();
            // The x of the caret before and after the picture's character; their mean is the
            // horizontal middle of the picture.
            const qreal left = line.cursorToX(position - block.position());
            const qreal right = line.cursorToX(position - block.position() + 1);
            // The point is in document layout coordinates, which match the viewport's while the
            // editor is not scrolled.
            return QPointF(origin.x() + (left + right) / 2,
                           origin.y() + line.y() + line.height() / 2)
                .toPoint();
        }
    };

    QString picture(const QString& name, const QColor& colour = Qt::blue)
    {
        // A 40 by 30 picture of one colour; QImage::save picks the format from the extension, and
        // saving a name a second time overwrites the file.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_folder.filePath(name);
        image.save(path);
        return path;
    }

    // What insertPhotoFile does with a photo from the host: the picture at the caret, named by
    // its path, recorded with its item.
    static void placeFromHost(Form& form, const QString& path, int item)
    {
        QTextImageFormat format;
        format.setName(path);
        // Inserted at the caret through the editor's own cursor, so the insertion is an undoable
        // step, which backspaceAndUndoLeaveListsAlone relies on.
        form.editor()->textCursor().insertImage(format);
        // Recorded after the insertion, with the host's item id beside the path.
        form.window.placedPictures().add(path, item);
    }

  private slots:
    void initTestCase()
    {
        // Every scheme a link in followingLinks uses is caught, including those that must not be
        // opened, so any attempt to open one shows up in m_urls.
        for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_urls, "open");
    }

    void cleanupTestCase()
    {
        // The handlers point at m_urls, so they are removed before the test object goes.
        for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    // Every format bar button drives its action; the module is the composer's.
    void buttonsBoundToActions()
    {
        // Each pair is a format bar button's object name and the object name of the action it has
        // to carry as its default action.
        const std::pair<const char*, const char*> bound[] = {
            {"AMSpeedButton1", "rvActionUndo1"},
            {"AMSpeedButton2", "rvActionRedo1"},
            {"bBold", "rvActionFontBold1"},
            {"bItalic", "rvActionFontItalic1"},
            {"bUnderline", "rvActionFontUnderline1"},
            {"bTextcolor", "rvActionFontColor1"},
            {"bTextBackground", "rvActionFontBackColor1"},
            {"bBackground", "rvActionParaColor1"},
            {"AMSpeedButton4", "rvActionBackground1"},
            {"bLeft", "rvActionAlignLeft1"},
            {"bCenter", "rvActionAlignCenter1"},
            {"bRight", "rvActionAlignRight1"},
            {"bFit", "rvActionAlignJustify1"},
            {"bPicture", "rvActionInsertPicture1"},
            {"bHyperlink", "rvActionInsertHyperlink1"},
            {"bLine", "rvActionInsertHLine1"},
            {"bBullets", "rvActionParaBullets1"},
            {"bNumbering", "rvActionParaNumbering1"},
            {"bTable", "rvActionInsertTable1"},
            {"bInsertCol", "rvActionTableInsertColLeft1"},
            {"bInsertRow", "rvActionTableInsertRowsAbove1"},
            {"bDeleteCol", "rvActionTableDeleteCols1"},
            {"bDeleteRow", "rvActionTableDeleteRows1"},
            {"bSplit", "rvActionTableSplitCells1"},
            {"AMSpeedButton22", "rvActionTableMergeCells1"},
        };
        Form form;
        for (const auto& [button, action] : bound) {
            // The button's name is the failure message, so a missing binding names its button.
            QAction* bounds = form.button(button)->defaultAction();
            QVERIFY2(bounds, button);
            QCOMPARE(bounds->objectName(), QString(action));
            // The action's parent is the action list of the composer's own module, not a module of
            // the button's.
            QCOMPARE(bounds->parent(), form.window.editorControls().actions().actionList());
        }
        // Bold checked inside bold text, the button with it.
        form.type(QStringLiteral("a "));
        // Ctrl+B with nothing selected makes the text typed next bold: "a " stays plain and "bold"
        // sits at positions 2 to 5.
        QTest::keyClick(form.editor(), Qt::Key_B, Qt::ControlModifier);
        form.type(QStringLiteral("bold"));
        QVERIFY(form.button("bBold")->isChecked());
        // Position 1 is right after the plain "a", so the caret's format is plain and bBold is
        // released.
        form.moveTo(1);
        QVERIFY(!form.button("bBold")->isChecked());
        // Nothing has been undone, so redo is off; the typing left undo steps, so undo is on.
        QVERIFY(!form.button("AMSpeedButton2")->isEnabled());
        QVERIFY(form.button("AMSpeedButton1")->isEnabled());
    }

    // The composer of a run uses the module it is given and frees it.
    void runModuleIsFreedWithComposer()
    {
        auto module = std::make_unique<EditorActions>();
        // A QPointer becomes null when the object it watches is deleted, which the check after
        // delete relies on.
        QPointer<EditorActions> watched = module.get();
        // The composer takes ownership of the module through the moved unique_ptr.
        auto* composer = new ComposerWindow(std::move(module));
        QCOMPARE(&composer->editorControls().actions(), watched.data());
        QCOMPARE(watched->editor(),
                 composer->findChild<QTextEdit*>(QStringLiteral("WYSIWYGEditor")));
        delete composer;
        // Deleting the composer has freed the module.
        QVERIFY(!watched);
    }

    // Moving the caret into text of another font updates both lists and changes nothing.
    void fontControlsFollowCaret()
    {
        Form form;
        QTextCharFormat serif;
        serif.setFontFamilies(QStringList{QStringLiteral("DejaVu Serif")});
        serif.setFontPointSize(16);
        QTextCursor cursor(form.editor()->document());
        cursor.insertText(QStringLiteral("plain "));
        // "plain " takes positions 0 to 5 and "serif" takes 6 to 10, in DejaVu Serif at 16 points.
        cursor.insertText(QStringLiteral("serif"), serif);
        const QString before = form.editor()->toHtml();
        // Reading the caret's format into the lists must add no undo step and leave the HTML as it
        // was; both are compared at the end.
        const int undoSteps = form.editor()->document()->availableUndoSteps();
        // Position 8 is inside "serif".
        form.moveTo(8);
        QCOMPARE(form.fonts()->currentText(), QString("DejaVu Serif"));
        QCOMPARE(form.sizes()->currentText(), QString("16"));
        // Position 2 is inside "plain", which has the composer's default of Arial at 10 points.
        form.moveTo(2);
        QCOMPARE(form.fonts()->currentText().toLower(), QString("arial"));
        QCOMPARE(form.sizes()->currentText(), QString("10"));
        QCOMPARE(form.editor()->toHtml(), before);
        QCOMPARE(form.editor()->document()->availableUndoSteps(), undoSteps);
    }

    // A name or size typed and confirmed with Enter applies to the selection, and the focus
    // goes back to the editor.
    void fontControlsApplyToSelection()
    {
        Form form;
        form.type(QStringLiteral("one two"));
        // "one two": o0 n1 e2 space3 t4 w5 o6, so the selection is "two"; formatAt(5) then reads
        // "w" and formatAt(1) reads "n".
        form.select(4, 7);
        form.fonts()->setFocus();
        // Selecting the shown name first makes the typed name replace it.
        form.fonts()->lineEdit()->selectAll();
        QTest::keyClicks(form.fonts()->lineEdit(), QStringLiteral("dejavu serif"));
        QTest::keyClick(form.fonts()->lineEdit(), Qt::Key_Return);
        QCOMPARE(form.formatAt(5).fontFamilies().toStringList(), QStringList("DejaVu Serif"));
        QVERIFY(!form.formatAt(1).hasProperty(QTextFormat::FontFamilies));
        QVERIFY(form.editor()->hasFocus());
        // The same range is selected again before the size is changed.
        form.select(4, 7);
        form.sizes()->setFocus();
        form.sizes()->lineEdit()->selectAll();
        QTest::keyClicks(form.sizes()->lineEdit(), QStringLiteral("18"));
        QTest::keyClick(form.sizes()->lineEdit(), Qt::Key_Return);
        QCOMPARE(form.formatAt(5).fontPointSize(), 18.0);
        QVERIFY(!form.formatAt(1).hasProperty(QTextFormat::FontPointSize));
        // Picked from the list.
        form.select(0, 3);
        const int index = form.sizes()->findText(QStringLiteral("12"));
        QVERIFY(index >= 0);
        // setCurrentIndex does not emit activated, so the test emits it as a pick from the list
        // would.
        form.sizes()->setCurrentIndex(index);
        emit form.sizes()->activated(index);
        QCOMPARE(form.formatAt(1).fontPointSize(), 12.0);
    }

    // An unknown font or a size that is not a number changes nothing; the lists show the
    // caret's font again.
    void unknownFontOrSizeChangesNothing_data()
    {
        QTest::addColumn<bool>("size");
        QTest::addColumn<QString>("typed");
        QTest::newRow("unknown font") << false << "No Such Font Family";
        QTest::newRow("size in words") << true << "large";
        QTest::newRow("size zero") << true << "0";
        QTest::newRow("empty size") << true << "";
    }
    void unknownFontOrSizeChangesNothing()
    {
        QFETCH(bool, size);
        QFETCH(QString, typed);
        Form form;
        form.type(QStringLiteral("some words"));
        form.select(0, 4);
        const QString before = form.editor()->toHtml();
        // Both branches have to be one type for the conditional; a QFontComboBox is a QComboBox.
        QComboBox* list = size ? static_cast<QComboBox*>(form.sizes()) : form.fonts();
        list->setFocus();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), typed);
        // keyClicks with an empty string types nothing and would leave the selected name in place,
        // so the field is cleared instead.
        if (typed.isEmpty())
            list->lineEdit()->clear();
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(form.editor()->toHtml(), before);
        // After the refusal both lists show the caret's default font again, Arial at 10.
        QCOMPARE(form.fonts()->currentText().toLower(), QString("arial"));
        QCOMPARE(form.sizes()->currentText(), QString("10"));
    }

    // A photo placed from the strip and deleted with Delete, selected with a click or with the
    // caret just before it: both lists forget it, and the message size no longer counts it.
    void deletingPlacedPictureForgetsIt_data()
    {
        QTest::addColumn<bool>("clicked");
        QTest::newRow("selected with a click") << true;
        QTest::newRow("caret just before it") << false;
    }
    void deletingPlacedPictureForgetsIt()
    {
        QFETCH(bool, clicked);
        Form form;
        // "x" takes position 0, the first picture 1 and the second 2.
        form.type(QStringLiteral("x"));
        const QString first = picture(QStringLiteral("first.png"));
        const QString second = picture(QStringLiteral("second.png"), Qt::red);
        placeFromHost(form, first, 7);
        placeFromHost(form, second, 8);
        // The size shown counts both picture files' bytes.
        QCOMPARE(form.sizeShown(),
                 messageSizeText(QFileInfo(first).size() + QFileInfo(second).size()));
        // Lets the pending events run so that the picture's layout, read by pictureCentre, and the
        // click on it are up to date.
        QApplication::processEvents();
        if (clicked) {
            // A click on the picture selects it as one object replacement character, and the
            // editor controls report it as the selected picture.
            QTest::mouseClick(form.editor()->viewport(), Qt::LeftButton, {}, form.pictureCentre(1));
            QCOMPARE(form.editor()->textCursor().selectedText(),
                     QString(QChar::ObjectReplacementCharacter));
            QCOMPARE(form.window.editorControls().selectedPictureName(), first);
        } else {
            // The caret at 1 sits just before the first picture, so Delete removes that picture.
            form.moveTo(1);
            QVERIFY(!form.editor()->textCursor().hasSelection());
        }
        QTest::keyClick(form.editor(), Qt::Key_Delete);
        // Only the deleted picture leaves both lists; the second keeps its item id 8 and its
        // place, so the text is "x" plus one replacement character.
        QCOMPARE(form.placedFiles(), QStringList({second}));
        QCOMPARE(form.placedItemIds(), QList<int>({8}));
        QCOMPARE(form.editor()->toPlainText(), QString("x") + QChar::ObjectReplacementCharacter);
        QCOMPARE(form.sizeShown(), messageSizeText(QFileInfo(second).size()));
    }

    // Ctrl+X cuts the selected picture and forgets it too.
    void cuttingPlacedPictureForgetsIt()
    {
        Form form;
        const QString path = picture(QStringLiteral("cut.png"));
        placeFromHost(form, path, 3);
        // Range 0 to 1 is the only character, the picture.
        form.select(0, 1);
        QTest::keyClick(form.editor(), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(form.placedFiles().isEmpty());
        QVERIFY(form.placedItemIds().isEmpty());
    }

    // Backspace, and undoing the insertion, remove the picture and leave the lists alone.
    void backspaceAndUndoLeaveListsAlone_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::newRow("backspace") << false;
        QTest::newRow("undo") << true;
    }
    void backspaceAndUndoLeaveListsAlone()
    {
        QFETCH(bool, undo);
        Form form;
        const QString path = picture(QStringLiteral("kept.png"));
        placeFromHost(form, path, 5);
        // Ctrl+Z takes back the insertion made by placeFromHost; Backspace removes the picture,
        // which sits just before the caret.
        if (undo)
            QTest::keyClick(form.editor(), Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClick(form.editor(), Qt::Key_Backspace);
        QCOMPARE(form.editor()->toPlainText(), QString());
        // The lists still hold the path and its item id after the picture has gone from the text.
        QCOMPARE(form.placedFiles(), QStringList({path}));
        QCOMPARE(form.placedItemIds(), QList<int>({5}));
    }

    // A picture inserted with bPicture is recorded under its file name with no host item.
    void pictureButtonRecordsNoHostItem()
    {
        Form form;
        const QString path = picture(QStringLiteral("chosen.png"));
        // Set before the click, because the file dialog opened by bPicture is modal and has to
        // find its answer waiting.
        answerPictureDialog(path);
        form.button("bPicture")->click();
        QCOMPARE(form.placedFiles(), QStringList({path}));
        // -1 is the item id recorded for a picture that has no host item.
        QCOMPARE(form.placedItemIds(), QList<int>({-1}));
        QCOMPARE(form.formatAt(0).toImageFormat().name(), path);
    }

    // Addresses typed into the text become links when a blank or a new line follows; what
    // comes after them is plain.
    void typedAddressBecomesLink_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("href");
        // "see " takes four characters, so each address starts at position 4 and ends at
        // typed.size() - 1.
        QTest::newRow("web address, space")
            << "see www.example.com" << int(Qt::Key_Space) << "http://www.example.com";
        QTest::newRow("mail address, enter")
            << "see me@example.org" << int(Qt::Key_Return) << "mailto:me@example.org";
        QTest::newRow("full address, space")
            << "see https://example.net/a" << int(Qt::Key_Space) << "https://example.net/a";
    }
    void typedAddressBecomesLink()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, href);
        Form form;
        form.type(typed);
        // Before the blank or Enter, a character inside the address is still no link.
        QVERIFY(!form.formatAt(6).isAnchor());
        // The data column holds the key as an int, so it is converted back to Qt::Key.
        QTest::keyClick(form.editor(), Qt::Key(key));
        form.type(QStringLiteral("next"));
        QVERIFY(!form.formatAt(2).isAnchor());
        QVERIFY(form.formatAt(4).isAnchor());
        QCOMPARE(form.formatAt(4).anchorHref(), href);
        QCOMPARE(form.formatAt(typed.size() - 1).anchorHref(), href);
        QVERIFY(!form.formatAt(typed.size()).isAnchor());
        QVERIFY(!form.formatAt(typed.size() + 2).isAnchor());
        QVERIFY(form.editor()->toPlainText().endsWith(QLatin1String("next")));
    }

    // Ctrl+click on a link shows its target in "Link!"; only web and mail links are opened.
    void followingLinks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.com/" << true;
        QTest::newRow("http") << "http://example.com/" << true;
        QTest::newRow("mailto") << "mailto:me@example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://example.com/" << false;
        QTest::newRow("no scheme") << "example.com" << false;
    }
    void followingLinks()
    {
        QFETCH(QString, target);
        QFETCH(bool, opened);
        Form form;
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(target);
        form.editor()->textCursor().insertText(QStringLiteral("a link here"), link);
        // Lets the layout run before cursorRect and anchorAt read positions from it.
        QApplication::processEvents();
        // Clears what earlier rows caught, since m_urls lives for the whole run.
        m_urls.opened.clear();
        // The closer answers every "Link!" box raised while this test function runs.
        LinkBoxCloser closer;
        const QRect place = form.editor()->cursorRect(form.editor()->textCursor());
        // x = 10 lies near the left of the first line of "a link here"; the line's height comes
        // from the caret placed at the end of the inserted text.
        const QPoint inside(10, place.center().y());
        QCOMPARE(form.editor()->anchorAt(inside), target);
        // A plain click only places the caret.
        QTest::mouseClick(form.editor()->viewport(), Qt::LeftButton, {}, inside);
        QVERIFY(closer.seen.isEmpty());
        QTest::mouseClick(form.editor()->viewport(), Qt::LeftButton, Qt::ControlModifier, inside);
        QCOMPARE(closer.seen, QStringList({QStringLiteral("Link!: ") + target}));
        // The desktop is asked to open the link only for the https, http and mailto rows.
        QCOMPARE(m_urls.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(m_urls.opened.first(), QUrl(target));
    }

    // Text, even with a picture of it beside, is pasted as text; a picture alone goes to the
    // resize dialog (bitmapPasted).
    void pastingText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<bool>("bitmap");
        QTest::newRow("plain text") << "hello"
                                    << "" << false << false;
        QTest::newRow("text with its picture") << "hello"
                                               << "<b>hello</b>" << true << false;
        QTest::newRow("html text with its picture") << ""
                                                    << "<p>hello</p>" << true << false;
        QTest::newRow("picture alone") << ""
                                       << "" << true << true;
        QTest::newRow("picture with its address")
            << "https://example.com/a.png"
            << "<img src=\"https://example.com/a.png\">" << true << true;
    }
    void pastingText()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QFETCH(bool, withImage);
        QFETCH(bool, bitmap);
        Form form;
        QSignalSpy pasted(form.editor(), &MessageEditor::bitmapPasted);
        // QClipboard::setMimeData takes ownership of the data, so it is not deleted here.
        auto* data = new QMimeData;
        if (!text.isEmpty())
            data->setText(text);
        if (!html.isEmpty())
            data->setHtml(html);
        if (withImage) {
            QImage image(10, 10, QImage::Format_RGB32);
            image.fill(Qt::red);
            data->setImageData(image);
        }
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(form.editor(), Qt::Key_V, Qt::ControlModifier);
        // bitmapPasted is emitted only when the clipboard holds the picture with no text to paste,
        // including a URL text next to an img of the same address.
        QCOMPARE(pasted.size(), bitmap ? 1 : 0);
        if (!bitmap)
            QVERIFY(form.editor()->toPlainText().contains(QLatin1String("hello")));
    }

    // Pictures in pasted rich text stay only when they are already the message's; those that
    // stay are recorded without a host item.
    void pastedPictures()
    {
        Form form;
        const QString placed = picture(QStringLiteral("placed.png"));
        const QString foreign = picture(QStringLiteral("private.png"));
        placeFromHost(form, placed, 4);
        auto* data = new QMimeData;
        // The placed picture is referred to by its file URL and the other one by its bare path.
        data->setHtml(QStringLiteral("<p>copy <img src=\"%1\"> and <img src=\"%2\"></p>")
                          .arg(QUrl::fromLocalFile(placed).toString(), foreign));
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(form.editor(), Qt::Key_V, Qt::ControlModifier);
        QStringList names;
        for (QTextBlock block = form.editor()->document()->begin(); block.isValid();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    names.append(it.fragment().charFormat().toImageFormat().name());
            }
        }
        // The two pictures are the one placed before and the pasted copy of it; the picture that
        // was not the message's is dropped.
        QCOMPARE(names.size(), 2);
        QVERIFY(!names.contains(foreign));
        // The pasted copy is recorded as a second entry for the same file, with -1 beside it
        // instead of the host's 4.
        QCOMPARE(form.placedFiles(), QStringList({placed, placed}));
        QCOMPARE(form.placedItemIds(), QList<int>({4, -1}));
    }

    // A web address dropped or pasted as a link list becomes a link.
    void droppedAddressBecomesLink()
    {
        Form form;
        auto* data = new QMimeData;
        // The clipboard holds only a URL list, with no text or HTML.
        data->setUrls({QUrl(QStringLiteral("https://example.com/page"))});
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(form.editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.editor()->toPlainText(), QString("https://example.com/page"));
        // Position 3 lies inside the pasted address, which carries the link.
        QCOMPARE(form.formatAt(3).anchorHref(), QString("https://example.com/page"));
    }

    // While a colour picker is open its button stays down.
    void colourButtonHeldDownWhilePickerOpen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("text colour") << "bTextcolor";
        QTest::newRow("text background") << "bTextBackground";
        QTest::newRow("paragraph background") << "bBackground";
    }
    void colourButtonHeldDownWhilePickerOpen()
    {
        QFETCH(QString, button);
        Form form;
        form.type(QStringLiteral("words"));
        PictureButton* caller = form.button(qPrintable(button));
        QVERIFY(!caller->isChecked());
        QTest::mouseClick(caller, Qt::LeftButton);
        // The picker returned by openColourPicker is the window opened by the click.
        QWidget* picker = openColourPicker();
        QVERIFY(picker);
        QVERIFY(caller->isChecked());
        // It opens below its button.
        const QPoint below = caller->mapToGlobal(QPoint(0, caller->height()));
        // The picker's top left lies within 6 pixels, in global coordinates, of the button's
        // bottom left corner.
        QVERIFY((picker->geometry().topLeft() - below).manhattanLength() <= 6);
        picker->close();
        // Checked with QTRY, so the button may come up a little after the picker closes.
        QTRY_VERIFY(!caller->isChecked());
        // The button shows as down while it is not checkable, so a click by the user cannot toggle
        // that state.
        QVERIFY(!caller->isCheckable());
    }

    // The tests run in the C locale, which names no language: English is checked.
    void spellingInEnglishWithoutLanguage()
    {
        if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
            QSKIP("hunspell-en-us is not installed (scripts/deps installs it)");
        Form form;
        QVERIFY(form.window.editorControls().spellChecker());
        QCOMPARE(form.window.editorControls().spellChecker()->language(), QStringLiteral("en_US"));
        QVERIFY(form.editor()->document()->findChild<QSyntaxHighlighter*>());
        // "wrnog" is misspelt, so the menu for the caret at its end offers to add the word to the
        // dictionary.
        form.type(QStringLiteral("wrnog"));
        // The menu returned by createMenu is owned by the unique_ptr and deleted when the test
        // function ends.
        std::unique_ptr<QMenu> menu(
            form.window.editorControls().createMenu(form.editor()->textCursor()));
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("AddToDictionary")));
    }

    // The context menu is the action module's, led by spelling when a word is misspelt.
    void contextMenu()
    {
        Form form;
        form.type(QStringLiteral("words"));
        std::unique_ptr<QMenu> menu(
            form.window.editorControls().createMenu(form.editor()->textCursor()));
        QCOMPARE(menu->objectName(), QString("RVAPopupMenu1"));
        // "words" is spelt right, so no spelling entries come first and the module's undo action
        // leads the menu.
        QCOMPARE(menu->actions().first()->objectName(), QString("rvActionUndo1"));
    }
};

} // namespace mv

// The moc output is included because this file declares Q_OBJECT classes, UrlCatcher and the test
// class.
QTEST_MAIN(mv::ComposerEditorTest)
#include "tst_ComposerEditor.moc"
