// The measuring half of bench/resize: makes test photos, runs the image library's scaling and
// thumbnail paths, and compares pictures by SSIM. The script does the rest. See README.md.
//
//   bench_resize generate DIR COUNT WIDTHxHEIGHT    photo-like JPEGs photo-01.jpg ...
//   bench_resize scale OUTDIR WIDTHxHEIGHT QUALITY PHOTO...
//   bench_resize ssim REFERENCE PICTURE [REFERENCE PICTURE ...]
//   bench_resize thumbnails MODE CACHEROOT SIZE PHOTO...   MODE: embedded, decode, background,
//                                                          cache
#include "host/imageservices/FitSize.h"
#include "host/imageservices/ImageLoader.h"
#include "host/imageservices/JpegEncoder.h"
#include "host/imageservices/ParallelJpegCopies.h"
#include "host/imageservices/Thumbnail.h"
#include "host/imageservices/ThumbnailService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Prints the one-line usage text and returns 2, the exit status every command returns directly
// when its arguments do not fit.
int usage()
{
    std::fprintf(stderr, "usage: bench_resize generate|scale|ssim|thumbnails ... (see README)\n");
    return 2;
}

// Splits at the letter x, so "1024x768" gives 1024 by 768; any text that does not split into
// exactly two parts gives an invalid QSize, and a part that is not a number reads as 0.
QSize parseSize(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// Each channel is drawn from 0 to 255; alpha is fixed by the caller, 200 for the translucent
// gradient stops.
QColor randomColour(QRandomGenerator& random, int alpha = 255)
{
    return QColor(random.bounded(256), random.bounded(256), random.bounded(256), alpha);
}

// A picture with what makes photos hard to shrink well: smooth gradients, hard and soft edges,
// fine lines and lettering, and sensor-like grain.
QImage photoLike(QSize size, quint32 seed)
{
    // Seeded, so the same seed always yields the same picture; generate seeds with the photo's
    // number.
    QRandomGenerator random(seed);
    // A coarse 12 x 8 field of random colours, smoothly scaled up to the full size, makes the slow
    // colour changes across the whole picture.
    QImage field(12, 8, QImage::Format_RGB32);
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            field.setPixelColor(x, y, randomColour(random));
    QImage image = field.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every length below is relative to a 1000-pixel width, so features keep their proportion: at
    // 4000 wide, scale is 4 and shape radii run from 40 to 676 pixels ((10 + 0..159) x 4).
    const double scale = size.width() / 1000.0;
    for (int i = 0; i < 160; ++i) {
        const QPointF centre(random.bounded(size.width()), random.bounded(size.height()));
        const double radius = (10 + random.bounded(160)) * scale;
        QLinearGradient gradient(centre - QPointF(radius, radius),
                                 centre + QPointF(radius, radius));
        gradient.setColorAt(0, randomColour(random, 200));
        gradient.setColorAt(1, randomColour(random, 200));
        painter.setPen(QPen(randomColour(random), (0.5 + random.bounded(3.0)) * scale));
        painter.setBrush(gradient);
        // Every third shape (i = 0, 3, 6, ...) is an ellipse, whose height is 0.3 to 1.3 times its
        // width; the others are closed five-segment paths around the centre.
        if (i % 3 == 0) {
            painter.drawEllipse(centre, radius, radius * (0.3 + random.bounded(1.0)));
        } else {
            QPainterPath path(centre);
            for (int k = 0; k < 5; ++k)
                path.lineTo(centre + QPointF(random.bounded(2 * radius) - radius,
                                             random.bounded(2 * radius) - radius));
            path.closeSubpath();
            painter.drawPath(path);
        }
    }
    // Grass and twigs: many thin strokes in a few patches.
    for (int patch = 0; patch < 6; ++patch) {
        const QPointF origin(random.bounded(size.width()), random.bounded(size.height()));
        const QColor colour = randomColour(random);
        // Each stroke starts within a 300 x 200 patch (scaled) and rises up to 40 units, leaning
        // up to 10 either way.
        for (int i = 0; i < 1500; ++i) {
            const QPointF from =
                origin + QPointF(random.bounded(300.0) * scale, random.bounded(200.0) * scale);
            const QPointF to = from + QPointF(random.bounded(20.0) * scale - 10 * scale,
                                              -random.bounded(40.0) * scale);
            // A factor from 80 to 139: below 100 QColor::darker lightens, so the strokes range
            // from slightly lighter to clearly darker than the patch colour.
            painter.setPen(QPen(colour.darker(80 + random.bounded(60)), 0.4 * scale));
            painter.drawLine(from, to);
        }
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    for (int i = 0; i < 25; ++i) {
        // Pixel sizes 6 to 65 times scale, truncated to whole pixels.
        font.setPixelSize(int((6 + random.bounded(60)) * scale));
        painter.setFont(font);
        painter.setPen(randomColour(random));
        painter.drawText(QPointF(random.bounded(size.width()), random.bounded(size.height())),
                         QStringLiteral("Mailvane 0123456789 harbour"));
    }
    // The painter must be ended before the scan lines are written directly, or its pending drawing
    // could land after the grain.
    painter.end();
    // Grain.
    quint32 state = seed * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so noise runs from -8 to 7; the same amount goes to
            // all three channels, clamped to 0 to 255, as brightness grain.
            const int noise = int(state >> 28) - 8;
            const QRgb p = line[x];
            line[x] =
                qRgb(std::clamp(qRed(p) + noise, 0, 255), std::clamp(qGreen(p) + noise, 0, 255),
                     std::clamp(qBlue(p) + noise, 0, 255));
        }
    }
    return image;
}

