#include "host/core/HostExports.h"
#include "host/core/HostSession.h"
#include "host/imageservices/ImageFormat.h"
#include "host/imageservices/ImageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString Samples = QStringLiteral(TEST_DATA_DIR "/../../samples/photos");
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");

// The plug-in's side of the lists, as plain C callbacks over C++ containers.
struct ItemList
{
    MvItemList c{sizeof(MvItemList), this, &add, &count, &at};
    std::vector<const HostItemRecord*> items;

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
        return static_cast<ItemList*>(self->context)->items[size_t(index)];
    }
};

struct StringList
{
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
    MvBitmap c{sizeof(MvBitmap), this, 0, 0, 0, 0, nullptr, &assign};
    QImage image;
    int assigned = 0;

    static void assign(MvBitmap* self, int32_t width, int32_t height, int32_t stride,
                       int32_t format, const uint8_t* pixels)
    {
        auto* bitmap = static_cast<Bitmap*>(self->context);
        QCOMPARE(format, MV_BITMAP_ARGB32);
        bitmap->image = QImage(pixels, width, height, stride, QImage::Format_ARGB32).copy();
        ++bitmap->assigned;
    }
};

// Records every progress call and asks to stop once cancelAt is reached.
struct Progress
{
    std::vector<int32_t> positions;
    int32_t cancelAt = -1;

    static void handler(void* context, int32_t position, void* reserved, uint8_t* cancel)
    {
        auto* progress = static_cast<Progress*>(context);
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
        const QStringList names = {"a-lake.jpg", "b-balloons.gif", "c-damaged.jpg",
                                   "d-lighthouse.jpg"};
        QStringList paths;
        for (int i = 0; i < sources.size(); ++i) {
            paths.append(m_dir.filePath(names[i]));
            QFile::copy(sources[i], paths.last());
        }
        QDir(m_dir.path()).mkdir("out");
        mv::PhotoCatalog catalog(paths);
        catalog.setSelection({3, 0});
        session = std::make_unique<mv::HostSession>(std::move(catalog));
    }
    QString outFolder() const { return m_dir.filePath("out"); }
    const HostItemRecord* record(int index) const { return &session->catalog().item(index).record; }

    std::unique_ptr<mv::HostSession> session;

