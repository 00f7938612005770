/*
 * Drives ComposerWindow through the Composer helper, choosing template-list entries by caption and
 * checking the document, the working folder, the placed pictures, the host calls and undo/redo.
 * initTestCase swaps the host's GetCustomInfo for testGetCustomInfo, which records each call in
 * hostCalls and answers from HostFacts. It also fills the Templates folder with six built designs
 * plus packages made with makeCabinet. MessageState snapshots everything a template change
 * touches, and differenceFrom names the first mismatch. init clears hostCalls before each test,
 * and cleanup renames Vanishing.moved back so the package is listed for the next test.
 */
#include "composer/ComposerWindow.h"
#include "composer/MessageSender.h"
#include "composer/PlacedPictures.h"
#include "composer/TemplateApplier.h"
#include "editor/MessageEditor.h"

#include "composer/TemplateListDelegate.h"
#include "composer/core/DraftStore.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostCallLock.h"
#include "photos/core/MessageSize.h"
#include "tests/support/CabinetMaker.h"
#include "tests/support/DocumentPictures.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TemplateFixtures.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <QToolButton>

// Choosing a template in the composer's list: the message rebuilt from the design around the
// placed photos, with their facts from the host. The catalogue comes from the Templates folder
// beside this test program (its module folder), filled by initTestCase with our own designs as
// built and with packages made here with gcab.

using mv::ComposerWindow;
using testsupport::CabinetFile;
using testsupport::documentPictures;

namespace {

// Sample photos are copied from here, never placed directly from this folder except where a test
// means a picture from elsewhere.
const QString Samples = testsupport::samplePhotos();
// initTestCase copies every .TPK from here and expects six of them.
const QString OurDesigns = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane/Templates");

// The folder beside the executable; initTestCase deletes and recreates it, so packages left from
// earlier runs never reach the list.
QString templatesFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Templates");
}

// What the test host knows of its photos, by item and tag code.
const QHash<int, QHash<int, QString>> HostFacts = {
    {11,
     {{1001, "Snow-capped peaks mirrored in a still lake."},
      {3011, "2023:07:14 07:42:10"},
      {4013, "Sils im Engadin"},
      {4015, "Graub\u00fcnden"},
      {4017, "Switzerland"},
      {5002, "Sils im Engadin, Graub\u00fcnden, Switzerland"}}},
    {12,
     {{1001, "The sun goes down behind the headland."},
      {3011, "2023:09:02 20:11:45"},
      {4013, "Sagres"},
      {4015, "Faro"},
      {4017, "Portugal"},
      {5002, "Sagres, Faro, Portugal"}}},
    {13,
     {{1001, "Morning light falls through the leaves."},
      {3011, "2023:05:21 10:30:02"},
      {4013, "Bad M\u00fcnstereifel"},
      {4015, "Nordrhein-Westfalen"},
      {4017, "Germany"},
      {5002, "Bad M\u00fcnstereifel, Nordrhein-Westfalen, Germany"}}},
};

// One GetCustomInfo call: the host item, the codes asked in order, and whether the calling thread
// held HostCallLock at that moment.
struct HostCall
{
    int id;
    QList<quint16> codes;
    bool lockHeld;
};
// Cleared by init, and again inside blank once its setup is done, so only the calls of the step
// under test are counted.
QList<HostCall> hostCalls;

// Adds exactly one line per code asked, even for an unknown id or code, where value() yields an
// empty string. For id 12 with codes {1001, 3011, 5002}, the lines are "The sun goes down behind
// the headland.", "2023:09:02 20:11:45" and "Sagres, Faro, Portugal".
void testGetCustomInfo(int32_t id, const uint16_t* codes, int32_t codeCount, MvStringList* lines)
{
    const QList<quint16> asked(codes, codes + codeCount);
    // The lock state is taken during the call; ourDesignAroundThreePhotos expects it not held.
    hostCalls.append({id, asked, mv::HostCallLock.heldByCurrentThread()});
    for (const quint16 code : asked)
        lines->add(lines, HostFacts.value(id).value(code).toUtf8().constData());
}

// A solid green PNG of the given size. Framed carries one at 40x25, which the design-picture test
// expects to see as a dotted frame because PNG is not among the accepted kinds.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Every package gets main.xml, message.htm and a 60x45 preview, then the extra pictures. Names
// given with a backslash, such as "images\\frame.gif", are expected to come out under an images/
// folder in the working folder.
QList<CabinetFile> package(const QString& name, const QByteArray& design,
                           const QList<CabinetFile>& pictures = {})
{
    return QList<CabinetFile>{{"main.xml", testsupport::templateInfo(name)},
                              {"message.htm", design},
                              {"preview.jpg", testsupport::jpegBytes(60, 45, Qt::darkCyan)}} +
           pictures;
}

// makeCabinet returns an error text that is empty on success; the text is shown when the check
// fails.
void makePackage(const QString& file, const QList<CabinetFile>& entries)
{
    const QString error = testsupport::makeCabinet(templatesFolder() + u'/' + file, entries);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Answers the message boxes the composer asks while it is busy, as the user would.
class BoxAnswers : public testsupport::ModalAnswerer
{
  public:
    // always() answers every box that appears while this object lives. whileShown runs first so a
    // test can look at the composer while the box is still up. pressBoxButtonOrFirst then presses
    // the wanted button, or the first one.
    explicit BoxAnswers(QMessageBox::StandardButton answer)
    {
        always(kBox, [this, answer](QWidget* box) {
            if (whileShown)
                whileShown();
            testsupport::pressBoxButtonOrFirst(box, answer);
        });
    }

    // Empty unless a test sets it; the box handler checks this before calling it.
    std::function<void()> whileShown; // runs while a box is up
};

// The image the document holds under this name. An absent resource gives an invalid variant, which
// casts to a null QImage.
QImage documentPicture(QTextDocument& document, const QString& name)
{
    return qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(name)));
}

