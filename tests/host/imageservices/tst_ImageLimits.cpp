/*
 * Checks the guard against pictures whose header claims more pixels than can be afforded.
 * mv::checkDeclaredSize is tested directly on sizes and file lengths. Then each loading path is
 * run on a tiny JPEG claiming 60000 x 60000 pixels and on PNGs with edited headers. Each of those
 * loads runs in a forked child whose peak resident memory is measured, so the parent's own
 * allocations do not blur the figure.
 */
#include "host/imageservices/ImageLimits.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/ScaledJpegCopy.h"
#include "host/imageservices/Thumbnail.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::readFile;

namespace {

const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");
// Under 3000 bytes, yet it claims 60000 x 60000 pixels and holds a big-endian EXIF orientation of
// 6.
const QString Hostile = Fixtures + "/claims-60000x60000-pixels.jpg";

// A bitwise CRC-32 that starts from all ones, takes the least significant bit first and is
// inverted at the end. The mask 0u - (crc & 1) is all ones when the low bit is set and zero
// otherwise, which applies the XOR without a branch. This is the checksum each PNG chunk carries.
quint32 crc32(QByteArrayView data)
{
    quint32 crc = 0xFFFFFFFF;
    for (char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// A real 50 x 50 PNG whose header then claims another size (with a correct checksum, so that
// only the size is a lie).
QByteArray pngClaiming(QSize size)
{
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The four bytes after the chunk type hold the width and the next four hold the height, both
    // big-endian; 60000 becomes 00 00 EA 60.
    const qsizetype ihdr = png.indexOf("IHDR");
    for (int i = 0; i < 4; ++i) {
        png[ihdr + 4 + i] = char(size.width() >> (24 - 8 * i));
        png[ihdr + 8 + i] = char(size.height() >> (24 - 8 * i));
    }
    // The checksum covers the chunk type plus its 13 data bytes, 17 bytes from IHDR, and is stored
    // big-endian right after them. A decoder therefore sees a consistent header in which only the
    // size is false.
    const quint32 crc = crc32(QByteArrayView(png).sliced(ihdr, 17));
    for (int i = 0; i < 4; ++i)
        png[ihdr + 17 + i] = char(crc >> (24 - 8 * i));
    return png;
}

// The hostile JPEG with its EXIF orientation changed from 6 to another value.
QByteArray hostileWithOrientation(int orientation)
{
    QByteArray jpeg = readFile(Hostile);
    // Searches for a big-endian IFD entry with tag 0x0112, type SHORT and count 1. An empty result
    // tells the caller the fixture does not hold that entry.
    const qsizetype tag = jpeg.indexOf(QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8));
    if (tag < 0)
        return {};
    jpeg[tag + 9] = char(orientation); // big-endian SHORT value at the entry's offset 8
    return jpeg;
}

// Runs body in a child process, so that its peak memory is its own; returns the growth of the
// peak in kilobytes (or -1 when the child failed) and the text body returned.
long peakGrowthKb(const std::function<QString()>& body, QString* text)
{
    // pipeEnds[0] is the read end and pipeEnds[1] the write end.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Subtracting the peak taken before body runs removes whatever the child already had, so
        // only the growth caused by body is reported.
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const QByteArray result = body().toUtf8();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // The report is the growth in kilobytes, a newline, then the text from body in UTF-8.
        const QByteArray report =
            QByteArray::number(after.ru_maxrss - before.ru_maxrss) + '\n' + result;
        if (write(pipeEnds[1], report.constData(), size_t(report.size())) != report.size())
            _exit(1);
        // _exit leaves without running static destructors or flushing buffers copied from the
        // parent.
        _exit(0);
    }
    // The parent must close its copy of the write end; otherwise read would never see end of file
    // after the child exits.
    close(pipeEnds[1]);
    QByteArray report;
    char chunk[4096];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A crash, a signal or a short write in the child all give -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const qsizetype newline = report.indexOf('\n');
    *text = QString::fromUtf8(report.mid(newline + 1));
    return report.left(newline).toLong();
}

} // namespace

