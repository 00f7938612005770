/*
 * Exercises the C functions the host exports to plug-ins, by calling them directly just as a
 * loaded plug-in would. Small adapters stand in for the plug-in's side: they wrap C++ containers
 * in the list, bitmap, progress and ready-callback structures that the exports fill. `PhotoFolder`
 * and `ConversionFolder` copy samples into a temporary directory and create a `HostSession` over
 * them. The exports find no photos while no session exists, so each test builds its folder before
 * calling. The tests cover, in turn: symbol lookup, item lists, image paths, thumbnails (waiting
 * and deferred), quick-filter conversion to JPEG, writing pasted bitmaps, scaled copies with
 * progress and cancelling, photo facts per code, and reporting of hooked errors.
 */
#include "host/core/HostExports.h"
#include "host/core/HostSession.h"
#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLoader.h"
#include "tests/support/PositionTags.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString Samples = testsupport::samplePhotos();
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

// The plug-in's side of the lists, as plain C callbacks over C++ containers.
struct ItemList
{
    // The context points back at this object, so an `ItemList` is used where it was made: a copy
    // would still point at the original's vector.
    MvItemList c{sizeof(MvItemList), this, &add, &count, &at};
    std::vector<const HostItemRecord*> items;

    // Stores the host's record pointers without copying them; the tests compare these pointers to
    // check that both lists return the same records.
    static void add(MvItemList* self, const HostItemRecord* item)
    {
        static_cast<ItemList*>(self->context)->items.push_back(item);
    }
    static int32_t count(const MvItemList* self)
    {
        return int32_t(static_cast<ItemList*>(self->context)->items.size());
    }
    static const HostItemRecord* at(const MvItemList* self, int32_t index)
    {
        // No bounds check is made: the host is expected to ask only for indices below what `count`
        // returned.
        return static_cast<ItemList*>(self->context)->items[size_t(index)];
    }
};

struct StringList
{
    // Like `ItemList`, the context is this object; the strings are copied, so the host's text need
    // not outlive the call.
    MvStringList c{sizeof(MvStringList), this, &add, &count, &at};
    std::vector<std::string> texts;

    static void add(MvStringList* self, const char* text)
    {
        static_cast<StringList*>(self->context)->texts.emplace_back(text);
    }
    static int32_t count(const MvStringList* self)
    {
        return int32_t(static_cast<StringList*>(self->context)->texts.size());
    }
    static const char* at(const MvStringList* self, int32_t index)
    {
        return static_cast<StringList*>(self->context)->texts[size_t(index)].c_str();
    }
};

struct Bitmap
{
    // The width, height, stride and pixels start at zero, and only `assign` fills `image`.
    MvBitmap c{sizeof(MvBitmap), this, 0, 0, 0, 0, nullptr, &assign};
    QImage image;
    int assigned = 0;

    static void assign(MvBitmap* self, int32_t width, int32_t height, int32_t stride,
                       int32_t format, const uint8_t* pixels)
    {
        auto* bitmap = static_cast<Bitmap*>(self->context);
        QCOMPARE(format, MV_BITMAP_ARGB32);
        // The `QImage` constructor used here wraps the host's buffer without owning it. `copy()`
        // makes the image independent, so it stays valid after the host frees or reuses its
        // pixels.
        bitmap->image = QImage(pixels, width, height, stride, QImage::Format_ARGB32).copy();
        // The count lets a test tell "never assigned" apart from "assigned an empty image".
        ++bitmap->assigned;
    }
};

// Records every progress call and asks to stop once cancelAt is reached.
struct Progress
{
    std::vector<int32_t> positions;
    // A value of -1, the default, never asks to stop; a value of 0 stops at the very first report.
    int32_t cancelAt = -1;

    static void handler(void* context, int32_t position, void* reserved, uint8_t* cancel)
    {
        auto* progress = static_cast<Progress*>(context);
        // The third argument must always be null; any other value fails the current test.
        QVERIFY(reserved == nullptr);
        progress->positions.push_back(position);
        *cancel = progress->cancelAt >= 0 && position >= progress->cancelAt ? 1 : 0;
    }
};

// Three photos and a damaged one, in a folder of their own.
class PhotoFolder
{
  public:
    PhotoFolder()
    {
        const QStringList sources = {Samples + "/alpine-lake.jpg", Samples + "/balloons.gif",
                                     Fixtures + "/jpeg-signature-then-rubbish.jpg",
                                     Samples + "/lighthouse-portrait.jpg"};
        // The letter prefixes fix the catalog order: lake, balloons, damaged, lighthouse at
        // indices 0 to 3. The tests below refer to the photos by these indices.
        const QStringList names = {"a-lake.jpg", "b-balloons.gif", "c-damaged.jpg",
                                   "d-lighthouse.jpg"};
        QStringList paths;
        for (int i = 0; i < sources.size(); ++i) {
            paths.append(m_dir.filePath(names[i]));
            QFile::copy(sources[i], paths.last());
        }
        // An empty output folder for copies and pastes, so a test can count exactly the files an
        // export wrote.
        QDir(m_dir.path()).mkdir("out");
        mv::PhotoCatalog catalog(paths);
        // The selection is set out of catalog order, so that `_GetSelItemsList` can be checked to
        // keep the selection's own order.
        catalog.setSelection({3, 0});
        session = std::make_unique<mv::HostSession>(std::move(catalog));
    }
    QString outFolder() const { return m_dir.filePath("out"); }
    // Points into the catalog owned by the session, so the pointer is valid only while `session`
    // lives.
    const HostItemRecord* record(int index) const { return &session->catalog().item(index).record; }