// The working folder's files, by path relative to it.
QStringList filesIn(const QString& folder)
{
    // Hidden files are included and subfolders are walked, so a name like "images/a.gif" appears
    // relative to the folder.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // The composer's lock on its folder is no file of the message.
    files.removeAll(QStringLiteral(".lock"));
    // Sorting makes comparisons independent of the order in which the directory is walked.
    files.sort();
    return files;
}

// One composer for one test, with its lists and the way to fill them.
struct Composer
{
    // Each test builds its own window. Every accessor below looks its child up by object name on
    // each call, so a renamed widget gives nullptr and the test crashes there.
    ComposerWindow window;

    QListWidget* list() const
    {
        return window.findChild<QListWidget*>(QStringLiteral("LBTemplateList"));
    }
    mv::MessageEditor* editor() const
    {
        return window.findChild<mv::MessageEditor*>(QStringLiteral("WYSIWYGEditor"));
    }
    // Dereferences the editor found by name; all picture and text checks go through this document.
    QTextDocument& document() const { return *editor()->document(); }
    // The account's name and address, as the settings dialog leaves them.
    void useSender(const QString& name, const QString& address)
    {
        // The account is copied, changed, and handed back with useAccount, as saving the settings
        // dialog would do.
        mv::MailSettings account = window.sender().account();
        account.FromName = name;
        account.UserName = address;
        window.sender().useAccount(account);
    }
    QString working() const { return window.workingFolder(); }

    // Places a copy of a sample photo in the working folder, as the photo strip does.
    QString placePhoto(const QString& sample, int hostItem)
    {
        // An earlier copy is removed first because QFile::copy does not overwrite an existing
        // file. qFatal ends the whole program, since every later check depends on the copy.
        const QString copy = working() + u'/' + sample;
        QFile::remove(copy);
        if (!QFile::copy(Samples + u'/' + sample, copy))
            qFatal("cannot copy %s", qPrintable(sample));
        place(copy, hostItem);
        return copy;
    }

    // Places a picture where it lies, as the editor's insert-picture action does.
    void place(const QString& path, int hostItem)
    {
        // The picture is registered with its host item first (-1 for a photo with no host item),
        // then inserted at the end under its full path. That path is the name that
        // documentPictures and documentPicture look for.
        window.placedPictures().add(path, hostItem);
        QTextCursor cursor(&document());
        cursor.movePosition(QTextCursor::End);
        QTextImageFormat picture;
        picture.setName(path);
        cursor.insertImage(picture);
    }

    void type(const QString& text)
    {
        // Text goes in through a cursor on the document, not as key clicks, so no focus or shown
        // window is needed.
        QTextCursor cursor(&document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    // Linear search by caption. qFatal ends the program when the caption is missing; the return
    // only satisfies the compiler.
    int row(const QString& caption) const
    {
        for (int i = 0; i < list()->count(); ++i)
            if (list()->item(i)->text() == caption)
                return i;
        qFatal("no entry %s", qPrintable(caption));
        return -1;
    }

    // In these tests, setting the current row from code applies the entry, unlike moving through
    // the list with the arrow keys.
    void choose(const QString& caption) { list()->setCurrentRow(row(caption)); }

    // The size shown in the first status panel, compared against messageSizeText in
    // sizeFollowsTheDocument.
    QString sizeText() const { return window.findChild<QLabel*>("sbInfoPanel0")->text(); }
    QToolButton* button(const char* name) const
    {
        return window.findChild<QToolButton*>(QLatin1String(name));
    }
};

// Everything a template change touches, to compare before and after Undo and Redo.
struct MessageState
{
    // Compared as full HTML, so formatting such as the bold word in templateChangesUndo counts as
    // well as the text.
    QString html;
    QStringList placed;
    QList<int> placedItemIds;
    QStringList templateFiles;
    QStringList workingFiles;
    QString sizeText;
    QColor page;
    // Item pointers, compared by identity; this holds because both states come from the same list.
    QList<QListWidgetItem*> selected;

    // Snapshots the composer at construction. The page colour is the root frame's background.
    explicit MessageState(Composer& composer)
        : html(composer.document().toHtml()), placed(composer.window.placedPictures().files()),
          placedItemIds(composer.window.placedPictures().hostItemIds()),
          templateFiles(composer.window.templates().templateFiles()),
          workingFiles(filesIn(composer.working())), sizeText(composer.sizeText()),
          page(composer.document().rootFrame()->frameFormat().background().color()),
          selected(composer.list()->selectedItems())
    {
    }

    // Names the first difference, or is empty.
    QString differenceFrom(const MessageState& other) const
    {
        // The checks run in a fixed order and return the first mismatch, so a changed document
        // hides any later difference.
        if (html != other.html)
            return QStringLiteral("document:\n%1\n--- instead of ---\n%2").arg(html, other.html);
        // Files and host item ids are compared together; a photo re-placed with another item id
        // counts as changed.
        if (placed != other.placed || placedItemIds != other.placedItemIds)
            return QStringLiteral("placed: %1 instead of %2")
                .arg(placed.join(u','), other.placed.join(u','));
        if (templateFiles != other.templateFiles)
            return QStringLiteral("template files: %1 instead of %2")
                .arg(templateFiles.join(u','), other.templateFiles.join(u','));
        if (workingFiles != other.workingFiles)
            return QStringLiteral("working folder: %1 instead of %2")
                .arg(workingFiles.join(u','), other.workingFiles.join(u','));
        if (sizeText != other.sizeText)
            return QStringLiteral("size: %1 instead of %2").arg(sizeText, other.sizeText);
        if (page != other.page)
            return QStringLiteral("page: %1 instead of %2").arg(page.name(), other.page.name());
        if (selected != other.selected)
            return QStringLiteral("another entry selected");
        return QString();
    }
};

} // namespace

class TestComposerTemplates : public QObject
{
    Q_OBJECT

  private:
    // Photo-block markers of the design. The three-photo test shows the block copied once per
    // placed photo, and the Blank test checks that the markers stay in the template source.
    const QByteArray m_photoBlock = "< %BeginImageContent% >\r\n<p>< %ImageSource% ></p>\r\n"
                                    "< %EndImageContent% >\r\n";
    QString m_outsideFolder; // beside the working folder
    // Holds outside.jpg and styled.jpg, which Framed names by absolute path. It lives as long as
    // the test object, so those paths stay valid across tests.
    QTemporaryDir m_elsewhere;

