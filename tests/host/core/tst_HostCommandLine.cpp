/*
 * Checks how the host reads its command line and how it turns the photo arguments into a catalog
 * with a selection. `parse` is checked through a data table. Each row gives the arguments and the
 * mode, screenshot folder and inputs expected, or the error text expected. The remaining tests
 * pass files and folders from the shared sample set to `resolvePhotoArguments`. They check which
 * photos end up in the catalog, which of them are selected, which inputs are skipped and why, and
 * when the whole call reports an error. The helpers turn the library's result types and catalogs
 * into plain values and file names, so that `QCOMPARE` can compare them against literal lists.
 */
#include "host/core/HostCommandLine.h"
#include "host/core/PhotoCatalog.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mv::HostCommandLine;
using Mode = HostCommandLine::Mode;

namespace {

// The sample folder holds the eight photos listed in `filesOfferTheirFolderAndSelectThemselves`,
// so whenever a usable sample is given, the catalog has eight entries.
const QString Samples = testsupport::samplePhotos();
// Holds deliberately unusable inputs, such as a text file with a photo's extension and an empty
// file; none of them ends up in a catalog.
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

// Lists the catalog in its own order, reduced to file names, so that a comparison does not depend
// on where the samples are installed.
QStringList catalogNames(const mv::PhotoCatalog& catalog)
{
    QStringList names;
    for (qsizetype i = 0; i < catalog.size(); ++i)
        names.append(QFileInfo(catalog.item(i).path).fileName());
    return names;
}

// Follows the selection's index order rather than the catalog's, so the tests can check that
// selected photos keep the order in which they were given.
QStringList selectedNames(const mv::PhotoCatalog& catalog)
{
    QStringList names;
    for (qsizetype index : catalog.selection())
        names.append(QFileInfo(catalog.item(index).path).fileName());
    return names;
}

} // namespace

namespace {

// What the parsers give, with their error beside it ("" when there is none).
struct Line
{
    HostCommandLine::Mode mode = HostCommandLine::Mode::Run;
    QString screenshotFolder;
    QStringList inputs;
    QString error;
};

// On failure the mode, folder and inputs are left at their defaults, which is why `parse` stops
// after comparing the error.
Line parseLine(const QStringList& arguments)
{
    const mv::Result<HostCommandLine> parsed = HostCommandLine::parse(arguments);
    if (!parsed)
        return {HostCommandLine::Mode::Run, {}, {}, parsed.error()};
    // On success the error stays empty, so a row that expects no error matches with an empty
    // string.
    return {parsed.value().mode, parsed.value().screenshotFolder, parsed.value().inputs, {}};
}

struct Photos
{
    mv::PhotoCatalog catalog;
    bool folderGiven = false;
    QStringList skipped;
    QString error;
};

// The status error is copied even when a partial value is present; it is empty when some inputs
// were usable, as `unusableInputs` checks.
Photos resolve(const QStringList& inputs)
{
    const mv::Partial<mv::PhotoArguments> resolved = mv::resolvePhotoArguments(inputs);
    return {resolved.value.catalog, resolved.value.folderGiven, resolved.value.skipped,
            resolved.status.error()};
}

} // namespace