// Expects DIR COUNT WIDTHxHEIGHT; photo i is seeded with i, so photo-03.jpg is the same picture on
// every run.
int generate(const QStringList& args)
{
    if (args.size() != 3)
        return usage();
    const QDir dir(args[0]);
    const int count = args[1].toInt();
    const QSize size = parseSize(args[2]);
    for (int i = 1; i <= count; ++i) {
        // Zero-padded to two digits: 7 gives photo-07.jpg, 123 gives photo-123.jpg.
        const QString path =
            dir.filePath(QStringLiteral("photo-%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        const mv::Result<QByteArray> jpeg = mv::encodeJpeg(photoLike(size, quint32(i)), 92);
        QFile file(path);
        // An encode failure, a failed open or a short write stops at that photo; the photos
        // written before it stay.
        if (!jpeg.ok() || !file.open(QIODevice::WriteOnly) ||
            file.write(jpeg.value()) != jpeg->size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        // Path and JPEG size in bytes, flushed per photo so the calling script sees each line as
        // it is written.
        std::printf("%s %lld\n", qPrintable(path), qlonglong(jpeg->size()));
        std::fflush(stdout);
    }
    return 0;
}

// Expects OUTDIR WIDTHxHEIGHT QUALITY PHOTO...; every photo becomes one job at once, so all of
// them go into a single writeJpegCopies call.
int scale(const QStringList& args)
{
    if (args.size() < 4)
        return usage();
    const QDir out(args[0]);
    const QSize box = parseSize(args[1]);
    const int quality = args[2].toInt();
    QList<mv::JpegCopyJob> jobs;
    for (const QString& photo : args.mid(3))
        jobs.append(
            {photo, out.filePath(QFileInfo(photo).completeBaseName() + QStringLiteral(".jpg"))});
    QElapsedTimer timer;
    timer.start();
    int calls = 0;
    // The callback only counts how often writeJpegCopies calls it and returns true every time.
    const QList<mv::Status> outcome = mv::writeJpegCopies(jobs, box, quality, [&](int) {
        ++calls;
        return true;
    });
    // Timed before the outcomes are checked; the first failed job's error is printed and the run
    // exits 1 without printing the time.
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        if (!outcome[i].ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(outcome[i].error()));
            return 1;
        }
    }
    std::printf("seconds %.4f progress_calls %d\n", seconds, calls);
    return 0;
}

// Converts to RGB32 first so any input format reads the same way, then stores BT.601 luma row by
// row at row x width + x.
std::vector<double> luma(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<double> y(size_t(rgb.width()) * size_t(rgb.height()));
    for (int row = 0; row < rgb.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
        for (int x = 0; x < rgb.width(); ++x)
            y[size_t(row) * size_t(rgb.width()) + size_t(x)] =
                0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
    }
    return y;
}

// Separable Gaussian blur (11 taps, sigma 1.5), keeping only positions where it fits.
std::vector<double> blur(const std::vector<double>& in, int width, int height)
{
    // Weights exp(-(i - 5)^2 / 4.5) for i = 0..10, divided by their sum so they add up to 1 and a
    // flat area keeps its value.
    double kernel[11];
    double sum = 0;
    for (int i = 0; i < 11; ++i)
        sum += kernel[i] = std::exp(-((i - 5) * (i - 5)) / (2 * 1.5 * 1.5));
    for (double& k : kernel)
        k /= sum;
    // Only positions where all 11 taps fall inside the picture are kept, so the result is 10
    // smaller each way: 1024 x 768 gives 1014 x 758.
    const int w = width - 10;
    const int h = height - 10;
    // The horizontal pass runs over every row, since the vertical pass below needs 10 rows more
    // than it outputs.
    std::vector<double> across(size_t(w) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int k = 0; k < 11; ++k)
                s += kernel[k] * in[size_t(y) * size_t(width) + size_t(x + k)];
            across[size_t(y) * size_t(w) + size_t(x)] = s;
        }
    std::vector<double> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int k = 0; k < 11; ++k)
                s += kernel[k] * across[size_t(y + k) * size_t(w) + size_t(x)];
            out[size_t(y) * size_t(w) + size_t(x)] = s;
        }
    return out;
}