    std::unique_ptr<mv::HostSession> session;

  private:
    QTemporaryDir m_dir;
};

// Photos of every format the host converts, made from the samples (1200 x 800 and, for the GIF,
// 800 x 600); the TIFF is stored sideways with an orientation that turns it upright.
class ConversionFolder
{
  public:
    ConversionFolder()
    {
        const QImage boats(Samples + "/harbour-boats.png");
        QStringList paths;
        const auto write = [&](const QString& name, const QByteArray& format,
                               QImageIOHandler::Transformations turn) {
            QImageWriter writer(m_dir.filePath(name), format);
            writer.setTransformation(turn);
            // The stored pixels are turned 90 degrees back, and the writer is told to record a
            // quarter-turn. A reader that applies the orientation gets the upright 1200 x 800
            // photo, while one that ignores it gets 800 x 1200.
            const QImage stored = turn == QImageIOHandler::TransformationRotate90
                                      ? boats.transformed(QTransform().rotate(-90))
                                      : boats;
            QVERIFY2(writer.write(stored), qPrintable(name + ": " + writer.errorString()));
            paths.append(writer.fileName());
        };
        write("boats.png", "png", QImageIOHandler::TransformationNone);
        write("boats.tif", "tiff", QImageIOHandler::TransformationRotate90);
        write("boats.bmp", "bmp", QImageIOHandler::TransformationNone);
        write("boats.webp", "webp", QImageIOHandler::TransformationNone);
        QFile::copy(Samples + "/balloons.gif", m_dir.filePath("balloons.gif"));
        paths.append(m_dir.filePath("balloons.gif"));
        QFile::copy(Samples + "/lighthouse-portrait.jpg", m_dir.filePath("lighthouse.jpg"));
        paths.append(m_dir.filePath("lighthouse.jpg"));
        QFile::copy(Fixtures + "/jpeg-signature-then-rubbish.jpg", m_dir.filePath("damaged.jpg"));
        paths.append(m_dir.filePath("damaged.jpg"));
        // Only the files listed in `paths` are catalogued, so any other name has no item in this
        // session.
        session = std::make_unique<mv::HostSession>(mv::PhotoCatalog(paths));
    }
    int32_t id(const QString& name) const
    {
        const qsizetype index = session->catalog().indexOfPath(m_dir.filePath(name));
        // A name outside the catalog gives -1; `quickFilterRefusals` relies on this to pass an
        // unknown item.
        return index < 0 ? -1 : session->catalog().item(index).record.id;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    std::unique_ptr<mv::HostSession> session;

  private:
    QTemporaryDir m_dir;
};

// The blocks exactly as the plug-in fills them: no filter; JPEG, 3, the quality.
struct QuickFilterBlocks
{
    uint8_t a[16] = {};
    uint8_t b[16] = {};

    explicit QuickFilterBlocks(int32_t quality = 100)
    {
        // `quickFilterRefusals` changes `a[0]` to ask for a filter, and changes `b[0]` to 2 to ask
        // for another format. The four bytes at 4 and the four at 8 are copied in host byte order.
        b[0] = 1;
        const int32_t three = 3;
        std::memcpy(b + 4, &three, 4);
        std::memcpy(b + 8, &quality, 4);
    }
};

// A bitmap of the plug-in's: the left half red, the right half blue, so that a swapped channel
// order shows.
struct PastedBitmap
{
    std::vector<uint8_t> pixels;
    MvBitmap c{};