  private slots:
    void initTestCase()
    {
        // The hook is installed before any composer exists; hostWithoutFacts clears it for one
        // test and restores it.
        mv::hostApi().GetCustomInfo = testGetCustomInfo;
        // Recreated from empty, so the list holds exactly what is copied and made below.
        QDir(templatesFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(templatesFolder()));
        const QStringList designs = QDir(OurDesigns).entryList({"*.TPK"});
        QCOMPARE(designs.size(), 6);
        for (const QString& design : designs)
            QVERIFY(QFile::copy(OurDesigns + u'/' + design, templatesFolder() + u'/' + design));

        const QString outsidePicture = m_elsewhere.filePath(QStringLiteral("outside.jpg"));
        QVERIFY(QFile::copy(Samples + "/tulip-fields.jpg", outsidePicture));
        const QString cssPicture = m_elsewhere.filePath(QStringLiteral("styled.jpg"));
        QVERIFY(QFile::copy(Samples + "/tulip-fields.jpg", cssPicture));
        const QByteArray gif = testsupport::readFile(Samples + "/balloons.gif");
        // Framed covers each kind of design picture: one in a package subfolder, a missing file, a
        // PNG, a relative path leading out, an absolute path elsewhere, and an absolute path used
        // as a CSS background.
        makePackage(
            "Framed.TPK",
            package("Framed",
                    "<html><body><p><img src=\"images/frame.gif\" width=\"12\" height=\"8\">"
                    "<img src=\"missing.gif\" width=\"30\" height=\"20\">"
                    "<img src=\"pic.png\" width=\"40\" height=\"25\">"
                    "<img src=\"../outside.jpg\" width=\"16\" height=\"16\">"
                    "<img src=\"" +
                        outsidePicture.toUtf8() + "\" width=\"18\" height=\"18\"></p>\r\n" +
                        "<p style=\"background-image:url(" + cssPicture.toUtf8() +
                        ")\">Styled</p>\r\n" + m_photoBlock + "</body></html>\r\n",
                    {{"images\\frame.gif", gif}, {"pic.png", pngBytes(40, 25)}}));
        // One design shared by three packages, so switching between them changes only the files
        // each package brings.
        const QByteArray switchDesign =
            "<html><body><p><img src=\"shared.gif\"></p>\r\n" + m_photoBlock + "</body></html>\r\n";
        makePackage("SwitchA.TPK",
                    package("Switch A", switchDesign,
                            {{"a-only.gif", gif}, {"shared.gif", gif}, {"images\\a.gif", gif}}));
        makePackage("SwitchB.TPK",
                    package("Switch B", switchDesign, {{"b-only.gif", gif}, {"shared.gif", gif}}));
        // Vanishing has only the base files; unusableTemplate renames it away before choosing it.
        makePackage("Vanishing.TPK", package("Vanishing", switchDesign));
        // NoFlavour has no flavor.htm, which unusableTemplate expects to be reported. Flavoured
        // has one with a picture of its own.
        makePackage("NoFlavour.IMF",
                    {{"content.ini", testsupport::letterContent("letter", "No Flavour")}});
        makePackage("Flavoured.IMF",
                    {{"content.ini", testsupport::letterContent("Letter", "Flavoured")},
                     {"flavor.htm", "<HTML><BODY><DIV>Dear friend,</DIV>\r\n<DIV>&nbsp;</DIV>\r\n"
                                    "<DIV><IMG src=\"art.gif\"></DIV></BODY></HTML>\r\n"},
                     {"art.gif", gif}});
    }

    // Each test starts with an empty record of host calls.
    void init() { hostCalls.clear(); }

    void cleanup()
    {
        // Undoes the rename from unusableTemplate; when no .moved file exists the rename simply
        // fails and nothing changes.
        QFile::rename(templatesFolder() + "/Vanishing.moved", templatesFolder() + "/Vanishing.TPK");
    }

    void listHoldsTheCatalogue()
    {
        // Expected order: Blank, then the .TPK entries sorted by caption (built and made ones
        // mixed), then the letters.
        Composer composer;
        QStringList captions;
        QList<int> pictures;
        for (int i = 0; i < composer.list()->count(); ++i) {
            captions << composer.list()->item(i)->text();
            pictures
                << composer.list()->item(i)->data(mv::TemplateListDelegate::PictureRole).toInt();
        }
        QCOMPARE(captions,
                 (QStringList{"Blank", "Birthday Card", "Clean Column", "Dark Gallery", "Framed",
                              "Holiday Journal", "Photo Grid", "Postcard", "Switch A", "Switch B",
                              "Vanishing", "Flavoured", "No Flavour"}));
        // PictureRole tells the delegate what to draw: the blank entry, a design's own preview, or
        // the letter placeholder.
        QCOMPARE(pictures.first(), int(mv::TemplateListDelegate::BlankEntry));
        QCOMPARE(pictures.at(1), int(mv::TemplateListDelegate::OwnPreview));
        QCOMPARE(pictures.last(), int(mv::TemplateListDelegate::LetterPlaceholder));
        // Our designs come with their previews, 60 pixels at most on a side.
        const QImage preview = qvariant_cast<QImage>(
            composer.list()->item(1)->data(mv::TemplateListDelegate::PreviewRole));
        QVERIFY(!preview.isNull() && preview.width() <= 60 && preview.height() <= 60);
        // Nothing is chosen until the user chooses.
        QVERIFY(composer.list()->selectedItems().isEmpty());
    }