  private:
    QTemporaryDir m_dir;
};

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
  private slots:
    void foundByNameInTheProgram()
    {
        void* self = dlopen(nullptr, RTLD_NOW);
        QVERIFY(self);
        for (const char* name :
             {"_RegisterPlugIn", "_GetIDList", "_GetSelItemsList", "_GetThumbnailByID",
              "_GetImagePathByID", "_CopyListToTemp", "_GetCustomInfo", "_HookException"})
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
            QVERIFY(first.items[i]->id != first.items[i]->position);
        }
        ItemList selected;
        QCOMPARE(_GetSelItemsList(&selected.c), uint8_t(1));
        QCOMPARE(selected.items,
                 (std::vector<const HostItemRecord*>{first.items[3], first.items[0]}));
    }

    void withoutSessionOrListNothingIsClaimed()
    {
        ItemList list;
        QCOMPARE(_GetIDList(&list.c), uint8_t(0));
        QCOMPARE(_GetSelItemsList(&list.c), uint8_t(0));
        PhotoFolder photos;
        QCOMPARE(_GetIDList(nullptr), uint8_t(0));
        MvItemList tooSmall{4, nullptr, nullptr, nullptr, nullptr};
        QCOMPARE(_GetIDList(&tooSmall), uint8_t(0));
    }

    void imagePath()
    {
        PhotoFolder photos;
        char buffer[MV_PATH_BUFFER_SIZE];
        std::memset(buffer, 'x', sizeof buffer);
        _GetImagePathByID(photos.record(1)->id, buffer, MV_PATH_BUFFER_SIZE);
        QCOMPARE(QFile::decodeName(buffer), photos.session->catalog().item(1).path);

        // Too small a buffer gets no path rather than a cut one naming another file.
        std::memset(buffer, 'x', sizeof buffer);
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
        QCOMPARE(landscape.image.size(), QSize(64, 43));
        Bitmap portrait;
        _GetThumbnailByID(photos.record(3)->id, 64, &portrait.c);
        QCOMPARE(portrait.image.size(), QSize(43, 64));

        // A damaged photo or an unknown identifier leaves the bitmap empty.
        Bitmap damaged;
        _GetThumbnailByID(photos.record(2)->id, 64, &damaged.c);
        _GetThumbnailByID(99999, 64, &damaged.c);
        QCOMPARE(damaged.assigned, 0);
    }

    void copyScalesEachItemInOrder()
    {
        PhotoFolder photos;
        ItemList items;
        for (int i : {3, 0, 1})
            items.items.push_back(photos.record(i));
        Progress progress;
        StringList out;
        QCOMPARE(copy(items, photos.outFolder(), QSize(320, 240), 70, progress, out), uint8_t(1));
        QCOMPARE(progress.positions, (std::vector<int32_t>{100, 200, 300}));
        QCOMPARE(out.texts.size(), size_t(3));
        const QList<QSize> sizes = {QSize(160, 240), QSize(320, 213), QSize(320, 240)};
        for (int i = 0; i < 3; ++i) {
            const QString path = QFile::decodeName(out.texts[size_t(i)].c_str());
            QCOMPARE(QFileInfo(path).absolutePath(), photos.outFolder());
            QCOMPARE(mv::detectImageFileFormat(path), mv::ImageFormat::Jpeg);
            QCOMPARE(mv::loadImage(path).image.size(), sizes[i]);
        }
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
        QCOMPARE(names,
                 (QStringList{"a-lake.jpg", "a-lake-2.jpg", "a-lake-3.jpg", "a-lake-4.jpg"}));
    }

    void cancelStopsAfterTheCurrentItem()
    {
        PhotoFolder photos;
        ItemList items;
        items.items = {photos.record(0), photos.record(1), photos.record(3)};
        Progress progress;
        progress.cancelAt = 100;
        StringList out;
        QCOMPARE(copy(items, photos.outFolder(), QSize(100, 100), 50, progress, out), uint8_t(0));
        QCOMPARE(progress.positions, std::vector<int32_t>{100});
        QCOMPARE(out.texts.size(), size_t(1));
        QCOMPARE(QDir(photos.outFolder()).entryList(QDir::Files).size(), 1);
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
        QCOMPARE(copy(items, photos.outFolder(), QSize(100, 100), 50, progress, out), uint8_t(0));
        QCOMPARE(progress.positions, (std::vector<int32_t>{100, 200, 300}));
        QCOMPARE(out.texts.size(), size_t(3));
        QVERIFY(QFileInfo::exists(QString::fromStdString(out.texts[0])));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(out.texts[1])));
        QVERIFY(QFileInfo::exists(QString::fromStdString(out.texts[2])));
    }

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
        QCOMPARE(unknown.texts, std::vector<std::string>(5));
        StringList none;
        _GetCustomInfo(photos.record(0)->id, codes, 0, &none.c);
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
        for (const char* frame : {"ComposerWindow::bSendClick", "QAbstractButton::click"})
            StringList::add(&stack.c, frame);
        _HookException(nullptr, "bSend", &error, &stack.c);
        QCOMPARE(summary, QString("The plug-in failed in bSend: ESMTPError: Connection refused"));
        QCOMPARE(details, QString("Stack trace:\n  #0 ComposerWindow::bSendClick\n"
                                  "  #1 QAbstractButton::click"));
    }

    void hookedErrorWithMissingParts()
    {
        PhotoFolder photos;
        QString summary;
        photos.session->setErrorReporter([&](const QString& s, const QString&) { summary = s; });
        _HookException(nullptr, nullptr, nullptr, nullptr);
        QCOMPARE(summary, QString("The plug-in failed: unknown error"));
    }
};

QTEST_GUILESS_MAIN(TestHostExports)
#include "tst_HostExports.moc"
