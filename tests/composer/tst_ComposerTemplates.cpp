#include "tests/composer/ComposerWindowTestAccess.h"

#include "composer/TemplateListDelegate.h"
#include "plugin/hostlink/HostApi.h"
#include "plugin/hostlink/HostCallLock.h"
#include "tests/platform/cabinet/CabinetMaker.h"
#include "tests/support/DocumentPictures.h"
#include "tests/support/TestFiles.h"
#include "tests/templates/TemplateFixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>

// Choosing a template in the composer's list: the message rebuilt from the design around the
// placed photos, with their facts from the host. The catalogue comes from the Templates folder
// beside this test program (its module folder), filled by initTestCase with our own designs as
// built and with packages made here with gcab.

using mv::ComposerWindow;
using mv::ComposerWindowTestAccess;
using testsupport::CabinetFile;
using testsupport::documentPictures;

namespace {

const QString Samples = QStringLiteral(TEST_DATA_DIR "/../../samples/photos");
const QString OurDesigns = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane/Templates");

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
      {4017, "Switzerland"}}},
    {12,
     {{1001, "The sun goes down behind the headland."},
      {3011, "2023:09:02 20:11:45"},
      {4013, "Sagres"},
      {4015, "Faro"},
      {4017, "Portugal"}}},
    {13,
     {{1001, "Morning light falls through the leaves."},
      {3011, "2023:05:21 10:30:02"},
      {4013, "Bad M\u00fcnstereifel"},
      {4015, "Nordrhein-Westfalen"},
      {4017, "Germany"}}},
};

struct HostCall
{
    int id;
    QList<quint16> codes;
    bool lockHeld;
};
QList<HostCall> hostCalls;

void testGetCustomInfo(int32_t id, const uint16_t* codes, int32_t codeCount, MvStringList* lines)
{
    const QList<quint16> asked(codes, codes + codeCount);
    hostCalls.append({id, asked, mv::HostCallLock.heldByCurrentThread()});
    for (const quint16 code : asked)
        lines->add(lines, HostFacts.value(id).value(code).toUtf8().constData());
}

QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

QList<CabinetFile> package(const QString& name, const QByteArray& design,
                           const QList<CabinetFile>& pictures = {})
{
    return QList<CabinetFile>{{"main.xml", testsupport::templateInfo(name)},
                              {"message.htm", design},
                              {"preview.jpg", testsupport::jpegBytes(60, 45, Qt::darkCyan)}} +
           pictures;
}

void makePackage(const QString& file, const QList<CabinetFile>& entries)
{
    const QString error = testsupport::makeCabinet(templatesFolder() + u'/' + file, entries);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Answers the message boxes the composer asks while it is busy, as the user would.
class BoxAnswers : public QObject
{
  public:
    explicit BoxAnswers(QMessageBox::StandardButton answer) : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }

    QStringList texts;
    std::function<void()> whileShown; // runs while a box is up

  private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts.append(box->text());
        if (whileShown)
            whileShown();
        QAbstractButton* button = box->button(m_answer);
        if (!button)
            button = box->buttons().constFirst();
        button->click();
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

QImage documentPicture(QTextDocument& document, const QString& name)
{
    return qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(name)));
}

// The working folder's files, by path relative to it.
QStringList filesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// One composer for one test, with its lists and the way to fill them.
struct Composer
{
    ComposerWindow window;
    ComposerWindowTestAccess access{window};

    QListWidget* list() const { return access.templateList(); }
    QTextDocument& document() const { return *access.editor()->document(); }
    QString working() const { return window.workingFolder(); }

    // Places a copy of a sample photo in the working folder, as the photo strip does.
    QString placePhoto(const QString& sample, int hostItem)
    {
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
        QTextCursor cursor(&document());
        cursor.movePosition(QTextCursor::End);
        QTextImageFormat picture;
        picture.setName(path);
        cursor.insertImage(picture);
        access.placedFiles().append(path);
        access.placedItemIds().append(hostItem);
    }

    void type(const QString& text)
    {
        QTextCursor cursor(&document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    int row(const QString& caption) const
    {
        for (int i = 0; i < list()->count(); ++i)
            if (list()->item(i)->text() == caption)
                return i;
        qFatal("no entry %s", qPrintable(caption));
        return -1;
    }

    void choose(const QString& caption) { list()->setCurrentRow(row(caption)); }
};

} // namespace

class TestComposerTemplates : public QObject
{
    Q_OBJECT