// Mean SSIM of the luma (Wang et al. 2004: Gaussian window 11 x 11, sigma 1.5, K1 0.01, K2 0.03).
double ssim(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size; compare crops them to a common size before calling.
    const int width = a.width();
    const int height = a.height();
    const std::vector<double> x = luma(a);
    const std::vector<double> y = luma(b);
    std::vector<double> xx(x.size()), yy(x.size()), xy(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        xx[i] = x[i] * x[i];
        yy[i] = y[i] * y[i];
        xy[i] = x[i] * y[i];
    }
    // Blurring x, y and their products gives local means and local second moments, from which
    // variances and covariance are taken as E[x^2] - mean^2 and E[xy] - mean_x x mean_y.
    const auto mx = blur(x, width, height), my = blur(y, width, height);
    const auto sxx = blur(xx, width, height), syy = blur(yy, width, height),
               sxy = blur(xy, width, height);
    // With 255 as the luma range, c1 = 6.5025 and c2 = 58.5225; they keep the ratio finite in
    // flat, dark areas.
    const double c1 = std::pow(0.01 * 255, 2), c2 = std::pow(0.03 * 255, 2);
    double total = 0;
    for (size_t i = 0; i < mx.size(); ++i) {
        const double vx = sxx[i] - mx[i] * mx[i], vy = syy[i] - my[i] * my[i],
                     cxy = sxy[i] - mx[i] * my[i];
        // Identical pictures give 1 at every position, so the mean is 1; differences pull it
        // below.
        total += ((2 * mx[i] * my[i] + c1) * (2 * cxy + c2)) /
                 ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
    }
    return total / double(mx.size());
}

// Arguments come in REFERENCE PICTURE pairs, each printing one line; an unreadable pair prints
// "nan unreadable" and the rest are still compared.
int compare(const QStringList& args)
{
    if (args.isEmpty() || args.size() % 2 != 0)
        return usage();
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QImage reference(args[i]);
        const QImage picture(args[i + 1]);
        if (reference.isNull() || picture.isNull()) {
            std::printf("nan unreadable\n");
            continue;
        }
        if (reference.size() != picture.size()) {
            // One pixel of rounding: compare the common part, which costs the picture a little.
            const QSize common = reference.size().boundedTo(picture.size());
            // Only when the reference exceeds the common size by at most one pixel each way are
            // both cropped to the top-left common part: 1024 x 768 against 1023 x 768 compares
            // 1023 x 768 and prints "cropped".
            if ((reference.size() - common).width() > 1 ||
                (reference.size() - common).height() > 1) {
                std::printf("nan size %dx%d against %dx%d\n", picture.width(), picture.height(),
                            reference.width(), reference.height());
                continue;
            }
            std::printf("%.5f cropped\n", ssim(reference.copy(QRect(QPoint(), common)),
                                               picture.copy(QRect(QPoint(), common))));
            continue;
        }
        std::printf("%.5f\n", ssim(reference, picture));
    }
    return 0;
}

// Expects MODE CACHEROOT SIZE PHOTO...; in decode mode the service and CACHEROOT are not used at
// all.
int thumbnails(const QStringList& args)
{
    if (args.size() < 4)
        return usage();
    const QString mode = args[0];
    const QString root = args[1];
    const int size = args[2].toInt();
    const QStringList photos = args.mid(3);
    int made = 0;
    QElapsedTimer timer;
    timer.start();
    if (mode == u"decode") {
        // One at a time, decoding every photo: the way thumbnails were made before.
        for (const QString& photo : photos)
            made += mv::loadImage(photo, QSize(size, size)).ok() ? 1 : 0;
    } else {
        mv::ThumbnailService service(root);
        if (mode == u"background") {
            // In batches the queue keeps whole: it drops the oldest of longer ones.
            for (qsizetype first = 0; first < photos.size();
                 first += mv::ThumbnailService::kMaxWaiting) {
                // Each batch is waited for before the next is queued, so no request is dropped;
                // all photos are then looked up afterwards.
                for (const QString& photo : photos.mid(first, mv::ThumbnailService::kMaxWaiting))
                    service.request(photo, size, false);
                service.waitForIdle();
            }
            for (const QString& photo : photos)
                made += service.peek(photo, size).value_or(mv::Failure()).ok();
        } else {
            // embedded or cache: every photo asked for in turn, as a strip paints its rows.
            for (const QString& photo : photos)
                made += service.peek(photo, size).value_or(mv::Failure()).ok();
        }
    }
    // Total time over the photo count: 500 ms for 100 photos prints 5.000.
    const double ms = timer.nsecsElapsed() / 1e6 / photos.size();
    std::printf("ms_per_photo %.3f made %d of %lld\n", ms, made, qlonglong(photos.size()));
    // Exit 0 only when every photo got a thumbnail.
    return made == photos.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Only generate needs a QGuiApplication; the other commands run with a plain QCoreApplication,
    // both held through the same pointer.
    const bool generating = argc > 1 && std::strcmp(argv[1], "generate") == 0;
    // Fonts for the generated lettering need the GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (generating)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    // The program name is dropped; the first remaining word picks the command, and an unknown one
    // gives the usage exit status 2.
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == u"generate")
        return generate(args);
    if (command == u"scale")
        return scale(args);
    if (command == u"ssim")
        return compare(args);
    if (command == u"thumbnails")
        return thumbnails(args);
    return usage();
}