    PastedBitmap(int width, int height, int32_t format, int padding = 0)
    {
        // RGB24 pixels take three bytes and ARGB32 four. `padding` adds unused bytes to each row,
        // so a stride wider than the pixels is tested; for example, 400 RGB24 pixels with padding
        // 2 give a stride of 1202.
        const int bytes = format == MV_BITMAP_RGB24 ? 3 : 4;
        const int stride = width * bytes + padding;
        pixels.assign(size_t(stride) * size_t(height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = pixels.data() + size_t(y) * size_t(stride) + size_t(x) * size_t(bytes);
                const bool left = x < width / 2;
                if (format == MV_BITMAP_RGB24) {
                    p[0] = left ? 255 : 0;
                    // The green byte stays zero from `assign`, giving pure red on the left and
                    // pure blue on the right; a host that swaps the first and third byte would
                    // turn both colours round.
                    p[2] = left ? 0 : 255;
                } else {
                    // Copying a native 32-bit value gives the in-memory layout that
                    // `QImage::Format_ARGB32` uses.
                    const uint32_t argb = left ? 0xFFFF0000u : 0xFF0000FFu;
                    std::memcpy(p, &argb, 4);
                }
            }
        // The bitmap belongs to the plug-in here, so the context and the assign callback stay
        // null. `pixels` must not be resized after this point, or `c.pixels` would be left
        // pointing at freed memory.
        c = MvBitmap{sizeof(MvBitmap), nullptr, width,         height,
                     stride,           format,  pixels.data(), nullptr};
    }
};

// Collects the thumbnail-ready calls.
struct ReadyCalls
{
    std::vector<int32_t> ids;
    static void handler(void* context, int32_t id, int32_t cellSize)
    {
        // Every deferred request in these tests is for 64-pixel cells, so a call for any other
        // size, such as the 200 requested after clearing the handler, fails here.
        QCOMPARE(cellSize, 64);
        static_cast<ReadyCalls*>(context)->ids.push_back(id);
    }
};

// The folder is passed in the file system's encoding, the form the host decodes.
uint8_t copy(const ItemList& items, const QString& folder, QSize box, int quality,
             Progress& progress, StringList& out)
{
    return _CopyListToTemp(&items.c, QFile::encodeName(folder).constData(), box.width(),
                           box.height(), quality, &Progress::handler, &progress, &out.c);
}

} // namespace

class TestHostExports : public QObject
{
    Q_OBJECT
    QTemporaryDir m_cache;