  private:
    const QByteArray m_photoBlock = "< %BeginImageContent% >\r\n<p>< %ImageSource% ></p>\r\n"
                                    "< %EndImageContent% >\r\n";
    QString m_outsideFolder; // beside the working folder
    QTemporaryDir m_elsewhere;

  private slots:
    void initTestCase()
    {
        mv::hostApi().GetCustomInfo = testGetCustomInfo;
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
        const QByteArray switchDesign =
            "<html><body><p><img src=\"shared.gif\"></p>\r\n" + m_photoBlock + "</body></html>\r\n";
        makePackage("SwitchA.TPK",
                    package("Switch A", switchDesign,
                            {{"a-only.gif", gif}, {"shared.gif", gif}, {"images\\a.gif", gif}}));
        makePackage("SwitchB.TPK",
                    package("Switch B", switchDesign, {{"b-only.gif", gif}, {"shared.gif", gif}}));
        makePackage("Vanishing.TPK", package("Vanishing", switchDesign));
        makePackage("NoFlavour.IMF",
                    {{"content.ini", testsupport::letterContent("letter", "No Flavour")}});
        makePackage("Flavoured.IMF",
                    {{"content.ini", testsupport::letterContent("Letter", "Flavoured")},
                     {"flavor.htm", "<HTML><BODY><DIV>Dear friend,</DIV>\r\n<DIV>&nbsp;</DIV>\r\n"
                                    "<DIV><IMG src=\"art.gif\"></DIV></BODY></HTML>\r\n"},
                     {"art.gif", gif}});
    }

    void init() { hostCalls.clear(); }

    void cleanup()
    {
        QFile::rename(templatesFolder() + "/Vanishing.moved", templatesFolder() + "/Vanishing.TPK");
    }

    void listHoldsTheCatalogue()
    {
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

    void blank_data()
    {
        QTest::addColumn<int>("photos");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("photosShown");
        QTest::newRow("no photos") << 0 << QMessageBox::Ok << false << false;
        QTest::newRow("photos, OK") << 2 << QMessageBox::Ok << true << true;
        QTest::newRow("photos, Cancel") << 2 << QMessageBox::Cancel << true << false;
    }
    void blank()
    {
        QFETCH(int, photos);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, asked);
        QFETCH(bool, photosShown);
        Composer composer;
        composer.choose("Clean Column");
        composer.type(QStringLiteral("Text typed before"));
        const QStringList samples{"alpine-lake.jpg", "balloons.gif"};
        for (int i = 0; i < photos; ++i)
            composer.placePhoto(samples.at(i), i == 0 ? 11 : -1);
        const QStringList placed = composer.access.placedFiles();

        BoxAnswers answers(answer);
        bool flagsWhileAsked = true;
        answers.whileShown = [&] {
            flagsWhileAsked =
                composer.access.loadingTemplate() && !composer.access.clearingMessage();
        };
        composer.choose("Blank");

        QCOMPARE(answers.texts,
                 asked ? QStringList{"Move photos to a new template?"} : QStringList());
        QVERIFY(flagsWhileAsked);
        QCOMPARE(documentPictures(composer.document()), photosShown ? placed : QStringList());
        QVERIFY(!composer.document().toPlainText().contains(u"typed"));
        QVERIFY(!composer.document().isUndoAvailable());
        // Each photo after a blank, nothing else.
        if (photosShown)
            QCOMPARE(composer.document().toPlainText().trimmed(), QString("\uFFFC \uFFFC"));
        QCOMPARE(composer.document().rootFrame()->frameFormat().background().color(),
                 QColor(Qt::white));
        QCOMPARE(composer.document().rootFrame()->frameFormat().margin(), 5.0);
        QCOMPARE(composer.access.placedFiles(), placed);
        QCOMPARE(composer.access.templateFiles(), QStringList());
        QVERIFY(!composer.access.loadingTemplate() && !composer.access.clearingMessage());
        // The "Clean Column" files went with it; the photos did not.
        QCOMPARE(filesIn(composer.working()).contains(u"column-ornament.jpg"), false);
        for (const QString& file : placed)
            QVERIFY(QFile::exists(file));
        QCOMPARE(composer.access.templateSource().size(), photosShown ? 11 : 0);
        QVERIFY(hostCalls.size() == (photosShown ? 1 : 0));
    }

