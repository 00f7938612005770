/*
 * Tests how template packages are unpacked into a working folder and how the unpacked files are
 * deleted again, using cabinets that the test support code builds at run time. Each test takes a
 * fresh sandbox from sandbox() and builds packages with make(). It then calls extractTemplate with
 * an item() for the package and checks the ExtractedTemplate it returns, the files on disk, or the
 * TemplateError it throws. Snapshots of the folder tree taken before and after show that failed
 * unpacking and deletion change nothing outside the working folder, and never touch a placed
 * photo. designPictures checks which files loadDesignPicture will read as pictures from the
 * working folder.
 */
#include "platform/cabinet/Cabinet.h"
#include "templates/DesignPicture.h"
#include "templates/TemplateError.h"
#include "templates/TemplatePackage.h"
#include "tests/support/CabinetMaker.h"
#include "tests/support/TemplateFixtures.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TreeSnapshot.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace mv;
using testsupport::CabinetFile;

// Registering the list type lets QTest::addColumn and QFETCH carry the cabinet entries of each
// data row in unusableTemplatesChangeNothing.
Q_DECLARE_METATYPE(QList<CabinetFile>)

class TestTemplatePackage : public QObject
{
    Q_OBJECT

  private:
    // Holds every sandbox and is removed with the test object, so no row has to clean up its own
    // files.
    QTemporaryDir m_dir;
    // Numbers the sandbox folders case0, case1 and so on; each sandbox() call takes the next
    // number, so no two tests or data rows share files.
    int m_cases = 0;

    // A sandbox with the packages folder, the working folder (holding a placed photo) and a
    // folder beside it that must never change.
    struct Sandbox
    {
        // The sandbox's own folder; a snapshot of it also catches changes to the marker file x at
        // its top, above the working folder.
        QString root;
        QString packages;
        QString working;
        // The placed photo, a 40 x 30 red JPEG; placedPhotosAreKept passes it as a photo to keep,
        // and the JPEG row of designPictures expects exactly this size back from photo1.jpg.
        QString photo;
    };

    // Makes the next caseN folder, with a Templates folder, a working folder two levels down and a
    // sibling folder beside it. It then writes the photo and two marker files, which give the
    // snapshots something outside the working folder that a stray write or delete would change.
    Sandbox sandbox()
    {
        Sandbox box;
        box.root = m_dir.filePath(QStringLiteral("case%1").arg(m_cases++));
        box.packages = box.root + QStringLiteral("/Templates");
        box.working = box.root + QStringLiteral("/work/Mailvane");
        box.photo = box.working + QStringLiteral("/photo1.jpg");
        QDir().mkpath(box.packages);
        QDir().mkpath(box.working);
        QDir().mkpath(box.root + QStringLiteral("/work/beside"));
        writeFile(box.photo, testsupport::jpegBytes(40, 30, Qt::red));
        writeFile(box.root + QStringLiteral("/work/beside/x"), "must stay");
        writeFile(box.root + QStringLiteral("/x"), "must stay");
        return box;
    }

    // Creates missing parent folders first, so a caller can write into a subfolder such as images/
    // without making it beforehand.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Builds the catalogue entry that extractTemplate expects; the default display name "Design"
    // is the name the expected error sentences quote. isLetter is set from the suffix in any
    // letter case, so Spring.IMF and F.IMF are letters and .TPK files are packages.
    static TemplateItem item(const QString& path, const QString& name = QStringLiteral("Design"))
    {
        TemplateItem item;
        item.packagePath = path;
        item.displayName = name;
        item.isLetter = path.toUpper().endsWith(QStringLiteral(".IMF"));
        return item;
    }

    // Returns the path even when the cabinet could not be made and only logs the error, so the
    // extraction checks that follow are what show the problem.
    static QString make(const QString& path, const QList<CabinetFile>& files)
    {
        const QString error = testsupport::makeCabinet(path, files);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return path;
    }

