/*
 * Tests for the template catalogue. Each test writes cabinet packages into its own new folder
 * under one temporary directory and calls buildTemplateCatalogue on that folder, or on that folder
 * plus a letters folder. It then checks the returned items, whose first entry is always the
 * built-in "Blank". Data-driven slots pair a _data method that fills rows with a test method that
 * fetches one row at a time. Some tests write the CommonDataPath value under the local-machine
 * registry hive to steer lettersFolder() and templateFolders(), and reset it to an empty string
 * afterwards so later tests find no letters folder.
 */
#include "platform/cabinet/Cabinet.h"
#include "platform/registry/Registry.h"
#include "templates/TemplateCatalogue.h"
#include "tests/support/CabinetMaker.h"
#include "tests/support/TemplateFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mv;
using testsupport::CabinetFile;

// QTest columns and QFETCH need a registered metatype, so without this the List<CabinetFile>
// columns in the _data methods would not compile.
Q_DECLARE_METATYPE(QList<CabinetFile>)

class TestTemplateCatalogue : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir m_dir;
    // Counts the folders handed out, so names run folder0, folder1, and so on, and no two tests or
    // data rows share a folder.
    int m_folders = 0;

    // A fresh, empty folder.
    QString freshFolder()
    {
        // Because each test gets its own folder, packages written by one data row never show up in
        // another row's catalogue.
        const QString folder = m_dir.filePath(QStringLiteral("folder%1").arg(m_folders++));
        QDir().mkpath(folder);
        return folder;
    }

    // A non-empty error from makeCabinet fails the current test with that text. QVERIFY2 only
    // returns from this helper, so the calling test goes on after recording the failure.
    static void package(const QString& folder, const QString& file, const QList<CabinetFile>& files,
                        bool compress = false)
    {
        const QString error =
            testsupport::makeCabinet(QDir(folder).filePath(file), files, compress);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Collects the display names in catalogue order, so a whole catalogue can be checked with one
    // QCOMPARE.
    static QStringList names(const QList<TemplateItem>& items)
    {
        QStringList result;
        for (const TemplateItem& item : items)
            result << item.displayName;
        return result;
    }

    // Writes CommonDataPath as a string under the local-machine hive, creating the key if needed.
    // An empty string is how tests clear the letters root again.
    static void setLettersRoot(const QString& commonDataPath)
    {
        Registry machine(RegistryRoot::LocalMachine, RegistryAccess::AllAccess);
        QVERIFY(machine.openKey(QStringLiteral("SOFTWARE\\IncrediMail"), true));
        machine.writeString(QStringLiteral("CommonDataPath"), commonDataPath);
    }

  private slots:
    // Every test builds its folders under m_dir, so a failure to create it stops the run here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void withoutPackagesOnlyBlankIsListed()
    {
        // Checks an empty folder and a path that does not exist; both give only "Blank", so a
        // missing folder is not an error.
        for (const QString& folder : {freshFolder(), m_dir.filePath("no-such-folder")}) {
            const QList<TemplateItem> items = buildTemplateCatalogue(TemplateFolders{folder, {}});
            QCOMPARE(items.size(), 1);
            const TemplateItem& blank = items.front();
            QCOMPARE(blank.displayName, QStringLiteral("Blank"));
            QVERIFY(blank.isBlank());
            QVERIFY(blank.packagePath.isEmpty());
            QVERIFY(!blank.showsPlaceholder);
            QVERIFY(!blank.isLetter);
            // Blank carries an 80x60 preview image even though it has no package.
            QCOMPARE(blank.preview.size(), QSize(80, 60));
        }
    }

    // Every row that expects "Birthday.TPK" has a description that cannot be used, so the name
    // falls back to the package file name. The type must match "htmlmail" exactly ("HTMLMail" is
    // refused), the name must be non-empty, and the root must be templateinfo. The XML must be
    // well-formed and the entry must sit at the top level. The entry name itself is matched in any
    // case.
    void displayNames_data()
    {
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<QByteArray>("description"); // null: no description entry
        QTest::addColumn<QString>("expected");
        QTest::newRow("name from description")
            << "main.xml" << testsupport::templateInfo("Birthday") << "Birthday";
        QTest::newRow("no description") << "main.xml" << QByteArray() << "Birthday.TPK";
        QTest::newRow("another type")
            << "main.xml" << testsupport::templateInfo("Birthday", "stationery") << "Birthday.TPK";
        QTest::newRow("type in other letter case")
            << "main.xml" << testsupport::templateInfo("Birthday", "HTMLMail") << "Birthday.TPK";
        QTest::newRow("no name") << "main.xml"
                                 << QByteArray("<templateinfo><type>htmlmail</type></templateinfo>")
                                 << "Birthday.TPK";
        QTest::newRow("empty name")
            << "main.xml" << testsupport::templateInfo("") << "Birthday.TPK";
        QTest::newRow("another root")
            << "main.xml" << QByteArray("<info><type>htmlmail</type><name>Party</name></info>")
            << "Birthday.TPK";
        QTest::newRow("not well-formed")
            << "main.xml" << QByteArray("<templateinfo><type>htmlmail</type><name>Party</name>")
            << "Birthday.TPK";
        // The name is padded with new lines and spaces and still comes back as "Party time", so
        // the text between the name tags is trimmed.
        QTest::newRow("laid out on lines")
            << "main.xml"
            << QByteArray("<templateinfo>\n  <type>\n    htmlmail\n  </type>\n  <name>\n    Party "
                          "time\n  </name>\n</templateinfo>\n")
            << "Party time";
        QTest::newRow("ampersand")
            << "main.xml" << testsupport::templateInfo("Tom & Jerry") << "Tom & Jerry";
        QTest::newRow("description in capitals")
            << "MAIN.XML" << testsupport::templateInfo("Party") << "Party";
        QTest::newRow("description in a sub-folder")
            << "info\\main.xml" << testsupport::templateInfo("Party") << "Birthday.TPK";
    }

    void displayNames()
    {
        QFETCH(QString, entryName);
        QFETCH(QByteArray, description);
        QFETCH(QString, expected);
        const QString folder = freshFolder();
        QList<CabinetFile> files = testsupport::packageFiles();
        // Only a null array leaves the description out; an empty but non-null array would still
        // add an entry with no content.
        if (!description.isNull())
            files.append({entryName, description});
        package(folder, "Birthday.TPK", files);
        const QList<TemplateItem> items = buildTemplateCatalogue(TemplateFolders{folder, {}});
        QCOMPARE(names(items), QStringList({"Blank", expected}));
        QCOMPARE(items.at(1).packagePath, QDir(folder).filePath("Birthday.TPK"));
        QVERIFY(!items.at(1).isLetter);
    }

    // A package is listed only if it has preview.jpg and message.htm at its top level, in any
    // letter case. Its own file name must end in .TPK or .cab, in any case. Since these packages
    // have no description, a listed one is named after its file.
    void requiredEntries_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QList<CabinetFile>>("files");
        QTest::addColumn<bool>("listed");
        const QByteArray design = testsupport::designWithBlock();
        const QByteArray preview = testsupport::jpegBytes(60, 45, Qt::darkCyan);
        QTest::newRow("both") << "Both.TPK"
                              << QList<CabinetFile>{{"preview.jpg", preview},
                                                    {"message.htm", design}}
                              << true;
        QTest::newRow("other letter case")
            << "Case.TPK" << QList<CabinetFile>{{"PREVIEW.JPG", preview}, {"Message.HTM", design}}
            << true;
        QTest::newRow(".cab in small letters")
            << "Small.cab" << QList<CabinetFile>{{"preview.jpg", preview}, {"message.htm", design}}
            << true;
        QTest::newRow("no preview")
            << "NoPreview.TPK" << QList<CabinetFile>{{"message.htm", design}, {"a.gif", "GIF89a"}}
            << false;
        QTest::newRow("no design")
            << "NoDesign.TPK" << QList<CabinetFile>{{"preview.jpg", preview}, {"main.xml", "<x/>"}}
            << false;
        QTest::newRow("required entries in a sub-folder")
            << "Deep.TPK"
            << QList<CabinetFile>{{"images\\preview.jpg", preview}, {"message.htm", design}}
            << false;
        QTest::newRow("server profile")
            << "Server.TPK"
            << QList<CabinetFile>{{"server.xml", "<mailserversettings/>"}, {"logo.gif", "GIF89a"}}
            << false;
        // All required entries are present, but one name climbs out with "..\", and that alone
        // keeps the whole package off the list.
        QTest::newRow("one name leads outside") << "Hostile.TPK"
                                                << QList<CabinetFile>{{"preview.jpg", preview},
                                                                      {"message.htm", design},
                                                                      {"..\\..\\x", "x"}}
                                                << false;
        // Only the last suffix counts, so "Both.TPK.bak" is not a candidate.
        QTest::newRow("another extension")
            << "Both.TPK.bak"
            << QList<CabinetFile>{{"preview.jpg", preview}, {"message.htm", design}} << false;
    }

    void requiredEntries()
    {
        QFETCH(QString, fileName);
        QFETCH(QList<CabinetFile>, files);
        QFETCH(bool, listed);
        const QString folder = freshFolder();
        package(folder, fileName, files);
        const QList<TemplateItem> items = buildTemplateCatalogue(TemplateFolders{folder, {}});
        QCOMPARE(items.size(), listed ? 2 : 1);
        if (listed)
            QCOMPARE(items.at(1).displayName, fileName);
    }

    // Candidates that are not (usable) packages are left out; the others are still listed.
    void brokenCandidatesAreLeftOut()
    {
        const QString folder = freshFolder();
        package(folder, "Good.TPK", testsupport::packageFiles("Good"));

        QFile text(QDir(folder).filePath("Fake.TPK"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Only the name of a package.\n");
        text.close();
        // Writes a zero-length Empty.TPK, which is reported as not a cabinet.
        QFile(QDir(folder).filePath("Empty.TPK")).open(QIODevice::WriteOnly);
        package(folder, ".TPK", testsupport::packageFiles("Hidden")); // a dot file: hidden
        QVERIFY(QDir(folder).mkdir("Folder.TPK"));
        QVERIFY(QFile::link(QDir(folder).filePath("missing-target"),
                            QDir(folder).filePath("Dangling.TPK")));

        // The design lies behind a large entry and the cabinet ends early.
        QByteArray noise(300000, Qt::Uninitialized);
        // Fills about 300 KB with a fixed, varied pattern, so message.htm, the last entry, starts
        // far from the beginning of the file.
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919) >> 3);
        const QString cut = QDir(folder).filePath("Cut.TPK");
        package(folder, "Cut.TPK",
                {{"preview.jpg", testsupport::jpegBytes(60, 45, Qt::red)},
                 {"photo.jpg", noise},
                 {"message.htm", testsupport::designWithBlock()}});
        // Cutting 100 bytes off the end removes part of message.htm's data, which makes the result
        // "damaged" rather than "not a cabinet".
        QVERIFY(testsupport::truncateFile(cut, QFileInfo(cut).size() - 100));

        // Whole, but it would unpack to more than the unpacking limit: too large, not damaged.
        const QString huge = QDir(folder).filePath("Huge.TPK");
        // One byte over Cabinet::kMaxExtractedBytes is enough for the "too large to unpack"
        // reason, and the cabinet itself is whole.
        const QString error = testsupport::makeCabinetWithLargeEntry(
            huge, testsupport::packageFiles("Huge"), "huge.bmp", Cabinet::kMaxExtractedBytes + 1);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        package(folder, "NoPreview.TPK", {{"message.htm", testsupport::designWithBlock()}});
        package(folder, "Outside.TPK",
                testsupport::packageFiles("Outside") + QList<CabinetFile>{{"..\\x.txt", "x"}});
        // A second folder holding an .IMF whose type is Stationery is reported through the letters
        // path.
        const QString letters = freshFolder();
        package(letters, "Stationery.IMF",
                {{"content.ini", testsupport::letterContent("Stationery", "Paper")}});

        // Each one left out is named with why, in the order of the candidates.
        const auto path = [](const QString& in, const char* name) {
            return QDir(in).filePath(QLatin1String(name));
        };
        // The expected reasons run Cut, Empty, Fake, Huge, NoPreview, Outside from the templates
        // folder, then the one from the letters folder.
        const QStringList expected{
            "The cabinet \"" + cut + "\" is damaged.",
            "The file \"" + path(folder, "Empty.TPK") + "\" is not a cabinet.",
            "The file \"" + path(folder, "Fake.TPK") + "\" is not a cabinet.",
            "The package \"" + huge + "\" is too large to unpack.",
            "The package \"" + path(folder, "NoPreview.TPK") + "\" holds no \"preview.jpg\".",
            "The package \"" + path(folder, "Outside.TPK") +
                "\" holds a file that would be written outside its folder.",
            "The file \"" + path(letters, "Stationery.IMF") +
                "\" is no letter: its \"content.ini\" does not say \"Type=Letter\"."};
        QList<LeftOutTemplate> leftOut;
        // Passing a list makes the builder collect the skipped candidates there, with their paths
        // and reasons, instead of logging them.
        const QList<TemplateItem> items =
            buildTemplateCatalogue(TemplateFolders{folder, letters}, &leftOut);
        QCOMPARE(names(items), QStringList({"Blank", "Good"}));
        QStringList reasons;
        for (const LeftOutTemplate& left : std::as_const(leftOut)) {
            reasons << left.reason.message;
            // Each message must contain the candidate's own path, so a reader of the text can find
            // the file.
            QVERIFY2(left.reason.message.contains(left.path), qPrintable(left.path));
        }
        QCOMPARE(reasons, expected);

        // Without a list to fill, each is reported as a warning, so the host's log shows it.
        for (const QString& reason : expected)
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(reason + " It is left out of the template list."));
        QCOMPARE(names(buildTemplateCatalogue(TemplateFolders{folder, letters})),
                 QStringList({"Blank", "Good"}));
    }

    // An invalid size marks rows that should fall back to the placeholder. Small previews keep
    // their size. The 1000x500 image comes back as 256x128, scaled down with its 2:1 ratio kept.
    void previews_data()
    {
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<QSize>("size"); // invalid: the placeholder is shown
        QTest::newRow("own size") << testsupport::jpegBytes(100, 75, QColor(200, 40, 40), true)
                                  << QSize(100, 75);
        QTest::newRow("icon size") << testsupport::jpegBytes(60, 60, Qt::blue) << QSize(60, 60);
        QTest::newRow("far too large")
            << testsupport::jpegBytes(1000, 500, Qt::green) << QSize(256, 128);
        QTest::newRow("not a JPEG") << QByteArray("GIF89a, not a JPEG at all") << QSize();
        QTest::newRow("JPEG cut short")
            << testsupport::jpegBytes(100, 75, Qt::red).left(20) << QSize();
    }

    void previews()
    {
        QFETCH(QByteArray, preview);
        QFETCH(QSize, size);
        const QString folder = freshFolder();
        package(folder, "P.TPK",
                {{"message.htm", testsupport::designWithBlock()}, {"preview.jpg", preview}}, true);
        const QList<TemplateItem> items = buildTemplateCatalogue(TemplateFolders{folder, {}});
        QCOMPARE(items.size(), 2);
        const TemplateItem& item = items.at(1);
        QCOMPARE(item.showsPlaceholder, !size.isValid());
        if (!size.isValid()) {
            QVERIFY(item.preview.isNull());
            return;
        }
        QCOMPARE(item.preview.size(), size);
        // Previews come out as RGB32, with no alpha channel.
        QCOMPARE(item.preview.format(), QImage::Format_RGB32);
        if (size == QSize(100, 75)) {
            // Colours survive, the black band too (the list lets the background through it).
            const QColor top = item.preview.pixelColor(50, 20);
            // JPEG is lossy, so colours are checked within a tolerance of 12 per channel, not
            // exactly.
            QVERIFY(qAbs(top.red() - 200) < 12 && qAbs(top.green() - 40) < 12);
            QVERIFY(item.preview.pixelColor(50, 70).value() < 12);
        }
    }

    // For .IMF files, content.ini in the [General] section decides things. Type must be Letter in
    // any case, and Display gives the name. Section and key names also match in any case. An empty
    // Display falls back to the file name, and a non-letter type or a missing content.ini leaves
    // the file out.
    void letters_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QList<CabinetFile>>("files");
        QTest::addColumn<QString>("expected"); // empty: not listed
        QTest::newRow("letter") << "Spring.imf"
                                << QList<CabinetFile>{{"content.ini",
                                                       testsupport::letterContent(
                                                           "Letter", "Spring Flowers")},
                                                      {"flavor.htm", "<DIV>&nbsp;</DIV>"}}
                                << "Spring Flowers";
        QTest::newRow("type in small letters")
            << "Lower.IMF"
            << QList<CabinetFile>{{"content.ini", testsupport::letterContent("letter", "Lower")}}
            << "Lower";
        QTest::newRow("stationery")
            << "Paper.IMF"
            << QList<CabinetFile>{{"content.ini",
                                   testsupport::letterContent("Stationery", "Paper")}}
            << "";
        QTest::newRow("no display name")
            << "Nameless.IMF"
            << QList<CabinetFile>{{"content.ini", testsupport::letterContent("LETTER", "")}}
            << "Nameless.IMF";
        QTest::newRow("section and keys in other case")
            << "Keys.IMF"
            << QList<CabinetFile>{{"Content.INI", "[GENERAL]\r\nTYPE=letter\r\ndisplay=Keys\r\n"}}
            << "Keys";
        QString utf16Text =
            QString::fromUtf8("[General]\r\nType=Letter\r\nDisplay=Caf\xC3\xA9\r\n");
        // A UTF-16 file: the FF FE byte-order mark followed by the text's UTF-16 code units, two
        // bytes each.
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
        QTest::newRow("UTF-16") << "Wide.IMF" << QList<CabinetFile>{{"content.ini", utf16}}
                                << QString::fromUtf8("Caf\xC3\xA9");
        // The same name as a single Latin-1 byte, with no mark; both rows must decode to the name
        // given as UTF-8.
        QTest::newRow("Latin-1")
            << "Latin.IMF"
            << QList<CabinetFile>{{"content.ini", "[General]\nType=Letter\nDisplay=Caf\xE9\n"}}
            << QString::fromUtf8("Caf\xC3\xA9");
        QTest::newRow("no content.ini")
            << "Bare.IMF" << QList<CabinetFile>{{"flavor.htm", "<DIV>&nbsp;</DIV>"}} << "";
    }

    void letters()
    {
        QFETCH(QString, fileName);
        QFETCH(QList<CabinetFile>, files);
        QFETCH(QString, expected);
        const QString folder = freshFolder();
        package(folder, fileName, files);
        const QList<TemplateItem> items = buildTemplateCatalogue(TemplateFolders{folder, {}});
        // An empty expected name means only "Blank" should be listed.
        QCOMPARE(items.size(), expected.isEmpty() ? 1 : 2);
        if (expected.isEmpty())
            return;
        const TemplateItem& letter = items.at(1);
        QCOMPARE(letter.displayName, expected);
        QVERIFY(letter.isLetter);
        // Letters never get a preview image; the list shows the placeholder for them.
        QVERIFY(letter.showsPlaceholder);
        QVERIFY(letter.preview.isNull());
        QCOMPARE(letter.packagePath, QDir(folder).filePath(fileName));
    }

    void lettersFolderComesFromTheMachineHive()
    {
        // lettersFolder() appends "Letter" to CommonDataPath. templateFolders() builds its
        // templates folder as the given module path plus "/Templates".
        setLettersRoot(QStringLiteral("/opt/IncrediMail/Data"));
        QCOMPARE(lettersFolder(), QStringLiteral("/opt/IncrediMail/Data/Letter"));
        QCOMPARE(templateFolders("/usr/lib/mailvane").templates,
                 QStringLiteral("/usr/lib/mailvane/Templates"));
        setLettersRoot(QString());
        QCOMPARE(lettersFolder(), QString());

        Registry machine(RegistryRoot::LocalMachine, RegistryAccess::AllAccess);
        QVERIFY(machine.openKey(QStringLiteral("SOFTWARE\\IncrediMail"), true));
        // The same value name now holds a number instead of text, and lettersFolder() must return
        // empty instead of failing.
        machine.writeInteger(QStringLiteral("CommonDataPath"), 7);
        QCOMPARE(lettersFolder(), QString()); // not text: no letters folder, nothing thrown
    }

    // Packages by display name, then letters by display name; nothing is merged.
    void orderIsStable()
    {
        // Packages sort by display name without regard to case, so "apple" comes before "Mango".
        // Equal names fall back to path order, so s1.TPK comes before s2.TPK. All letters follow
        // all packages.
        const QString module = freshFolder();
        const QString templates = templatesFolder(module);
        QDir().mkpath(templates);
        package(templates, "a.TPK", testsupport::packageFiles("Mango"));
        package(templates, "b.TPK", testsupport::packageFiles("apple"));
        package(templates, "c.TPK", testsupport::packageFiles("Zebra"));
        package(templates, "s2.TPK", testsupport::packageFiles("Same"));
        package(templates, "s1.TPK", testsupport::packageFiles("Same"));
        package(templates, "Winter.IMF",
                {{"content.ini", testsupport::letterContent("Letter", "Winter")}});

        const QString common = freshFolder();
        const QString letters = QDir(common).filePath("Letter");
        QDir().mkpath(letters);
        package(letters, "Autumn.IMF",
                {{"content.ini", testsupport::letterContent("Letter", "Autumn")}});
        package(letters, "Winter.IMF",
                {{"content.ini", testsupport::letterContent("Letter", "Winter")}});
        package(letters, "Ignored.TPK", testsupport::packageFiles("Not from here"));
        // Must come before templateFolders(module), which reads the letters root from the
        // registry.
        setLettersRoot(common);

        const QList<TemplateItem> items = buildTemplateCatalogue(templateFolders(module));
        QCOMPARE(names(items), QStringList({"Blank", "apple", "Mango", "Same", "Same", "Zebra",
                                            "Autumn", "Winter", "Winter"}));
        QCOMPARE(QFileInfo(items.at(3).packagePath).fileName(), QStringLiteral("s1.TPK"));
        QCOMPARE(QFileInfo(items.at(4).packagePath).fileName(), QStringLiteral("s2.TPK"));
        // One letter in both folders is listed twice, in the order of the paths.
        QCOMPARE(items.at(7).packagePath, QDir(templates).filePath("Winter.IMF"));
        QCOMPARE(items.at(8).packagePath, QDir(letters).filePath("Winter.IMF"));
        QVERIFY(items.at(7).packagePath < items.at(8).packagePath);
        // Clears the root so later tests do not pick up this letters folder.
        setLettersRoot(QString());
    }

    // matchRequiredEntry removes the required name that an entry matches in any case, and sets
    // stop once none are left. In the first row, a.gif, MESSAGE.HTM and Preview.Jpg are seen, so
    // stop comes after 3 and "z" is never looked at. A name in a sub-folder matches nothing, and a
    // repeated name removes only one item.
    void matchRequiredEntry_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("stoppedAfter"); // entries seen until stop; -1: never
        QTest::newRow("both, other case")
            << QStringList{"a.gif", "MESSAGE.HTM", "Preview.Jpg", "z"} << QStringList{} << 3;
        QTest::newRow("sub-folder does not count")
            << QStringList{"images\\preview.jpg", "message.htm"} << QStringList{"preview.jpg"}
            << -1;
        QTest::newRow("twice the same")
            << QStringList{"message.htm", "message.htm"} << QStringList{"preview.jpg"} << -1;
        QTest::newRow("none") << QStringList{} << QStringList{"preview.jpg", "message.htm"} << -1;
    }

    void matchRequiredEntry()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, left);
        QFETCH(int, stoppedAfter);
        QStringList required{"preview.jpg", "message.htm"};
        int seen = 0;
        bool stop = false;
        for (const QString& entry : entries) {
            ++seen;
            mv::matchRequiredEntry(required, entry, stop);
            if (stop)
                break;
        }
        QCOMPARE(required, left);
        // Maps "never stopped" to -1, so rows that end with names left can state that in one int.
        QCOMPARE(stop ? seen : -1, stoppedAfter);
    }
};

// Runs the tests with a core application only; images are decoded without a GUI application
// object.
QTEST_GUILESS_MAIN(TestTemplateCatalogue)
#include "tst_TemplateCatalogue.moc"