    // One of our designs around three photos from the host: each photo in its copy of the block
    // with its own facts, asked of the host once per photo without the lock; the sender filled
    // in; the design's own pictures from the working folder.
    void ourDesignAroundThreePhotos()
    {
        Composer composer;
        composer.access.mailSettings().FromName = QStringLiteral("Ana Lima");
        composer.access.mailSettings().UserName = QStringLiteral("ana@example.org");
        const QString lake = composer.placePhoto("alpine-lake.jpg", 11);
        const QString coast = composer.placePhoto("sunset-coast.jpg", 12);
        const QString forest = composer.placePhoto("forest-path.jpg", 13);
        const QByteArray lakeBefore = testsupport::fileSha256(lake);

        composer.choose("Holiday Journal");

        QCOMPARE(documentPictures(composer.document()),
                 (QStringList{"journal-header.jpg", "journal-pin.jpg", lake, "journal-pin.jpg",
                              coast, "journal-pin.jpg", forest}));
        const QList<quint16> codes{1001, 3011, 4013, 4015, 4017};
        QCOMPARE(hostCalls.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(hostCalls[i].id, 11 + i);
            QCOMPARE(hostCalls[i].codes, codes);
            QVERIFY(!hostCalls[i].lockHeld);
        }
        const QString text = composer.document().toPlainText();
        qsizetype at = 0;
        for (const int id : {11, 12, 13}) {
            const auto& facts = HostFacts[id];
            for (const QString& fact : {facts[4013] + ", " + facts[4015] + ", " + facts[4017],
                                        "Taken " + facts[3011], facts[1001]}) {
                const qsizetype found = text.indexOf(fact, at);
                QVERIFY2(found >= 0, qPrintable(fact + " in " + text));
                at = found + fact.size();
            }
        }
        QVERIFY(text.contains(u"by Ana Lima"));
        QVERIFY(text.contains(u"Ana Lima \u00b7 ana@example.org"));
        QVERIFY(!text.contains(u"< %"));

        QCOMPARE(composer.access.templateFiles(),
                 (QStringList{"main.xml", "message.htm", "preview.jpg", "journal-header.jpg",
                              "journal-pin.jpg"}));
        for (const QString& file : composer.access.templateFiles())
            QVERIFY(QFile::exists(composer.working() + u'/' + file));
        QCOMPARE(documentPicture(composer.document(), "journal-header.jpg").size(),
                 QSize(640, 120));
        QCOMPARE(documentPicture(composer.document(), lake).size(), QImage(lake).size());
        QCOMPARE(testsupport::fileSha256(lake), lakeBefore);
        // The design's colour stays, the page's margins are the editor's.
        QCOMPARE(composer.document().rootFrame()->frameFormat().background().color(),
                 QColor("#efe6d2"));
        QCOMPARE(composer.document().rootFrame()->frameFormat().margin(), 5.0);
        QVERIFY(!composer.document().isUndoAvailable());
        QVERIFY(!composer.access.loadingTemplate() && !composer.access.clearingMessage());
        QVERIFY(composer.access.templateSource().contains(u"< %BeginImageContent% >"));
    }