  private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void packageIsUnpackedUnderItsStoredNames()
    {
        const Sandbox box = sandbox();
        // The design refers to images/frame.gif with a forward slash, while the cabinet stores the
        // entry as images\frame.gif.
        const QByteArray design = testsupport::designWithBlock("<img src=\"images/frame.gif\">");
        const QString path = make(box.packages + QStringLiteral("/Frame.TPK"),
                                  {{"Message.HTM", design},
                                   {"preview.jpg", testsupport::jpegBytes(60, 45, Qt::blue)},
                                   {"images\\frame.gif", "GIF89a frame"}});
        // Gathers the names that the entry recorder keeps for this cabinet, to compare with what
        // extraction reports; stop starts as true, so the helper's check fails if no entry was
        // visited at all.
        QStringList templateFiles;
        bool stop = true;
        forEachCabinetEntryNames(path, templateFiles, stop);

        const ExtractedTemplate extracted = extractTemplate(item(path), box.working);
        // The recorded names keep the stored spelling, backslashes and letter case included, in
        // the cabinet's order.
        QCOMPARE(extracted.templateFiles,
                 QStringList({"Message.HTM", "preview.jpg", "images\\frame.gif"}));
        QCOMPARE(extracted.templateFiles, templateFiles);
        QVERIFY(extracted.imageBlockMode);
        // The design path keeps the stored letter case, Message.HTM.
        QCOMPARE(extracted.designPath, box.working + QStringLiteral("/Message.HTM"));
        QCOMPARE(testsupport::readFile(extracted.designPath), design);
        // A backslash in a stored name becomes a folder on disk: images\frame.gif is unpacked to
        // images/frame.gif.
        QCOMPARE(testsupport::readFile(box.working + QStringLiteral("/images/frame.gif")),
                 QByteArray("GIF89a frame"));
    }

    void letterGivesItsFlavourDesign()
    {
        const Sandbox box = sandbox();
        const QString path = make(box.packages + QStringLiteral("/Spring.IMF"),
                                  {{"content.ini", testsupport::letterContent("Letter", "Spring")},
                                   {"flavor.htm", "<DIV>&nbsp;</DIV>"},
                                   {"bg.jpg", "jpeg"}});
        // For a letter the design is flavor.htm and image block mode is off; all three entries are
        // recorded, content.ini included, so deletion removes them all later.
        const ExtractedTemplate extracted = extractTemplate(item(path), box.working);
        QVERIFY(!extracted.imageBlockMode);
        QCOMPARE(extracted.designPath, box.working + QStringLiteral("/flavor.htm"));
        QCOMPARE(extracted.templateFiles.size(), 3);
    }