class TestHostCommandLine : public QObject
{
    Q_OBJECT
  private slots:
    // A "--" ends option parsing, so "-odd.jpg" is taken as a photo name rather than rejected as
    // an unknown option. The options may come before or after the photos.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing: samples")
            << QStringList{} << Mode::Run << "" << QStringList{} << "";
        QTest::newRow("files") << QStringList{"a.jpg", "b.png"} << Mode::Run << ""
                               << QStringList{"a.jpg", "b.png"} << "";
        QTest::newRow("screenshot without photos")
            << QStringList{"--screenshot", "shots"} << Mode::Screenshot << "shots" << QStringList{}
            << "";
        QTest::newRow("screenshot with photos")
            << QStringList{"--screenshot", "shots", "a.jpg"} << Mode::Screenshot << "shots"
            << QStringList{"a.jpg"} << "";
        QTest::newRow("photos before the option")
            << QStringList{"a.jpg", "--screenshot", "shots"} << Mode::Screenshot << "shots"
            << QStringList{"a.jpg"} << "";
        QTest::newRow("screenshot without folder")
            << QStringList{"--screenshot"} << Mode::Run << "" << QStringList{}
            << "--screenshot needs the folder to write pictures to";
        QTest::newRow("help") << QStringList{"--help"} << Mode::Help << "" << QStringList{} << "";
        QTest::newRow("version") << QStringList{"--version"} << Mode::Version << "" << QStringList{}
                                 << "";
        QTest::newRow("unknown option") << QStringList{"--send-now"} << Mode::Run << ""
                                        << QStringList{} << "unknown option --send-now";
        QTest::newRow("file starting with a dash after --")
            << QStringList{"--", "-odd.jpg"} << Mode::Run << "" << QStringList{"-odd.jpg"} << "";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Mode, mode);
        QFETCH(QString, folder);
        QFETCH(QStringList, inputs);
        QFETCH(QString, error);
        const Line line = parseLine(arguments);
        QCOMPARE(line.error, error);
        // After an error only the message is defined, because `parseLine` fills the other fields
        // with defaults.
        if (!error.isEmpty())
            return;
        QCOMPARE(line.mode, mode);
        QCOMPARE(line.screenshotFolder, folder);
        QCOMPARE(line.inputs, inputs);
    }

    // Two files bring in every photo of their folder, sorted by name. Only the two files given are
    // selected, in the order given rather than the catalog's alphabetical order.
    void filesOfferTheirFolderAndSelectThemselves()
    {
        const Photos photos = resolve({Samples + "/sunset-coast.jpg", Samples + "/balloons.gif"});
        QVERIFY2(photos.error.isEmpty(), qPrintable(photos.error));
        QVERIFY(!photos.folderGiven);
        const QStringList all = {"alpine-lake.jpg",         "balloons.gif",
                                 "forest-path.jpg",         "harbour-boats.png",
                                 "lighthouse-portrait.jpg", "old-town-night.jpg",
                                 "sunset-coast.jpg",        "tulip-fields.jpg"};
        QCOMPARE(catalogNames(photos.catalog), all);
        QCOMPARE(selectedNames(photos.catalog), (QStringList{"sunset-coast.jpg", "balloons.gif"}));
    }

    // Record `i` must have position `i` and id `kFirstItemId + i`. `findById` must return the
    // catalog's own item, not a copy, and must return null just below and just above that range of
    // ids.
    void recordsHaveStableIdsAndPositions()
    {
        const Photos photos = resolve({Samples + "/balloons.gif"});
        const mv::PhotoCatalog& catalog = photos.catalog;
        for (qsizetype i = 0; i < catalog.size(); ++i) {
            const HostItemRecord& record = catalog.item(i).record;
            QCOMPARE(record.position, int32_t(i));
            QCOMPARE(record.id, mv::PhotoCatalog::kFirstItemId + int32_t(i));
            QCOMPARE(catalog.findById(record.id), &catalog.item(i));
        }
        QVERIFY(!catalog.findById(mv::PhotoCatalog::kFirstItemId - 1));
        QVERIFY(!catalog.findById(mv::PhotoCatalog::kFirstItemId + int32_t(catalog.size())));
    }

    // A photo from another folder is offered too, after the first folder's photos; a photo
    // named twice is selected once.
    void photoFromAnotherFolderAndRepeats()
    {
        // The copy gets a name that sorts after every sample, so that it coming last shows the
        // second folder is appended rather than merged into the name order.
        QTemporaryDir other;
        QVERIFY(QFile::copy(Samples + "/balloons.gif", other.filePath("zz-extra.gif")));
        const Photos photos = resolve({Samples + "/alpine-lake.jpg", other.filePath("zz-extra.gif"),
                                       Samples + "/alpine-lake.jpg"});
        QVERIFY2(photos.error.isEmpty(), qPrintable(photos.error));
        // Eight samples plus the single photo from the other folder give nine; the repeated
        // alpine-lake.jpg adds neither an entry nor a second selection.
        QCOMPARE(photos.catalog.size(), 9);
        QCOMPARE(catalogNames(photos.catalog).last(), QString("zz-extra.gif"));
        QCOMPARE(selectedNames(photos.catalog), (QStringList{"alpine-lake.jpg", "zz-extra.gif"}));
    }

    void folderSelectsNothing()
    {
        // A folder argument offers its photos but selects none, unlike file arguments.
        const Photos photos = resolve({Samples});
        QVERIFY(photos.folderGiven);
        QCOMPARE(photos.catalog.size(), 8);
        QVERIFY(photos.catalog.selection().isEmpty());
    }

    void folderWithoutPhotos()
    {
        QTemporaryDir empty;
        // An empty folder is not an error, even though the catalog stays empty; only a set of
        // files with no usable one is.
        const Photos photos = resolve({empty.path()});
        QVERIFY(photos.error.isEmpty());
        QVERIFY(photos.folderGiven);
        QCOMPARE(photos.catalog.size(), 0);
    }

    // Files that cannot be used are left out, each named with the reason; only when none is
    // left is there an error.
    void unusableInputs_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QStringList>("selected");
        const QString missing = Samples + "/no-such-photo.jpg";
        const QString text = Fixtures + "/text-named-like-a-photo.jpg";
        const QString notAnImage = ": not an image file (JPEG, PNG, GIF, BMP, TIFF or WebP)";
        QTest::newRow("missing file")
            << QStringList{missing} << QStringList{missing + ": no such file"} << QStringList{};
        QTest::newRow("missing second file")
            << QStringList{Samples + "/balloons.gif", missing}
            << QStringList{missing + ": no such file"} << QStringList{"balloons.gif"};
        QTest::newRow("not an image")
            << QStringList{text} << QStringList{text + notAnImage} << QStringList{};
        QTest::newRow("empty file")
            << QStringList{Fixtures + "/empty-file.jpg"}
            << QStringList{Fixtures + "/empty-file.jpg" + notAnImage} << QStringList{};
        QTest::newRow("folder among files")
            << QStringList{Samples + "/balloons.gif", Fixtures}
            << QStringList{Fixtures + ": is a folder; give either one folder or photo files"}
            << QStringList{"balloons.gif"};
        // The unusable first file's folder is not offered. The catalog has eight entries because
        // it holds the samples folder of the next, usable file.
        QTest::newRow("first unusable, the folder of the next one offered")
            << QStringList{text, Samples + "/tulip-fields.jpg", missing}
            << QStringList{text + notAnImage, missing + ": no such file"}
            << QStringList{"tulip-fields.jpg"};
    }
    void unusableInputs()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, skipped);
        QFETCH(QStringList, selected);
        const Photos photos = resolve(inputs);
        QCOMPARE(photos.skipped, skipped);
        QCOMPARE(selectedNames(photos.catalog), selected);
        // The error and the empty catalog go together: they appear exactly when no input was
        // usable, so the expected selection decides which branch applies.
        if (selected.isEmpty()) {
            QCOMPARE(photos.error, QString("none of the files given is a photo that can be sent"));
            QCOMPARE(photos.catalog.size(), 0);
        } else {
            QCOMPARE(photos.error, QString());
            QCOMPARE(photos.catalog.size(), 8);
        }
    }
};

QTEST_GUILESS_MAIN(TestHostCommandLine)
#include "tst_HostCommandLine.moc"