    void switchingPackagesRemovesOnlyTheFirstPackagesFiles()
    {
        Composer composer;
        composer.placePhoto("alpine-lake.jpg", -1);
        const QByteArray notes = "not a template's";
        QFile file(composer.working() + "/notes.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(notes);
        file.close();

        composer.choose("Switch A");
        QCOMPARE(filesIn(composer.working()),
                 (QStringList{"a-only.gif", "alpine-lake.jpg", "images/a.gif", "main.xml",
                              "message.htm", "notes.txt", "preview.jpg", "shared.gif"}));
        composer.choose("Switch B");
        QCOMPARE(filesIn(composer.working()),
                 (QStringList{"alpine-lake.jpg", "b-only.gif", "main.xml", "message.htm",
                              "notes.txt", "preview.jpg", "shared.gif"}));
        QVERIFY(!QFileInfo::exists(composer.working() + "/images"));
        QCOMPARE(
            composer.access.templateFiles(),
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
        const QString photo = composer.working() + u'/' + name;
        QVERIFY(QFile::copy(Samples + "/alpine-lake.jpg", photo));
        composer.place(photo, 11);

        composer.choose("Switch A");

        QCOMPARE(documentPictures(composer.document()), (QStringList{"shared.gif", photo}));
        QCOMPARE(composer.access.placedFiles(), QStringList{photo});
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
        const QString photo = composer.placePhoto("alpine-lake.jpg", -1);
        composer.choose("Switch A");
        composer.type(QStringLiteral("Words"));
        if (moveAway)
            QVERIFY(QFile::rename(templatesFolder() + "/Vanishing.TPK",
                                  templatesFolder() + "/Vanishing.moved"));

        BoxAnswers answers(QMessageBox::Ok);
        bool flagsDown = false;
        answers.whileShown = [&] {
            flagsDown = !composer.access.loadingTemplate() && !composer.access.clearingMessage();
        };
        composer.choose(entry);

        QCOMPARE(answers.texts, QStringList{message});
        QVERIFY(flagsDown);
        QVERIFY(!composer.access.loadingTemplate() && !composer.access.clearingMessage());
        QCOMPARE(composer.document().toPlainText(), QString());
        QCOMPARE(documentPictures(composer.document()), QStringList());
        QCOMPARE(composer.access.templateFiles(), QStringList());
        QCOMPARE(filesIn(composer.working()), QStringList{"alpine-lake.jpg"});
        QCOMPARE(composer.access.placedFiles(), QStringList{photo});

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
        const auto removeBeside = qScopeGuard([&] { QFile::remove(beside); });

        composer.choose("Framed");
        const QString elsewhere = m_elsewhere.filePath(QStringLiteral("outside.jpg"));
        QCOMPARE(documentPictures(composer.document()),
                 (QStringList{"images/frame.gif", "missing.gif", "pic.png", "../outside.jpg",
                              elsewhere, photo, ownPicture}));
        QTextDocument& document = composer.document();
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
            QCOMPARE(shown.deviceIndependentSize().toSize(), size);
            // Only the frame: clear inside, dots on the edge.
            QCOMPARE(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 0);
            QCOMPARE(qAlpha(shown.pixel(0, 0)), 255);
            QCOMPARE(qAlpha(shown.pixel(shown.width() - 1, shown.height() / 2)), 255);
        }
    }

    // A package's folders go with the composer, as its files do.
    void templateFilesGoWithTheComposer()
    {
        QString working;
        {
            Composer composer;
            working = composer.working();
            composer.choose("Framed");
            QVERIFY(QFileInfo::exists(working + "/images/frame.gif"));
        }
        QVERIFY(!QFileInfo::exists(working));
    }

    // A host that cannot tell a photo's facts: the tags of its photos are left empty.
    void hostWithoutFacts()
    {
        mv::hostApi().GetCustomInfo = nullptr;
        const auto restore = qScopeGuard([] { mv::hostApi().GetCustomInfo = testGetCustomInfo; });
        Composer composer;
        composer.placePhoto("alpine-lake.jpg", 11);
        composer.choose("Holiday Journal");
        const QString text = composer.document().toPlainText();
        QVERIFY2(!text.contains(u"< %"), qPrintable(text));
        QVERIFY(text.contains(u", , "));
    }

    // A letter takes the photos in place of its first empty DIV; its own picture stays.
    void letterTakesThePhotos()
    {
        Composer composer;
        const QString lake = composer.placePhoto("alpine-lake.jpg", 11);
        const QString coast = composer.placePhoto("sunset-coast.jpg", 12);
        composer.choose("Flavoured");
        QCOMPARE(documentPictures(composer.document()), (QStringList{lake, coast, "art.gif"}));
        QVERIFY(composer.document().toPlainText().startsWith(u"Dear friend,"));
        QCOMPARE(hostCalls.size(), 0);
        QCOMPARE(documentPicture(composer.document(), "art.gif").size(),
                 QImage(Samples + "/balloons.gif").size());
    }
};

QTEST_MAIN(TestComposerTemplates)
#include "tst_ComposerTemplates.moc"