    // Each failure leaves the working folder (and everything around it) as it was and tells
    // the user in one sentence.
    void unusableTemplatesChangeNothing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QList<CabinetFile>>("files"); // empty: no such file
        QTest::addColumn<int>("damage"); // 0 none, 1 truncated, 2 a text file, 3 a huge entry
        QTest::addColumn<QString>("message");
        const QByteArray design = testsupport::designWithBlock();
        const QString cannotOpen =
            QStringLiteral("The template \"Design\" can no longer be opened. It may have been "
                           "moved, deleted or damaged.");
        const QString damaged =
            QStringLiteral("The template \"Design\" is damaged and cannot be used.");
        // With no files and no damage nothing is written, so the package path does not exist at
        // all.
        QTest::newRow("vanished") << "Gone.TPK" << QList<CabinetFile>{} << 0 << cannotOpen;
        // Damage 2 puts a text file under a package's name: the file exists but is no cabinet, and
        // the user gets the same sentence as for a package that vanished.
        QTest::newRow("only named like a package")
            << "Text.TPK" << QList<CabinetFile>{} << 2 << cannotOpen;
        // Each of these four rows adds one entry whose stored name would land outside the working
        // folder: parent steps with either kind of slash, an absolute path, or a drive letter.
        // That single entry makes the whole package damaged, although its message.htm is usable.
        QTest::newRow("backslash parents")
            << "A.TPK" << QList<CabinetFile>{{"message.htm", design}, {"..\\..\\x", "x"}} << 0
            << damaged;
        QTest::newRow("slash parent")
            << "B.TPK" << QList<CabinetFile>{{"message.htm", design}, {"../x", "x"}} << 0
            << damaged;
        QTest::newRow("absolute") << "C.TPK"
                                  << QList<CabinetFile>{{"message.htm", design},
                                                        {"/tmp/mailvane-abs", "x"}}
                                  << 0 << damaged;
        QTest::newRow("drive letter")
            << "D.TPK" << QList<CabinetFile>{{"message.htm", design}, {"C:\\x", "x"}} << 0
            << damaged;
        // 200000 bytes computed from their index, so the cabinet is the same on every run; the
        // truncated row cuts this cabinet to half its size.
        QByteArray noise(200000, Qt::Uninitialized);
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 2654435761u) >> 13);
        QTest::newRow("truncated")
            << "E.TPK" << QList<CabinetFile>{{"message.htm", design}, {"photo2.jpg", noise}} << 1
            << damaged;
        // The extra entry is one byte over Cabinet::kMaxExtractedBytes, and the refusal gets its
        // own sentence instead of the damaged one.
        QTest::newRow("more than the unpacking limit")
            << "H.TPK" << QList<CabinetFile>{{"message.htm", design}} << 3
            << QStringLiteral("The template \"Design\" is too large to be unpacked.");
        // A letter needs flavor.htm and a package needs message.htm; the sentence names whichever
        // design file the kind of template lacks.
        QTest::newRow("letter without flavor.htm")
            << "F.IMF"
            << QList<CabinetFile>{{"content.ini", testsupport::letterContent("Letter", "F")}} << 0
            << QStringLiteral("The template \"Design\" has no design file \"flavor.htm\".");
        QTest::newRow("package without message.htm")
            << "G.TPK" << QList<CabinetFile>{{"preview.jpg", "jpeg"}} << 0
            << QStringLiteral("The template \"Design\" has no design file \"message.htm\".");
    }

    void unusableTemplatesChangeNothing()
    {
        QFETCH(QString, fileName);
        QFETCH(QList<CabinetFile>, files);
        QFETCH(int, damage);
        QFETCH(QString, message);
        const Sandbox box = sandbox();
        const QString path = box.packages + u'/' + fileName;
        // The damage is applied to the package path: 3 builds the cabinet with an extra huge.bmp
        // entry, 1 cuts the finished file to half its length, and 2 overwrites it with text.
        if (damage == 3) {
            const QString error = testsupport::makeCabinetWithLargeEntry(
                path, files, "huge.bmp", Cabinet::kMaxExtractedBytes + 1);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else if (!files.isEmpty()) {
            make(path, files);
        }
        if (damage == 1)
            QVERIFY(testsupport::truncateFile(path, QFileInfo(path).size() / 2));
        if (damage == 2)
            writeFile(path, "Only the name of a package.");
        // The snapshots are taken after the package exists but before extraction, so only changes
        // made by extractTemplate count; the whole sandbox is included because bad entry names
        // point above the work folder.
        const QStringList before = testsupport::treeSnapshot(box.root + QStringLiteral("/work"));
        const QStringList rootBefore = testsupport::treeSnapshot(box.root);
        try {
            // Any return from extractTemplate fails the row. Only a TemplateError is caught; its
            // what() and failure().message must both be the one sentence for the user, and its
            // detail must not be empty.
            extractTemplate(item(path), box.working);
            QFAIL("no error");
        } catch (const TemplateError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
            QCOMPARE(error.failure().message, message);
            QVERIFY(!error.failure().detail.isEmpty());
        }
        QCOMPARE(testsupport::treeSnapshot(box.root + QStringLiteral("/work")), before);
        QCOMPARE(testsupport::treeSnapshot(box.root), rootBefore);
        // The absolute-path row names this file, which must not have been created.
        QVERIFY(!QFile::exists("/tmp/mailvane-abs"));
    }

    // A package entry named like a placed photo does not replace it (and is not recorded, so
    // switching templates does not delete the photo).
    void placedPhotosAreKept()
    {
        const Sandbox box = sandbox();
        const QByteArray photo = testsupport::readFile(box.photo);
        const QString path = make(box.packages + QStringLiteral("/P.TPK"),
                                  {{"message.htm", testsupport::designWithBlock()},
                                   {"photo1.jpg", "the package's own picture"},
                                   {"deco.gif", "GIF89a"}});
        // The third argument lists files already placed in the working folder. The package's own
        // photo1.jpg is skipped and left out of templateFiles, so the deleteTemplateFiles call
        // that follows cannot remove the user's photo.
        const ExtractedTemplate extracted = extractTemplate(item(path), box.working, {box.photo});
        QCOMPARE(extracted.templateFiles, QStringList({"message.htm", "deco.gif"}));
        QCOMPARE(testsupport::readFile(box.photo), photo);
        deleteTemplateFiles(box.working, extracted.templateFiles);
        QCOMPARE(testsupport::readFile(box.photo), photo);
    }

    void switchingPackagesRemovesOnlyTheFirstPackagesFiles()
    {
        const Sandbox box = sandbox();
        // This file's name begins with the name of a package entry but is not one; it must survive
        // the deletion of the first package's files.
        writeFile(box.working + QStringLiteral("/message.htm.bak"), "not the package's");
        const QString first = make(box.packages + QStringLiteral("/First.TPK"),
                                   {{"message.htm", testsupport::designWithBlock("first")},
                                    {"preview.jpg", "jpeg"},
                                    {"images\\one.gif", "GIF89a 1"},
                                    {"images\\shared.gif", "GIF89a first"},
                                    {"top.jpg", "top"}});
        const QString second = make(box.packages + QStringLiteral("/Second.TPK"),
                                    {{"message.htm", testsupport::designWithBlock("second")},
                                     {"images\\shared.gif", "GIF89a second"},
                                     {"images\\two.gif", "GIF89a 2"}});
        // Taken before the first extraction, so the comparison after deletion shows that every
        // unpacked file, and the images folder made for them, is gone.
        const QStringList untouched = testsupport::treeSnapshot(box.working);

        const ExtractedTemplate one = extractTemplate(item(first), box.working);
        QVERIFY(QFile::exists(box.working + QStringLiteral("/images/one.gif")));
        deleteTemplateFiles(box.working, one.templateFiles);
        QCOMPARE(testsupport::treeSnapshot(box.working), untouched); // the folder "images" went too

        // shared.gif now holds the second package's content. one.gif and top.jpg from the first
        // package must not come back, since deletion ran between the two extractions.
        const ExtractedTemplate two = extractTemplate(item(second), box.working);
        QCOMPARE(two.templateFiles,
                 QStringList({"message.htm", "images\\shared.gif", "images\\two.gif"}));
        QCOMPARE(testsupport::readFile(box.working + QStringLiteral("/images/shared.gif")),
                 QByteArray("GIF89a second"));
        QVERIFY(!QFile::exists(box.working + QStringLiteral("/images/one.gif")));
        QVERIFY(!QFile::exists(box.working + QStringLiteral("/top.jpg")));
        QVERIFY(QFile::exists(box.photo));
        QVERIFY(QFile::exists(box.working + QStringLiteral("/message.htm.bak")));
    }

    void deletingStaysInsideTheWorkingFolder()
    {
        const Sandbox box = sandbox();
        // A link from inside the working folder to the sibling folder, so "via\x" reaches a file
        // outside through the link.
        QVERIFY(QFile::link(box.root + QStringLiteral("/work/beside"),
                            box.working + QStringLiteral("/via")));
        const QStringList before = testsupport::treeSnapshot(box.root);
        // Each name reaches beyond the working folder in a different way: parent steps with either
        // slash, an absolute path, the link, or a drive letter. missing.gif does not exist, and
        // deletion must cope with that as well. The snapshot afterwards must equal the one taken
        // before.
        deleteTemplateFiles(box.working,
                            {"..\\beside\\x", "../beside/x", "..\\..\\x",
                             box.root + QStringLiteral("/x"), "via\\x", "C:\\x", "missing.gif"});
        QCOMPARE(testsupport::treeSnapshot(box.root), before);
    }

    void designPictures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("size"); // invalid: the placeholder is drawn
        QTest::newRow("forward slashes") << "images/frame.gif" << QSize(8, 4);
        QTest::newRow("backslashes") << "images\\frame.gif" << QSize(8, 4);
        QTest::newRow("other letter case") << "Images/FRAME.GIF" << QSize(8, 4);
        QTest::newRow("JPEG") << "photo1.jpg" << QSize(40, 30);
        QTest::newRow(".jpe") << "old.jpe" << QSize(10, 10);
        QTest::newRow("BMP") << "pattern.bmp" << QSize(6, 5);
        // Valid PNG content under a .png name is refused. The fake.jpg row is the converse, PNG
        // content under a .jpg name, so both the name and the content must be right.
        QTest::newRow("PNG is not offered") << "logo.png" << QSize();
        QTest::newRow("missing") << "images/none.gif" << QSize();
        QTest::newRow("JPEG name, other content") << "fake.jpg" << QSize();
        QTest::newRow("parent") << "../beside/outside.jpg" << QSize();
        QTest::newRow("absolute") << "%ROOT%/work/beside/outside.jpg" << QSize();
        QTest::newRow("through a link") << "via/outside.jpg" << QSize();
        QTest::newRow("a link itself") << "link.jpg" << QSize();
        QTest::newRow("a folder") << "images" << QSize();
        QTest::newRow("remote") << "http://example.invalid/a.jpg" << QSize();
        QTest::newRow("empty") << "" << QSize();
    }

    void designPictures()
    {
        QFETCH(QString, source);
        QFETCH(QSize, size);
        const Sandbox box = sandbox();
        // Encodes a dark green picture of the given size and format into memory, ready to be
        // written as a file.
        const auto picture = [](int w, int h, const char* format) {
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, format);
            return buffer.data();
        };
        // Qt writes no GIF: a minimal 8 x 4 one, one colour.
        const QByteArray gif = QByteArray::fromHex("47494638396108000400f0000000800000000021f904000"
                                                   "00000002c0000000008000400000205848fa98b05003b");
        // The fixtures: one file per accepted format with a known size, PNG content under its own
        // name and under a .jpg name, a JPEG outside the working folder, and two links leading to
        // it.
        writeFile(box.working + QStringLiteral("/images/frame.gif"), gif);
        writeFile(box.working + QStringLiteral("/old.jpe"), picture(10, 10, "JPEG"));
        writeFile(box.working + QStringLiteral("/pattern.bmp"), picture(6, 5, "BMP"));
        writeFile(box.working + QStringLiteral("/logo.png"), picture(6, 5, "PNG"));
        writeFile(box.working + QStringLiteral("/fake.jpg"), picture(6, 5, "PNG"));
        writeFile(box.root + QStringLiteral("/work/beside/outside.jpg"), picture(9, 9, "JPEG"));
        QVERIFY(QFile::link(box.root + QStringLiteral("/work/beside"),
                            box.working + QStringLiteral("/via")));
        QVERIFY(QFile::link(box.root + QStringLiteral("/work/beside/outside.jpg"),
                            box.working + QStringLiteral("/link.jpg")));

        // The sandbox root is known only at run time, so the absolute row carries a placeholder
        // that is replaced here.
        source.replace(QStringLiteral("%ROOT%"), box.root);
        // A picture is expected exactly in the rows with a valid size, and it must have that size;
        // for example, the three spellings of the GIF's path all give 8 x 4.
        const std::optional<QImage> image = loadDesignPicture(box.working, source);
        QCOMPARE(image.has_value(), size.isValid());
        if (image)
            QCOMPARE(image->size(), size);
    }

  private:
    // Visits every cabinet entry with recordTemplateEntry, which gathers the names extraction
    // should record. stop ends as the last value the recorder set, and it must be false.
    static void forEachCabinetEntryNames(const QString& path, QStringList& names, bool& stop)
    {
        QVERIFY(mv::forEachCabinetEntry(path, [&](const CabinetEntry& entry, bool& s) {
                    recordTemplateEntry(names, entry.name, s);
                    stop = s;
                }).ok());
        QVERIFY(!stop);
    }
};

QTEST_GUILESS_MAIN(TestTemplatePackage)
#include "tst_TemplatePackage.moc"
