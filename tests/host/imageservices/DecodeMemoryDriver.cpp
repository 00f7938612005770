// Decodes photos the way mailvane-host and mailvane-send do, several at once, so that a test can
// measure the peak memory of the whole process from outside.
//   decode_memory_driver copies WIDTHxHEIGHT OUTPUT_FOLDER PHOTO...
//       scaled JPEG copies, one thread per photo (the tools' and the host's copies)
//   decode_memory_driver thumbnails SIZE CACHE_FOLDER PHOTO...
//       thumbnails made in the background on all cores (the host's gallery and photo strip)
//   decode_memory_driver make WIDTHxHEIGHT subsampled|full FILE
//       writes a flat picture as an arithmetic-coded progressive JPEG (the test's fixture, made
//       here so that the compressor's memory never counts in the test's own process)
// Exits with 0 when every photo was done, else 1 after naming what failed on stderr.
#include "host/imageservices/ParallelJpegCopies.h"
#include "host/imageservices/ThumbnailService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

int usage()
{
    std::fputs("usage: decode_memory_driver copies WxH FOLDER PHOTO... | thumbnails SIZE FOLDER "
               "PHOTO... | make WxH subsampled|full FILE\n",
               stderr);
    return 2;
}

// A flat picture as an arithmetic-coded progressive JPEG, with the usual 2 x 2 chroma
// subsampling (3 bytes of coefficients a pixel) or none (6 bytes a pixel).
bool writeProgressiveJpeg(const QString& path, QSize size, bool subsampled)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (!subsampled) {
        for (int c = 0; c < 3; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    }
    info.arith_code = TRUE;
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(size.width()) * 3);
    for (size_t i = 0; i < row.size(); i += 3) {
        row[i] = 90;
        row[i + 1] = 140;
        row[i + 2] = 200;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

int copies(QSize box, const QString& folder, const QStringList& photos)
{
    QList<mv::JpegCopyJob> jobs;
    for (const QString& photo : photos)
        jobs.append({photo, QDir(folder).filePath(QFileInfo(photo).fileName())});
    const QList<mv::Status> outcome =
        mv::writeJpegCopies(jobs, box, 80, {}, int(std::max<qsizetype>(1, jobs.size())));
    int done = 0;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        if (outcome[i].ok())
            ++done;
        else
            std::fprintf(stderr, "%s\n", qPrintable(outcome[i].error()));
    }
    return done == jobs.size() ? 0 : 1;
}

int thumbnails(int size, const QString& cache, const QStringList& photos)
{
    mv::ThumbnailService service(cache);
    for (const QString& photo : photos)
        service.request(photo, size, false);
    service.waitForIdle();
    int done = 0;
    for (const QString& photo : photos) {
        const std::optional<mv::Result<QImage>> answer = service.peek(photo, size);
        if (answer && answer->ok())
            ++done;
        else
            std::fprintf(stderr, "%s: %s\n", qPrintable(photo),
                         answer ? qPrintable(answer->error()) : "not made");
    }
    return done == photos.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 4)
        return usage();
    const QString mode = args.takeFirst();
    const QString size = args.takeFirst();
    const QString folder = args.takeFirst();
    const QStringList sides = size.split(u'x');
    if (mode == u"copies" || mode == u"make") {
        if (sides.size() != 2)
            return usage();
    }
    const QSize box = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
    if (mode == u"copies")
        return copies(box, folder, args);
    if (mode == u"make")
        return writeProgressiveJpeg(args.first(), box, folder == u"subsampled") ? 0 : 1;
    if (mode == u"thumbnails")
        return thumbnails(size.toInt(), folder, args);
    return usage();
}