class TestImageLimits : public QObject
{
    Q_OBJECT
  private slots:
    void declaredSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("fileBytes");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("camera photo") << QSize(6000, 4000) << qint64(8'000'000) << "";
        QTest::newRow("100 megapixels") << QSize(12500, 8000) << qint64(30'000'000) << "";
        // 12500 x 8000 is exactly 100,000,000 pixels and passes; one more row adds 12,500 pixels
        // and is refused.
        QTest::newRow("one row more") << QSize(12500, 8001) << qint64(30'000'000)
                                      << "too large (12500 x 8001 pixels; at most 100 megapixels)";
        QTest::newRow("60000 x 60000") << QSize(60000, 60000) << qint64(2770)
                                       << "too large (60000 x 60000 pixels; at most 100";
        // About 8.7 megapixels in 1200 bytes is accepted, and so is one megapixel in 100 bytes,
        // while 81 megapixels in 2770 bytes is refused for its ratio.
        QTest::newRow("blank page, 1 bit") << QSize(2480, 3508) << qint64(1200) << "";
        QTest::newRow("small picture, tiny file") << QSize(1000, 1000) << qint64(100) << "";
        QTest::newRow("81 megapixels in 2.7 KB")
            << QSize(9000, 9000) << qint64(2770) << "too large for its file size";
        // A zero side is refused on its own, whatever the file size.
        QTest::newRow("no size") << QSize(0, 600) << qint64(1000) << "declares no picture size";
    }
    void declaredSize()
    {
        QFETCH(QSize, size);
        QFETCH(qint64, fileBytes);
        QFETCH(QString, refusal);
        const QString text = mv::checkDeclaredSize(size, fileBytes, "p.jpg");
        if (refusal.isEmpty())
            QCOMPARE(text, QString());
        else
            QVERIFY2(text.startsWith("p.jpg ") && text.contains(refusal), qPrintable(text));
    }

    // Every way a photo is read, given a small file that claims a huge picture: refused before
    // its pixels are allocated (turning it upright would double the cost), in a few megabytes.
    void hugeClaimsRefusedInLittleMemory_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("jpeg turned by orientation 6, scaled copy") << "copy";
        QTest::newRow("jpeg turned by orientation 6, thumbnail") << "thumbnail";
        QTest::newRow("jpeg turned by orientation 6, whole") << "whole";
        QTest::newRow("jpeg upright, scaled") << "upright";
        QTest::newRow("png claiming 60000 x 60000, scaled") << "png";
        QTest::newRow("png claiming 81 megapixels in 200 bytes") << "png 81";
    }
    void hugeClaimsRefusedInLittleMemory()
    {
        QFETCH(QString, use);
        QTemporaryDir dir;
        QString error;
        const long growthKb = peakGrowthKb(
            [&]() -> QString {
                if (use == "copy")
                    return mv::writeScaledJpeg(Hostile, dir.filePath("c.jpg"), {1024, 768}, 80)
                        .error();
                if (use == "thumbnail")
                    return mv::makeThumbnail(Hostile, 64).error();
                if (use == "whole")
                    return mv::loadImage(Hostile).error();
                if (use == "upright")
                    return mv::loadImageData(hostileWithOrientation(1), "u.jpg", {640, 480})
                        .error();
                if (use == "png")
                    return mv::loadImageData(pngClaiming({60000, 60000}), "h.png", {640, 480})
                        .error();
                // 9000 x 9000 stays below the 100 megapixel cap, so this row can only be refused
                // by its ratio to the tiny file.
                return mv::loadImageData(pngClaiming({9000, 9000}), "h.png", {640, 480}).error();
            },
            &error);
        QVERIFY2(growthKb >= 0, "the child process failed");
        // 16 MB is less than a quarter of even the 81 megapixel claim at one byte per pixel.
        QVERIFY2(growthKb < 16 * 1024, qPrintable(QString("%1 KB").arg(growthKb)));
        QVERIFY2(error.contains("too large"), qPrintable(error));
        QVERIFY(!QFileInfo::exists(dir.filePath("c.jpg")));
    }

    void hostileFixtureIsWhatItClaims()
    {
        QVERIFY(QFileInfo(Hostile).size() < 3000);
        // Protects the "upright" row: if the orientation entry were not found, that row would feed
        // empty data and be refused for another reason.
        QVERIFY(!hostileWithOrientation(1).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImageLimits)
#include "tst_ImageLimits.moc"