    // Tabbing into the list moves its focus to "Blank" without choosing it: the message stays.
    void enteringTheListChoosesNothing()
    {
        Composer composer;
        composer.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&composer.window));
        composer.type(QStringLiteral("Dear Bob"));
        composer.list()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(composer.list()->hasFocus());
        QCOMPARE(composer.document().toPlainText(), QStringLiteral("Dear Bob"));
        QVERIFY(composer.list()->selectedItems().isEmpty());
    }

    // Blank empties the page or moves the photos to it; Cancel at its question leaves the
    // message as it was. Either change is one step that Undo takes back.
    void blank_data()
    {
        // photos is how many are placed. answer is the button pressed at the question, and asked
        // is whether one appears. applied is whether the message changes, and photosShown is
        // whether the photos land on the blank page.
        QTest::addColumn<int>("photos");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("photosShown");
        QTest::newRow("no photos") << 0 << QMessageBox::Ok << false << true << false;
        QTest::newRow("photos, OK") << 2 << QMessageBox::Ok << true << true << true;
        QTest::newRow("photos, Cancel") << 2 << QMessageBox::Cancel << true << false << false;
    }
    void blank()
    {
        QFETCH(int, photos);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, asked);
        QFETCH(bool, applied);
        QFETCH(bool, photosShown);
        Composer composer;
        composer.choose("Clean Column");
        composer.type(QStringLiteral("Text typed before"));
        const QStringList samples{"alpine-lake.jpg", "balloons.gif"};
        // Only the first photo has a host item (11), so at most one host call is expected when the
        // photos move.
        for (int i = 0; i < photos; ++i)
            composer.placePhoto(samples.at(i), i == 0 ? 11 : -1);
        const QStringList placed = composer.window.placedPictures().files();
        const MessageState before(composer);
        // Cleared after Clean Column was applied, so only the Blank choice's calls are counted.
        hostCalls.clear();

        BoxAnswers answers(answer);
        // Starts true so rows without a box pass the check below; when a box shows, the handler
        // overwrites it with the flags seen at that moment.
        bool flagsWhileAsked = true;
        answers.whileShown = [&] {
            flagsWhileAsked = composer.window.templates().loadingTemplate() &&
                              !composer.window.templates().clearingMessage();
        };
        composer.choose("Blank");

        QCOMPARE(answers.boxTexts,
                 asked ? QStringList{"Move photos to a new template?"} : QStringList());
        QVERIFY(flagsWhileAsked);
        QVERIFY(!composer.window.templates().loadingTemplate() &&
                !composer.window.templates().clearingMessage());
        // Answering Cancel or OK leaves the placed photos and their files in place either way.
        QCOMPARE(composer.window.placedPictures().files(), placed);
        for (const QString& file : placed)
            QVERIFY(QFile::exists(file));
        if (!applied) {
            // Nothing changed: the text, the photos, the design's files, the size shown, and
            // "Clean Column" is still the entry marked.
            const MessageState after(composer);
            QVERIFY2(after.differenceFrom(before).isEmpty(),
                     qPrintable(after.differenceFrom(before)));
            QCOMPARE(composer.list()->currentRow(), composer.row("Clean Column"));
            QCOMPARE(hostCalls.size(), 0);
            return;
        }
        // With Cancel, the function has already returned at the no-change branch above.
        QCOMPARE(documentPictures(composer.document()), photosShown ? placed : QStringList());
        QVERIFY(!composer.document().toPlainText().contains(u"typed"));
        // Each photo after a blank, nothing else.
        if (photosShown)
            QCOMPARE(composer.document().toPlainText().trimmed(), QString("\uFFFC \uFFFC"));
        QCOMPARE(composer.document().rootFrame()->frameFormat().background().color(),
                 QColor(Qt::white));
        QCOMPARE(composer.document().rootFrame()->frameFormat().margin(), 5.0);
        QCOMPARE(composer.window.templates().templateFiles(), QStringList());
        // The "Clean Column" files went with it; the photos did not.
        QCOMPARE(filesIn(composer.working()).contains(u"column-ornament.jpg"), false);
        QCOMPARE(composer.window.templates().templateSource().size(), photosShown ? 11 : 0);
        // Only the photo with host item 11 is asked about.
        QVERIFY(hostCalls.size() == (photosShown ? 1 : 0));
        // One step back is the message before.
        QVERIFY(composer.document().isUndoAvailable());
        // One undo must bring back everything in the snapshot, including the Clean Column files
        // and the marked entry.
        composer.document().undo();
        const MessageState undone(composer);
        QVERIFY2(undone.differenceFrom(before).isEmpty(),
                 qPrintable(undone.differenceFrom(before)));
    }

    // One of our designs around three photos from the host: each photo in its copy of the block
    // with its own facts, asked of the host once per photo without the lock; the sender filled
    // in; the design's own pictures from the working folder.
    void ourDesignAroundThreePhotos()
    {
        Composer composer;
        composer.useSender(QStringLiteral("Ana Lima"), QStringLiteral("ana@example.org"));
        const QString lake = composer.placePhoto("alpine-lake.jpg", 11);
        const QString coast = composer.placePhoto("sunset-coast.jpg", 12);
        const QString forest = composer.placePhoto("forest-path.jpg", 13);
        // The hash taken before shows below that applying the design does not change the photo's
        // file.
        const QByteArray lakeBefore = testsupport::fileSha256(lake);

        composer.choose("Holiday Journal");

        // The design's header comes first, then a pin before each photo, in the order the photos
        // were placed.
        QCOMPARE(documentPictures(composer.document()),
                 (QStringList{"journal-header.jpg", "journal-pin.jpg", lake, "journal-pin.jpg",
                              coast, "journal-pin.jpg", forest}));
        // Each photo's call must ask these codes in this order.
        const QList<quint16> codes{1001, 3011, 5002};
        QCOMPARE(hostCalls.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(hostCalls[i].id, 11 + i);
            QCOMPARE(hostCalls[i].codes, codes);
            QVERIFY(!hostCalls[i].lockHeld);
        }
        const QString text = composer.document().toPlainText();
        // The search moves past each fact it finds, so the facts must appear in this order. For
        // each photo the order is place, "Taken " plus date, then description. If "Sagres, Faro,
        // Portugal" is found at 120, the next search starts at 142.
        qsizetype at = 0;
        for (const int id : {11, 12, 13}) {
            const auto& facts = HostFacts[id];
            for (const QString& fact : {facts[5002], "Taken " + facts[3011], facts[1001]}) {
                const qsizetype found = text.indexOf(fact, at);
                QVERIFY2(found >= 0, qPrintable(fact + " in " + text));
                at = found + fact.size();
            }
        }
        QVERIFY(text.contains(u"by Ana Lima"));
        QVERIFY(text.contains(u"Ana Lima \u00b7 ana@example.org"));
        // No tag markers may be left in the message.
        QVERIFY(!text.contains(u"< %"));

        // The package's own files come first, then the pictures the design uses.
        QCOMPARE(composer.window.templates().templateFiles(),
                 (QStringList{"main.xml", "message.htm", "preview.jpg", "journal-header.jpg",
                              "journal-pin.jpg"}));
        for (const QString& file : composer.window.templates().templateFiles())
            QVERIFY(QFile::exists(composer.working() + u'/' + file));
        QCOMPARE(documentPicture(composer.document(), "journal-header.jpg").size(),
                 QSize(640, 120));
        QCOMPARE(documentPicture(composer.document(), lake).size(), QImage(lake).size());
        QCOMPARE(testsupport::fileSha256(lake), lakeBefore);
        // The design's colour stays, the page's margins are the editor's.
        QCOMPARE(composer.document().rootFrame()->frameFormat().background().color(),
                 QColor("#efe6d2"));
        QCOMPARE(composer.document().rootFrame()->frameFormat().margin(), 5.0);
        QVERIFY(!composer.window.templates().loadingTemplate() &&
                !composer.window.templates().clearingMessage());
        QVERIFY(composer.window.templates().templateSource().contains(u"< %BeginImageContent% >"));
    }

    // The sender follows the account: set or changed in the mail settings after the design was
    // applied, the name and address show in the message before it is sent.
    void senderFollowsTheAccount()
    {
        Composer composer;
        // With no sender set, the line must end right after "road, by", which the multiline regex
        // checks.
        composer.useSender(QString(), QString());
        composer.placePhoto("alpine-lake.jpg", 11);
        composer.choose("Holiday Journal");
        static const QRegularExpression noName(QStringLiteral("road, by\\s*$"),
                                               QRegularExpression::MultilineOption);
        QVERIFY(composer.document().toPlainText().contains(noName));

        // Answers the settings dialog "fsSMTP" by filling the fields and pressing OK. If the
        // dialog is still up afterwards it is closed, so the modal loop ends and click() returns.
        const auto editSettings = [&](const QString& address, const QString& name) {
            testsupport::ModalAnswerer answer;
            answer.then(QStringLiteral("fsSMTP"), [&](QWidget* modal) {
                modal->findChild<QLineEdit*>("eUserName")->setText(address);
                modal->findChild<QLineEdit*>("eFromName")->setText(name);
                modal->findChild<QLineEdit*>("eSMTPServer")->setText("127.0.0.1");
                modal->findChild<QPushButton*>("bOK")->click();
                if (modal->isVisible())
                    modal->close();
            });
            composer.button("bSettings")->click();
        };
        editSettings("ana@example.org", "Ana Lima");
        QCOMPARE(composer.window.sender().account().FromName, QStringLiteral("Ana Lima"));
        QString text = composer.document().toPlainText();
        // The name appears without choosing the design again, so the message follows the account
        // change.
        QVERIFY2(text.contains(u"road, by Ana Lima"), qPrintable(text));
        QVERIFY2(text.contains(u"Ana Lima \u00b7 ana@example.org"), qPrintable(text));

        editSettings("ana.lima@example.org", "Ana L. Lima");
        text = composer.document().toPlainText();
        QVERIFY2(text.contains(u"road, by Ana L. Lima"), qPrintable(text));
        QVERIFY2(text.contains(u"Ana L. Lima \u00b7 ana.lima@example.org"), qPrintable(text));
        QVERIFY(!text.contains(u"mailvane-sender"));
    }

    void switchingPackagesRemovesOnlyTheFirstPackagesFiles()
    {
        Composer composer;
        // A photo and a user's file that belong to no package; both must outlive package switches.
        composer.placePhoto("alpine-lake.jpg", -1);
        const QByteArray notes = "not a template's";
        QFile file(composer.working() + "/notes.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(notes);
        file.close();

        composer.choose("Switch A");
        // Switch A unpacks its files, including the images subfolder, next to the photo and the
        // notes.
        QCOMPARE(filesIn(composer.working()),
                 (QStringList{"a-only.gif", "alpine-lake.jpg", "images/a.gif", "main.xml",
                              "message.htm", "notes.txt", "preview.jpg", "shared.gif"}));
        composer.choose("Switch B");
        // Switch A's own files and its subfolder go, shared.gif is B's copy now, and the user's
        // files stay.
        QCOMPARE(filesIn(composer.working()),
                 (QStringList{"alpine-lake.jpg", "b-only.gif", "main.xml", "message.htm",
                              "notes.txt", "preview.jpg", "shared.gif"}));
        // The emptied images folder is removed too, not only its file.
        QVERIFY(!QFileInfo::exists(composer.working() + "/images"));
        QCOMPARE(
            composer.window.templates().templateFiles(),
            (QStringList{"main.xml", "message.htm", "preview.jpg", "b-only.gif", "shared.gif"}));
        QCOMPARE(testsupport::readFile(composer.working() + "/notes.txt"), notes);
    }

    // A placed photo whose file name holds characters that mean something in HTML stays a
    // picture of the design, named by its path and shown.
    void photoNameWithMarkupCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote") << "say \"cheese\".jpg";
        QTest::newRow("ampersands that read as references") << "fish &amp; chips &lt;3.jpg";
        QTest::newRow("less-than") << "a<b>c.jpg";
    }
    void photoNameWithMarkupCharacters()
    {
        QFETCH(QString, name);
        Composer composer;
        // The photo is written straight into the working folder under the odd name; place() is
        // used because no sample has that name.
        const QString photo = composer.working() + u'/' + name;
        QVERIFY(QFile::copy(Samples + "/alpine-lake.jpg", photo));
        composer.place(photo, 11);

        composer.choose("Switch A");

        // The photo comes after the design's picture and is still named by its unescaped path.
        QCOMPARE(documentPictures(composer.document()), (QStringList{"shared.gif", photo}));
        QCOMPARE(composer.window.placedPictures().files(), QStringList{photo});
        QCOMPARE(documentPicture(composer.document(), photo).size(), QImage(photo).size());
    }

    // A package or letter that cannot be used any more: the message stays empty, the flags are
    // down, the user is told, and the previous template's files are gone all the same.
    void unusableTemplate_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("moveAway");
        QTest::addColumn<QString>("message");
        QTest::newRow("package moved away")
            << "Vanishing" << true
            << "The template \"Vanishing\" can no longer be opened. It may have been moved, "
               "deleted or damaged.";
        QTest::newRow("letter without flavor.htm")
            << "No Flavour" << false
            << "The template \"No Flavour\" has no design file "
               "\"flavor.htm\".";
    }
    void unusableTemplate()
    {
        QFETCH(QString, entry);
        QFETCH(bool, moveAway);
        QFETCH(QString, message);
        Composer composer;
        // The photo has no host item, and Switch A is applied first so there are files for the
        // failing entry to remove.
        const QString photo = composer.placePhoto("alpine-lake.jpg", -1);
        composer.choose("Switch A");
        composer.type(QStringLiteral("Words"));
        if (moveAway)
            QVERIFY(QFile::rename(templatesFolder() + "/Vanishing.TPK",
                                  templatesFolder() + "/Vanishing.moved"));

        BoxAnswers answers(QMessageBox::Ok);
        // Starts false, so the check fails if no box appears at all.
        bool flagsDown = false;
        answers.whileShown = [&] {
            flagsDown = !composer.window.templates().loadingTemplate() &&
                        !composer.window.templates().clearingMessage();
        };
        composer.choose(entry);

        QCOMPARE(answers.boxTexts, QStringList{message});
        QVERIFY(flagsDown);
        QVERIFY(!composer.window.templates().loadingTemplate() &&
                !composer.window.templates().clearingMessage());
        QCOMPARE(composer.document().toPlainText(), QString());
        QCOMPARE(documentPictures(composer.document()), QStringList());
        QCOMPARE(composer.window.templates().templateFiles(), QStringList());
        // Only the user's photo is left; Switch A's files were removed even though the new entry
        // failed.
        QCOMPARE(filesIn(composer.working()), QStringList{"alpine-lake.jpg"});
        QCOMPARE(composer.window.placedPictures().files(), QStringList{photo});

        // The list goes on working.
        composer.choose("Switch B");
        QCOMPARE(documentPictures(composer.document()), (QStringList{"shared.gif", photo}));
    }

    // The design's pictures come from the working folder only: JPEG, BMP and GIF; anything
    // else, a missing file and a name that leads elsewhere show a dotted frame at the size the
    // design asks for. A picture the user placed from elsewhere is still shown.
    void designPicturesComeOnlyFromTheWorkingFolder()
    {
        Composer composer;
        const QString photo = composer.placePhoto("alpine-lake.jpg", -1);
        const QString ownPicture = Samples + "/lighthouse-portrait.jpg";
        composer.place(ownPicture, -1);
        // A picture beside the working folder, where "../outside.jpg" would lead.
        const QString beside = QFileInfo(composer.working()).absolutePath() + "/outside.jpg";
        QVERIFY(QFile::copy(Samples + "/tulip-fields.jpg", beside));
        // The file is removed when the test ends, even after a failed check.
        const auto removeBeside = qScopeGuard([&] { QFile::remove(beside); });

        composer.choose("Framed");
        const QString elsewhere = m_elsewhere.filePath(QStringLiteral("outside.jpg"));
        // Document order: the design's five pictures, then the photo and the picture from
        // elsewhere that the user placed.
        QCOMPARE(documentPictures(composer.document()),
                 (QStringList{"images/frame.gif", "missing.gif", "pic.png", "../outside.jpg",
                              elsewhere, photo, ownPicture}));
        QTextDocument& document = composer.document();
        // A GIF in the package's subfolder is shown at its real size.
        QCOMPARE(documentPicture(document, "images/frame.gif").size(),
                 QImage(Samples + "/balloons.gif").size());
        QCOMPARE(documentPicture(document, photo).size(), QImage(photo).size());
        QCOMPARE(documentPicture(document, ownPicture).size(), QImage(ownPicture).size());

        // A background the design gives in a style has no size of its own.
        const QList<QPair<QString, QSize>> framed{
            {"missing.gif", {30, 20}},
            {"pic.png", {40, 25}},
            {"../outside.jpg", {16, 16}},
            {elsewhere, {18, 18}},
            {m_elsewhere.filePath(QStringLiteral("styled.jpg")), {80, 60}}};
        for (const auto& [name, size] : framed) {
            const QImage shown = documentPicture(document, name);
            // Compared in device-independent pixels, so a frame drawn at a pixel ratio of 2 for a
            // 30x20 request (60x40 pixels) still matches.
            QCOMPARE(shown.deviceIndependentSize().toSize(), size);
            // Only the frame: clear inside, dots on the edge.
            QCOMPARE(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 0);
            QCOMPARE(qAlpha(shown.pixel(0, 0)), 255);
            QCOMPARE(qAlpha(shown.pixel(shown.width() - 1, shown.height() / 2)), 255);
        }
    }

    // A draft taken back after the cache was cleaned: the placed photo comes from the draft's
    // own files, the design's files are unpacked again from the same entry, and both show.
    void draftComesBackWithoutTheCache()
    {
        Composer writer;
        writer.placePhoto("alpine-lake.jpg", 11);
        writer.choose("Framed");
        // The draft is saved, then read back from the store by the working folder's name.
        writer.window.saveDraft();
        const mv::Result<mv::DraftStore> store =
            mv::DraftStore::open(writer.window.userDataFolder(), false);
        QVERIFY(store);
        const std::optional<mv::Draft> draft = store->load(QFileInfo(writer.working()).fileName());
        QVERIFY(draft);
        QCOMPARE(draft->templateName, QStringLiteral("Framed"));
        // The cache cleaned: nothing of the writer's folder is left to take.
        QVERIFY(QFile::remove(writer.working() + "/alpine-lake.jpg"));
        QVERIFY(QDir(writer.working() + "/images").removeRecursively());

        Composer next;
        // The new window gets its own working folder, so the photo must come from the draft's
        // files and the design must be unpacked again.
        next.window.takeBackDraft(*draft);
        const QString photo = next.working() + "/alpine-lake.jpg";
        QVERIFY(next.working() != writer.working());
        QCOMPARE(next.window.placedPictures().files(), QStringList{photo});
        QCOMPARE(testsupport::readFile(photo), testsupport::readFile(Samples + "/alpine-lake.jpg"));
        QTextDocument& document = next.document();
        QCOMPARE(documentPicture(document, "images/frame.gif").size(),
                 QImage(Samples + "/balloons.gif").size());
        QCOMPARE(documentPicture(document, photo).size(), QImage(photo).size());
        QVERIFY(documentPictures(document).contains(photo));
    }

    // A package's folders go with the composer, as its files do.
    void templateFilesGoWithTheComposer()
    {
        // The path outlives the composer, so the check after the scope can look for the folder.
        QString working;
        {
            Composer composer;
            working = composer.working();
            composer.choose("Framed");
            QVERIFY(QFileInfo::exists(working + "/images/frame.gif"));
        }
        // Destroying the composer removes its working folder, including the package's subfolder.
        QVERIFY(!QFileInfo::exists(working));
    }

    // A host that cannot tell a photo's facts: the tags of its photos are left empty.
    void hostWithoutFacts()
    {
        // Without the hook, facts come back empty; the guard restores it even when a check fails.
        mv::hostApi().GetCustomInfo = nullptr;
        const auto restore = qScopeGuard([] { mv::hostApi().GetCustomInfo = testGetCustomInfo; });
        Composer composer;
        composer.placePhoto("alpine-lake.jpg", 11);
        composer.choose("Holiday Journal");
        const QString text = composer.document().toPlainText();
        QVERIFY2(!text.contains(u"< %"), qPrintable(text));
        // Lines of facts that are not known are left out, not shown as their bare labels.
        QVERIFY2(!text.contains(u", ,") && !text.contains(u"Taken"), qPrintable(text));
    }

    // A letter takes the photos in place of its first empty DIV; its own picture stays.
    void letterTakesThePhotos()
    {
        Composer composer;
        const QString lake = composer.placePhoto("alpine-lake.jpg", 11);
        const QString coast = composer.placePhoto("sunset-coast.jpg", 12);
        composer.choose("Flavoured");
        // The photos come before the letter's own picture, and letters ask the host nothing.
        QCOMPARE(documentPictures(composer.document()), (QStringList{lake, coast, "art.gif"}));
        QVERIFY(composer.document().toPlainText().startsWith(u"Dear friend,"));
        QCOMPARE(hostCalls.size(), 0);
        QCOMPARE(documentPicture(composer.document(), "art.gif").size(),
                 QImage(Samples + "/balloons.gif").size());
    }
    // Template changes are steps of the editor's undo stack: each Undo takes back one change
    // whole (text, formatting, placed photos, the template's files, page colour, size shown,
    // the entry marked), and Redo makes it again. The message before the first change holds
    // typed text, a bold word, and maybe photos and a page colour of the user's.
    void templateChangesUndo_data()
    {
        // how selects the route in step below: the toolbar buttons, the key shortcuts, or the
        // buttons' actions as the menu uses them.
        QTest::addColumn<int>("photos");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("how");
        QTest::newRow("typed text, then one of our designs")
            << 0 << QStringList{"Holiday Journal"} << "Undo button";
        QTest::newRow("photos and text, then one of our designs")
            << 2 << QStringList{"Holiday Journal"} << "Ctrl+Z";
        QTest::newRow("two packages, undone one by one")
            << 1 << QStringList{"Switch A", "Switch B"} << "Undo button";
        QTest::newRow("a design, Blank with the photos, a letter")
            << 2 << QStringList{"Clean Column", "Blank", "Flavoured"} << "Ctrl+Z";
        QTest::newRow("Blank without photos after a design")
            << 0 << QStringList{"Postcard", "Blank"} << "menu";
    }
    void templateChangesUndo()
    {
        QFETCH(int, photos);
        QFETCH(QStringList, entries);
        QFETCH(QString, how);
        Composer composer;
        composer.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&composer.window));
        composer.type(QStringLiteral("Dear Grandma, "));
        // A bold word makes the starting HTML differ from plain text, so undo must restore
        // formatting as well.
        QTextCursor bold(&composer.document());
        bold.movePosition(QTextCursor::End);
        QTextCharFormat strong;
        strong.setFontWeight(QFont::Bold);
        bold.insertText(QStringLiteral("look"), strong);
        const QStringList samples{"alpine-lake.jpg", "sunset-coast.jpg"};
        for (int i = 0; i < photos; ++i)
            composer.placePhoto(samples.at(i), 11 + i);
        // A page colour of the user's, which each template change replaces and undo must bring
        // back.
        QTextFrameFormat page = composer.document().rootFrame()->frameFormat();
        page.setBackground(QColor("#ddeeff"));
        composer.document().rootFrame()->setFrameFormat(page);

        // OK at any question, so Blank moves the photos when there are some.
        BoxAnswers answers(QMessageBox::Ok);
        // states[0] is the message before any choice; each choice appends a state, which must
        // differ from the one before it.
        QList<MessageState> states{MessageState(composer)};
        for (const QString& entry : entries) {
            composer.choose(entry);
            states.append(MessageState(composer));
            QVERIFY2(states.last().differenceFrom(states.at(states.size() - 2)).size() > 0,
                     qPrintable(entry + " changed nothing"));
        }
        QVERIFY(!composer.document().toPlainText().contains(u"Grandma"));

        // back takes AMSpeedButton1 or Ctrl+Z, forward takes AMSpeedButton2 or Ctrl+Y.
        const auto step = [&](bool back) {
            if (how == "Undo button") {
                QAbstractButton* button =
                    composer.button(back ? "AMSpeedButton1" : "AMSpeedButton2");
                QVERIFY(button->isEnabled());
                button->click();
            } else if (how == "Ctrl+Z") {
                composer.editor()->setFocus();
                QTest::keyClick(composer.editor(), back ? Qt::Key_Z : Qt::Key_Y,
                                Qt::ControlModifier);
            } else {
                // The menu's entry: the action the button shows.
                QAction* action =
                    composer.button(back ? "AMSpeedButton1" : "AMSpeedButton2")->defaultAction();
                QVERIFY(action && action->isEnabled());
                action->trigger();
            }
        };
        // Walks back from the second-to-last state. With two entries there are three states, so
        // the two undos are compared with states[1], then states[0].
        for (qsizetype i = states.size() - 2; i >= 0; --i) {
            step(true);
            const MessageState now(composer);
            QVERIFY2(now.differenceFrom(states.at(i)).isEmpty(),
                     qPrintable(QStringLiteral("Undo to step %1: ").arg(i) +
                                now.differenceFrom(states.at(i))));
        }
        QVERIFY(composer.document().toPlainText().startsWith(u"Dear Grandma, look"));
        // Redo compares forward from states[1] to the last state, one step at a time.
        for (qsizetype i = 1; i < states.size(); ++i) {
            step(false);
            const MessageState now(composer);
            QVERIFY2(now.differenceFrom(states.at(i)).isEmpty(),
                     qPrintable(QStringLiteral("Redo to step %1: ").arg(i) +
                                now.differenceFrom(states.at(i))));
        }
    }

    // Walking through the list with the keys applies nothing; Space or Enter applies the entry
    // with the focus.
    void arrowKeysOnlyMoveInTheList()
    {
        Composer composer;
        composer.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&composer.window));
        composer.type(QStringLiteral("Dear Bob"));
        composer.list()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(composer.list()->hasFocus());
        // None of these keys may apply an entry or select one; the text stays after each.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_End,
                                  Qt::Key_Home, Qt::Key_PageDown}) {
            QTest::keyClick(composer.list(), key);
            QCOMPARE(composer.document().toPlainText(), QStringLiteral("Dear Bob"));
            QVERIFY(composer.list()->selectedItems().isEmpty());
        }
        // Home then two Downs give row 2: Blank, Birthday Card, then Clean Column.
        QTest::keyClick(composer.list(), Qt::Key_Home);
        QTest::keyClick(composer.list(), Qt::Key_Down);
        QTest::keyClick(composer.list(), Qt::Key_Down);
        QCOMPARE(composer.list()->currentRow(), composer.row("Clean Column"));
        // Space applies the focused entry and marks it selected.
        QTest::keyClick(composer.list(), Qt::Key_Space);
        QCOMPARE(composer.list()->selectedItems(),
                 QList<QListWidgetItem*>{composer.list()->item(composer.row("Clean Column"))});
        QVERIFY(!composer.document().toPlainText().contains(u"Dear Bob"));
        QVERIFY(composer.window.templates().templateFiles().contains(u"column-ornament.jpg"));

        // Down only moves focus to Dark Gallery; Clean Column's files are still there.
        QTest::keyClick(composer.list(), Qt::Key_Down);
        QVERIFY(composer.window.templates().templateFiles().contains(u"column-ornament.jpg"));
        // Return applies Dark Gallery, which removes Clean Column's files.
        QTest::keyClick(composer.list(), Qt::Key_Return);
        QCOMPARE(composer.list()->selectedItems(),
                 QList<QListWidgetItem*>{composer.list()->item(composer.row("Dark Gallery"))});
        QVERIFY(!composer.window.templates().templateFiles().contains(u"column-ornament.jpg"));
        // A click applies as before.
        composer.list()->scrollToItem(composer.list()->item(0));
        const QRect entry = composer.list()->visualItemRect(composer.list()->item(0));
        QTest::mouseClick(composer.list()->viewport(), Qt::LeftButton, {}, entry.center());
        QCOMPARE(composer.list()->currentRow(), 0);
        QCOMPARE(composer.list()->selectedItems().size(), 1);
        QCOMPARE(composer.list()->selectedItems().first(), composer.list()->item(0));
        // Blank was applied by the click, so no template files remain.
        QCOMPARE(composer.window.templates().templateFiles(), QStringList());
    }

    // The size shown counts the photos the message shows: it follows removal, Undo and Redo.
    void sizeFollowsTheDocument()
    {
        Composer composer;
        const QString lake = composer.placePhoto("alpine-lake.jpg", 11);
        const QString coast = composer.placePhoto("sunset-coast.jpg", 12);
        const qint64 lakeSize = QFileInfo(lake).size();
        const qint64 coastSize = QFileInfo(coast).size();
        // The size is the total of the photo files' sizes, formatted by messageSizeText.
        QCOMPARE(composer.sizeText(), mv::messageSizeText(lakeSize + coastSize));
        // Undo takes back the last inserted picture, so only the lake is counted.
        composer.document().undo();
        QCOMPARE(composer.sizeText(), mv::messageSizeText(lakeSize));
        composer.document().redo();
        QCOMPARE(composer.sizeText(), mv::messageSizeText(lakeSize + coastSize));
        // The first picture removed as any text is.
        QTextCursor cursor(&composer.document());
        // A cursor at the start that selects one character selects the first picture.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QCOMPARE(composer.sizeText(), mv::messageSizeText(coastSize));
        composer.document().undo();
        QCOMPARE(composer.sizeText(), mv::messageSizeText(lakeSize + coastSize));
        // Blank without the photos, and back.
        BoxAnswers answers(QMessageBox::Cancel);
        composer.type(QStringLiteral("x"));
        // Selecting the whole document and deleting removes both pictures, which must drop the
        // size to zero.
        QTextCursor all(&composer.document());
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        QCOMPARE(composer.sizeText(), mv::messageSizeText(0));
        composer.document().undo();
        QCOMPARE(composer.sizeText(), mv::messageSizeText(lakeSize + coastSize));
    }
};

QTEST_MAIN(TestComposerTemplates)
#include "tst_ComposerTemplates.moc"