  private slots:
    // Thumbnails made by the host go to the freedesktop cache: a fresh one for every run.
    void initTestCase() { qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path())); }

    void foundByNameInTheProgram()
    {
        // A null name gives a handle to the program itself, which is how a plug-in that receives
        // the host module looks up these names. A failing lookup here means the symbol was not
        // exported dynamically.
        void* self = dlopen(nullptr, RTLD_NOW);
        QVERIFY(self);
        for (const char* name :
             {"_RegisterPlugIn", "_GetIDList", "_GetSelItemsList", "_GetThumbnailByID",
              "_GetImagePathByID", "_CopyListToTemp", "_GetCustomInfo", "_HookException",
              "_ApplyQuickFilter", "_ResizeCompressBitmap", "_SetThumbnailReadyHandler"})
            QVERIFY2(dlsym(self, name), name);
        dlclose(self);
    }

    void listsGiveTheSameRecordsEveryTime()
    {
        PhotoFolder photos;
        ItemList first;
        ItemList second;
        QCOMPARE(_GetIDList(&first.c), uint8_t(1));
        QCOMPARE(_GetIDList(&second.c), uint8_t(1));
        QCOMPARE(first.items.size(), size_t(4));
        QCOMPARE(first.items, second.items);
        for (size_t i = 0; i < first.items.size(); ++i) {
            QCOMPARE(first.items[i]->position, int32_t(i));
            // Ids and positions must differ, so that a plug-in confusing the two would pick the
            // wrong photo.
            QVERIFY(first.items[i]->id != first.items[i]->position);
        }
        ItemList selected;
        QCOMPARE(_GetSelItemsList(&selected.c), uint8_t(1));
        // The selection was set as {3, 0}, so the selected list must give the same record pointers
        // as the full list, in that order.
        QCOMPARE(selected.items,
                 (std::vector<const HostItemRecord*>{first.items[3], first.items[0]}));
    }

    void withoutSessionOrListNothingIsClaimed()
    {
        ItemList list;
        // Here no `HostSession` exists yet, so both lists report failure even though the list is
        // valid.
        QCOMPARE(_GetIDList(&list.c), uint8_t(0));
        QCOMPARE(_GetSelItemsList(&list.c), uint8_t(0));
        PhotoFolder photos;
        QCOMPARE(_GetIDList(nullptr), uint8_t(0));
        // A declared size of 4 bytes is smaller than the structure, so the host must not touch the
        // callbacks and must return 0.
        MvItemList tooSmall{4, nullptr, nullptr, nullptr, nullptr};
        QCOMPARE(_GetIDList(&tooSmall), uint8_t(0));
    }

    void imagePath()
    {
        PhotoFolder photos;
        char buffer[MV_PATH_BUFFER_SIZE];
        // Filling the buffer with 'x' first means a host that left it untouched would fail the
        // check, rather than pass on leftover zeros.
        std::memset(buffer, 'x', sizeof buffer);
        _GetImagePathByID(photos.record(1)->id, buffer, MV_PATH_BUFFER_SIZE);
        QCOMPARE(QFile::decodeName(buffer), photos.session->catalog().item(1).path);

        // Too small a buffer gets no path rather than a cut one naming another file.
        std::memset(buffer, 'x', sizeof buffer);
        // Eight bytes cannot hold the temporary path, so the host writes an empty string rather
        // than a cut-off one.
        _GetImagePathByID(photos.record(1)->id, buffer, 8);
        QCOMPARE(buffer[0], '\0');
        std::memset(buffer, 'x', sizeof buffer);
        _GetImagePathByID(-5, buffer, MV_PATH_BUFFER_SIZE);
        QCOMPARE(buffer[0], '\0');
    }

    void thumbnails()
    {
        PhotoFolder photos;
        Bitmap landscape;
        _GetThumbnailByID(photos.record(0)->id, 64, &landscape.c);
        QCOMPARE(landscape.assigned, 1);
        // The lake's 3:2 shape fitted into a 64-pixel square gives 64 x 43 (800 x 64 / 1200 =
        // 42.7, rounded). The lighthouse, upright at 1200 x 1800, gives 43 x 64.
        QCOMPARE(landscape.image.size(), QSize(64, 43));
        Bitmap portrait;
        _GetThumbnailByID(photos.record(3)->id, 64, &portrait.c);
        QCOMPARE(portrait.image.size(), QSize(43, 64));

        // A damaged photo or an unknown identifier leaves the bitmap empty.
        Bitmap damaged;
        _GetThumbnailByID(photos.record(2)->id, 64, &damaged.c);
        // The same bitmap is reused for both calls, so a count of zero shows that neither call
        // assigned anything.
        _GetThumbnailByID(99999, 64, &damaged.c);
        QCOMPARE(damaged.assigned, 0);
    }

    // With a ready handler nothing waits for a photo to be decoded: the host answers later.
    void thumbnailsWithoutWaiting()
    {
        PhotoFolder photos;
        ReadyCalls calls;
        // Registering the handler switches `_GetThumbnailByID` to answering at once with what it
        // has and reporting the rest later. It stays registered until it is cleared at the end of
        // the test.
        _SetThumbnailReadyHandler(&ReadyCalls::handler, &calls);
        const int32_t gif = photos.record(1)->id;
        const int32_t damaged = photos.record(2)->id;
        const auto callsFor = [&](int32_t id) {
            return std::count(calls.ids.begin(), calls.ids.end(), id);
        };

        // An unreadable photo (asked first, before the host prepares it as a following item):
        // the handler hears of it once, and asking again gives none at once.
        Bitmap none;
        _GetThumbnailByID(damaged, 64, &none.c);
        // `QTRY_COMPARE` runs the event loop until the comparison holds or a time limit passes,
        // which gives the background decoding time to report.
        QTRY_COMPARE(callsFor(damaged), 1);
        _GetThumbnailByID(damaged, 64, &none.c);
        QCOMPARE(none.assigned, 0);

        Bitmap first;
        _GetThumbnailByID(gif, 64, &first.c);
        // The GIF has no stored thumbnail and has not been decoded yet, so the first request
        // returns nothing and only schedules the work.
        QCOMPARE(first.assigned, 0);
        // An EXIF thumbnail is at hand at once, also with a handler.
        Bitmap atOnce;
        _GetThumbnailByID(photos.record(3)->id, 64, &atOnce.c);
        QCOMPARE(atOnce.image.size(), QSize(43, 64));

        QTRY_COMPARE(callsFor(gif), 1);
        Bitmap second;
        _GetThumbnailByID(gif, 64, &second.c);
        // Once announced, the GIF's thumbnail is at hand: 800 x 600 fitted into 64 gives 64 x 48.
        QCOMPARE(second.image.size(), QSize(64, 48));
        // Waiting further shows that no extra announcement follows, whether for the repeated
        // damaged request or for the lighthouse, whose thumbnail was returned at once.
        QTest::qWait(200);
        QCOMPARE(callsFor(damaged), 1);
        QCOMPARE(callsFor(gif), 1);
        // Only what was asked for and said pending is announced.
        QCOMPARE(calls.ids.size(), size_t(2));

        // Cleared: no call follows, even for a thumbnail still being made.
        calls.ids.clear();
        Bitmap later;
        _GetThumbnailByID(photos.record(0)->id, 200, &later.c);
        // Clearing right after asking for a new 200-pixel thumbnail checks that work already under
        // way reports nothing afterwards.
        _SetThumbnailReadyHandler(nullptr, nullptr);
        QTest::qWait(500);
        QVERIFY(calls.ids.empty());
    }

    // Every format the host offers comes out as a JPEG of the photo's size, upright.
    void quickFilterConvertsToJpeg_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("png") << "boats.png" << QSize(1200, 800);
        QTest::newRow("tiff turned by its orientation") << "boats.tif" << QSize(1200, 800);
        QTest::newRow("bmp") << "boats.bmp" << QSize(1200, 800);
        QTest::newRow("webp") << "boats.webp" << QSize(1200, 800);
        QTest::newRow("gif") << "balloons.gif" << QSize(800, 600);
        QTest::newRow("jpeg turned by exif") << "lighthouse.jpg" << QSize(1200, 1800);
    }
    void quickFilterConvertsToJpeg()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        ConversionFolder photos;
        // The output takes the input's base name with a .jpg extension, in the same folder, so the
        // original file is never the destination.
        const QString destination = photos.path(QFileInfo(name).completeBaseName() + ".jpg");
        QuickFilterBlocks blocks;
        _ApplyQuickFilter(photos.id(name), blocks.a, blocks.b,
                          QFile::encodeName(destination).constData());
        QCOMPARE(mv::detectImageFileFormat(destination), mv::ImageFormat::Jpeg);
        const mv::Result<QImage> converted = mv::loadImage(destination);
        QVERIFY2(converted.ok(), qPrintable(converted.error()));
        QCOMPARE(converted.value().size(), size);
        if (name == "boats.tif") {
            // The sky is at the top once the photo is upright.
            const QImage original(Samples + "/harbour-boats.png");
            // Row 20 lies near the top of the upright photo. Blue values within 24 of the original
            // show that the quarter-turn was applied in the right direction, not just that the
            // size fits.
            QVERIFY(std::abs(converted.value().pixelColor(600, 20).blue() -
                             original.pixelColor(600, 20).blue()) < 24);
        }
    }

    void quickFilterQualityFromBlockB()
    {
        ConversionFolder photos;
        qint64 sizes[2] = {};
        for (int i = 0; i < 2; ++i) {
            // Quality 30 for the first file and 100 for the second; the quality is read from bytes
            // 8 to 11 of block b.
            QuickFilterBlocks blocks(i == 0 ? 30 : 100);
            const QString destination = photos.path(QString("q%1.jpg").arg(i));
            _ApplyQuickFilter(photos.id("boats.png"), blocks.a, blocks.b,
                              QFile::encodeName(destination).constData());
            sizes[i] = QFileInfo(destination).size();
        }
        // Requiring more than twice the size, rather than merely a larger file, keeps the check
        // clear of small differences between encoders.
        QVERIFY2(sizes[0] > 0 && sizes[1] > 2 * sizes[0],
                 qPrintable(QString("%1 %2").arg(sizes[0]).arg(sizes[1])));
    }

    // What the reference host cannot do leaves the destination as it was.
    void quickFilterRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("blocks");
        QTest::newRow("a filter") << "boats.png" << 1 << 1 << true;
        QTest::newRow("another format") << "boats.png" << 0 << 2 << true;
        QTest::newRow("no blocks") << "boats.png" << 0 << 1 << false;
        QTest::newRow("damaged photo") << "damaged.jpg" << 0 << 1 << true;
        QTest::newRow("unknown item") << "missing.png" << 0 << 1 << true;
    }
    void quickFilterRefusals()
    {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(int, format);
        QFETCH(bool, blocks);
        ConversionFolder photos;
        const QString destination = photos.path("out.jpg");
        QFile earlier(destination);
        // The destination is written beforehand, so a refusal that truncated or replaced it would
        // show as changed content.
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        QuickFilterBlocks block;
        block.a[0] = uint8_t(filter);
        block.b[0] = uint8_t(format);
        // Passing null for both blocks covers the "no blocks" row.
        _ApplyQuickFilter(photos.id(name), blocks ? block.a : nullptr, blocks ? block.b : nullptr,
                          QFile::encodeName(destination).constData());
        QCOMPARE(testsupport::readFile(destination), QByteArray("earlier"));
    }

    // A pasted picture comes out as a JPEG of the size asked for, named after the base name.
    void bitmapWrittenAsJpeg_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("padding");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("size");
        QTest::newRow("rgb24 fitted") << MV_BITMAP_RGB24 << 0 << QSize(200, 200) << QSize(200, 150);
        QTest::newRow("rgb24, padded rows")
            << MV_BITMAP_RGB24 << 2 << QSize(320, 240) << QSize(320, 240);
        QTest::newRow("argb32 fitted")
            << MV_BITMAP_ARGB32 << 0 << QSize(100, 300) << QSize(100, 75);
        QTest::newRow("as is: no box") << MV_BITMAP_RGB24 << 0 << QSize(0, 0) << QSize(400, 300);
        QTest::newRow("never enlarged")
            << MV_BITMAP_ARGB32 << 0 << QSize(1000, 1000) << QSize(400, 300);
    }
    void bitmapWrittenAsJpeg()
    {
        QFETCH(int, format);
        QFETCH(int, padding);
        QFETCH(QSize, box);
        QFETCH(QSize, size);
        PhotoFolder photos;
        // The source is always 400 x 300. In the rows, a 200 x 200 box gives 200 x 150 and a 100 x
        // 300 box gives 100 x 75, since the tighter side sets the scale. A 0 x 0 box or a larger
        // one keeps 400 x 300.
        PastedBitmap bitmap(400, 300, format, padding);
        char result[MV_PATH_BUFFER_SIZE] = {};
        _ResizeCompressBitmap(&bitmap.c, box.width(), box.height(), 80, 1,
                              QFile::encodeName(photos.outFolder()).constData(), "Clipboard",
                              result);
        const QString path = QFile::decodeName(result);
        // The base name with ".jpg" added, in the given folder, because the folder holds no
        // earlier "Clipboard.jpg".
        QCOMPARE(path, photos.outFolder() + "/Clipboard.jpg");
        QCOMPARE(mv::detectImageFileFormat(path), mv::ImageFormat::Jpeg);
        const QImage written = mv::loadImage(path).value();
        QCOMPARE(written.size(), size);
        // Sampling at a quarter and three quarters of the width stays clear of the colour seam in
        // the middle, where JPEG blurs the two halves together.
        const QColor left = written.pixelColor(size.width() / 4, size.height() / 2);
        const QColor right = written.pixelColor(size.width() * 3 / 4, size.height() / 2);
        QVERIFY2(left.red() > 200 && left.blue() < 50, qPrintable(left.name()));
        QVERIFY2(right.blue() > 200 && right.red() < 50, qPrintable(right.name()));
    }

    // A second paste must not replace the first, which is in the message already.
    void pastesNeverOverwrite()
    {
        PhotoFolder photos;
        QFile other(photos.outFolder() + "/Clipboard.jpg");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("someone else's");
        other.close();
        PastedBitmap bitmap(40, 30, MV_BITMAP_RGB24);
        QStringList names;
        for (int i = 0; i < 2; ++i) {
            char result[MV_PATH_BUFFER_SIZE] = {};
            _ResizeCompressBitmap(&bitmap.c, 40, 30, 100, 1,
                                  QFile::encodeName(photos.outFolder()).constData(), "Clipboard",
                                  result);
            names.append(QFileInfo(QFile::decodeName(result)).fileName());
        }
        // Numbering starts at 2 when the plain name is taken, and each later paste takes the next
        // free number.
        QCOMPARE(names, (QStringList{"Clipboard-2.jpg", "Clipboard-3.jpg"}));
        QCOMPARE(testsupport::readFile(other.fileName()), QByteArray("someone else's"));
    }

    void bitmapRefusals_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("flags other than 1") << "flags";
        QTest::newRow("base name with a folder") << "name";
        QTest::newRow("rows shorter than the width") << "stride";
        QTest::newRow("no pixels") << "pixels";
        QTest::newRow("unknown pixel format") << "format";
        QTest::newRow("missing folder") << "folder";
    }
    void bitmapRefusals()
    {
        QFETCH(QString, damage);
        PhotoFolder photos;
        PastedBitmap bitmap(40, 30, MV_BITMAP_RGB24);
        // A stride of 40 bytes is shorter than the 120 bytes that 40 RGB24 pixels need.
        if (damage == "stride")
            bitmap.c.stride = 40;
        if (damage == "pixels")
            bitmap.c.pixels = nullptr;
        if (damage == "format")
            bitmap.c.format = 7;
        const QString folder =
            damage == "folder" ? photos.outFolder() + "/missing" : photos.outFolder();
        char result[MV_PATH_BUFFER_SIZE];
        // Filled with 'x' so that only an explicit empty result passes the check.
        std::memset(result, 'x', sizeof result);
        _ResizeCompressBitmap(&bitmap.c, 40, 30, 80, damage == "flags" ? 2 : 1,
                              QFile::encodeName(folder).constData(),
                              damage == "name" ? "../Clipboard" : "Clipboard", result);
        QCOMPARE(result[0], '\0');
        // Every refusal must write nothing at all: not in the output folder, and not in the parent
        // folder for the "../Clipboard" name.
        QCOMPARE(QDir(photos.outFolder()).entryList(QDir::Files).size(), 0);
        // A base name containing a folder must not lead outside the output folder.
        QVERIFY(!QFileInfo::exists(photos.outFolder() + "/../Clipboard.jpg"));
    }

    // The scaling service leaves out where a photo was taken unless the plug-in asks to keep
    // it (an older plug-in calls _CopyListToTemp: no flags); a photo converted to be sent as it
    // is keeps everything.
    void copiesLeaveOutThePositionUnlessKept_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("keepLocation");
        QTest::newRow("_CopyListToTemp") << "copy" << false;
        QTest::newRow("_CopyListToTemp2 without flags") << "copy2" << false;
        QTest::newRow("_CopyListToTemp2 keeping the location") << "copy2 keep" << true;
        QTest::newRow("_ApplyQuickFilter, as is") << "quick filter" << true;
    }
    void copiesLeaveOutThePositionUnlessKept()
    {
        QFETCH(QString, call);
        QFETCH(bool, keepLocation);
        QTemporaryDir dir;
        const QString photo = dir.filePath("harbour.jpg");
        QVERIFY(QFile::copy(testsupport::kPhotoWithPosition, photo));
        QVERIFY(QDir(dir.path()).mkdir("out"));
        // A single-photo session is enough here, because the record is pushed into the list by
        // hand.
        mv::HostSession session{mv::PhotoCatalog({photo})};
        ItemList items;
        items.items.push_back(&session.catalog().item(0).record);
        Progress progress;
        StringList out;
        const QByteArray folder = QFile::encodeName(dir.filePath("out"));
        if (call == "copy") {
            QCOMPARE(_CopyListToTemp(&items.c, folder, 240, 240, 80, &Progress::handler, &progress,
                                     &out.c),
                     uint8_t(1));
        } else if (call.startsWith("copy2")) {
            const uint32_t flags = call.endsWith("keep") ? MV_COPY_KEEP_LOCATION : 0;
            QCOMPARE(_CopyListToTemp2(&items.c, folder, 240, 240, 80, &Progress::handler, &progress,
                                      &out.c, flags),
                     uint8_t(1));
        } else {
            // `_ApplyQuickFilter` returns no path list, so the chosen destination is stored by
            // hand and the common check below can read it from `out`.
            out.texts.push_back((folder + "/harbour-as-is.jpg").toStdString());
            QuickFilterBlocks blocks;
            _ApplyQuickFilter(items.items[0]->id, blocks.a, blocks.b, out.texts[0].c_str());
        }
        QCOMPARE(out.texts.size(), size_t(1));
        // `checkCopy` gives an empty text when the copy matches the expected keeping or dropping
        // of the location, and otherwise a description of the problem.
        const QString problem =
            testsupport::checkCopy(QFile::decodeName(out.texts[0].c_str()), keepLocation);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void copyScalesEachItemInOrder()
    {
        PhotoFolder photos;
        ItemList items;
        // The items are out of catalog order: lighthouse, lake, balloons. The output paths must
        // follow this order.
        for (int i : {3, 0, 1})
            items.items.push_back(photos.record(i));
        Progress progress;
        StringList out;
        QCOMPARE(copy(items, photos.outFolder(), QSize(320, 240), 70, progress, out), uint8_t(1));
        // Each item counts 0 to 100 as it goes; the bar never goes back and ends full.
        QVERIFY(std::is_sorted(progress.positions.begin(), progress.positions.end()));
        // Three items at 0 to 100 each end at 300.
        QCOMPARE(progress.positions.back(), 300);
        QCOMPARE(out.texts.size(), size_t(3));
        // In a 320 x 240 box: lighthouse 1200 x 1800 gives 160 x 240, because the height limits
        // it; lake 3:2 gives 320 x 213; balloons 800 x 600 gives exactly 320 x 240.
        const QList<QSize> sizes = {QSize(160, 240), QSize(320, 213), QSize(320, 240)};
        for (int i = 0; i < 3; ++i) {
            const QString path = QFile::decodeName(out.texts[size_t(i)].c_str());
            QCOMPARE(QFileInfo(path).absolutePath(), photos.outFolder());
            QCOMPARE(mv::detectImageFileFormat(path), mv::ImageFormat::Jpeg);
            QCOMPARE(mv::loadImage(path).value().size(), sizes[i]);
        }
        // The copy keeps the photo's base name but always gets a .jpg extension, here for a GIF
        // source.
        QCOMPARE(QFileInfo(QString::fromStdString(out.texts[2])).fileName(),
                 QString("b-balloons.jpg"));
    }

    // A second copy of the same photo must not overwrite the first, which may be in the
    // message already.
    void copiesNeverOverwrite()
    {
        PhotoFolder photos;
        ItemList items;
        items.items = {photos.record(0), photos.record(0)};
        Progress progress;
        StringList first;
        StringList second;
        QCOMPARE(copy(items, photos.outFolder(), QSize(64, 64), 50, progress, first), uint8_t(1));
        QCOMPARE(copy(items, photos.outFolder(), QSize(64, 64), 50, progress, second), uint8_t(1));
        QStringList names;
        for (const auto* list : {&first, &second})
            for (const std::string& text : list->texts)
                names.append(QFileInfo(QString::fromStdString(text)).fileName());
        // Numbering continues across calls: the second call sees the two files from the first and
        // goes on from 3.
        QCOMPARE(names,
                 (QStringList{"a-lake.jpg", "a-lake-2.jpg", "a-lake-3.jpg", "a-lake-4.jpg"}));
    }

    // Cancel at the first report: the host stops, reports the leading items it handled (none
    // here, or those finished already), and leaves no other file behind.
    void cancelStops()
    {
        PhotoFolder photos;
        ItemList items;
        for (int round = 0; round < 4; ++round)
            for (int i : {0, 1, 3})
                items.items.push_back(photos.record(i));
        Progress progress;
        // Stop is asked at the first report, whatever its position.
        progress.cancelAt = 0;
        StringList out;
        QCOMPARE(copy(items, photos.outFolder(), QSize(1024, 768), 50, progress, out), uint8_t(0));
        // Twelve items are queued, 4 rounds of 3; fewer than six reported paths shows the host
        // stopped early.
        QVERIFY(out.texts.size() < items.items.size() / 2);
        // The output folder must hold exactly the reported files: no half-written or unreported
        // ones.
        QCOMPARE(QDir(photos.outFolder()).entryList(QDir::Files).size(), int(out.texts.size()));
        for (const std::string& path : out.texts)
            QVERIFY(QFileInfo::exists(QString::fromStdString(path)));
    }

    // The damaged photo fails, the others are still copied, and the paths stay aligned with
    // the items so that the plug-in pairs each with the right photo.
    void failedItemFailsTheCopyButNotTheOthers()
    {
        PhotoFolder photos;
        ItemList items;
        items.items = {photos.record(0), photos.record(2), photos.record(1)};
        Progress progress;
        StringList out;
        // The call reports failure because the damaged photo failed, yet progress still reaches
        // 300: all three items were handled.
        QCOMPARE(copy(items, photos.outFolder(), QSize(100, 100), 50, progress, out), uint8_t(0));
        QCOMPARE(progress.positions.back(), 300);
        QCOMPARE(out.texts.size(), size_t(3));
        QVERIFY(QFileInfo::exists(QString::fromStdString(out.texts[0])));
        // The failed item still has a path in its slot, but no file exists at it, so later paths
        // keep their positions.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(out.texts[1])));
        QVERIFY(QFileInfo::exists(QString::fromStdString(out.texts[2])));
    }

    // A folder that does not exist is not created; the copy reports failure.
    void copyIntoMissingFolderFails()
    {
        PhotoFolder photos;
        ItemList items;
        items.items = {photos.record(0)};
        Progress progress;
        StringList out;
        QCOMPARE(copy(items, photos.outFolder() + "/missing", QSize(100, 100), 50, progress, out),
                 uint8_t(0));
    }

    // One line per code, in their order, as the plug-in asks while expanding a design.
    void photoFactsPerCode()
    {
        PhotoFolder photos;
        const uint16_t codes[] = {2001, 3002, 4015, 0, 2006};
        StringList lake;
        _GetCustomInfo(photos.record(0)->id, codes, 5, &lake.c);
        QCOMPARE(lake.texts, (std::vector<std::string>{"a-lake.jpg", "Northlight Optics",
                                                       "Graub\u00fcnden", "", "1800"}));
        StringList unknown;
        _GetCustomInfo(-5, codes, 5, &unknown.c);
        // An unknown id still gives one empty text per code, so the plug-in's lines stay aligned
        // with its codes.
        QCOMPARE(unknown.texts, std::vector<std::string>(5));
        StringList none;
        _GetCustomInfo(photos.record(0)->id, codes, 0, &none.c);
        // A count of zero, or a null code array, adds nothing at all.
        _GetCustomInfo(photos.record(0)->id, nullptr, 3, &none.c);
        QCOMPARE(none.texts.size(), size_t(0));
    }

    void hookedErrorIsReportedWithItsStack()
    {
        PhotoFolder photos;
        QString summary;
        QString details;
        photos.session->setErrorReporter([&](const QString& s, const QString& d) {
            summary = s;
            details = d;
        });
        const MvErrorInfo error{sizeof(MvErrorInfo), "ESMTPError", "Connection refused"};
        StringList stack;
        // The stack list is filled through the same add callback the host would use.
        for (const char* frame : {"ComposerWindow::bSendClick", "QAbstractButton::click"})
            StringList::add(&stack.c, frame);
        _HookException(nullptr, "bSend", &error, &stack.c);
        QCOMPARE(summary, QString("The plug-in failed in bSend: ESMTPError: Connection refused"));
        // Frames are numbered from #0 in the order given, each on its own indented line after a
        // heading line.
        QCOMPARE(details, QString("Stack trace:\n  #0 ComposerWindow::bSendClick\n"
                                  "  #1 QAbstractButton::click"));
    }

    void hookedErrorWithMissingParts()
    {
        PhotoFolder photos;
        QString summary;
        photos.session->setErrorReporter([&](const QString& s, const QString&) { summary = s; });
        // With every part null, the summary leaves out the "in <place>" part and falls back to
        // "unknown error".
        _HookException(nullptr, nullptr, nullptr, nullptr);
        QCOMPARE(summary, QString("The plug-in failed: unknown error"));
    }
};

QTEST_GUILESS_MAIN(TestHostExports)
#include "tst_HostExports.moc"
