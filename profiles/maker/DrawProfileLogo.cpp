// Draws the tile picture of one of our server profiles: the provider's name set in type on a
// plain tile, so that no provider's logo is copied. The picture is a palette GIF of 150 x 60
// pixels, the size the mail settings dialog centres in its 150 x 64 tiles.
//
// Usage: draw-profile-logo NAME OUTPUT.gif
#include "profiles/maker/GifWriter.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <optional>

namespace {

constexpr int TileWidth = 150;
constexpr int TileHeight = 60;
constexpr int TextMargin = 10;
constexpr int LargestTextSize = 30;
constexpr int SmallestTextSize = 12;
// Anti-aliased type is kept in this many shades between paper and ink.
constexpr int Shades = 64;

const QRgb Paper = qRgb(0xfa, 0xfa, 0xfb);
const QRgb Ink = qRgb(0x2b, 0x35, 0x45);
const QRgb Edge = qRgb(0xc9, 0xce, 0xd6);

QRgb shade(int level)
{
    const auto mix = [level](int paper, int ink) {
        return (paper * (Shades - 1 - level) + ink * level + (Shades - 1) / 2) / (Shades - 1);
    };
    return qRgb(mix(qRed(Paper), qRed(Ink)), mix(qGreen(Paper), qGreen(Ink)),
                mix(qBlue(Paper), qBlue(Ink)));
}

// The largest bold type, down to SmallestTextSize, in which name fits the tile.
std::optional<QFont> fittingFont(const QString& name)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    for (int size = LargestTextSize; size >= SmallestTextSize; --size) {
        font.setPixelSize(size);
        const QRect bounds = QFontMetrics(font).tightBoundingRect(name);
        if (bounds.width() <= TileWidth - 2 * TextMargin &&
            bounds.height() <= TileHeight - 2 * TextMargin)
            return font;
    }
    return std::nullopt;
}

// How much ink each pixel gets (0 to 255): the name drawn centred, anti-aliased.
QImage inkCoverage(const QString& name, const QFont& font)
{
    QImage coverage(TileWidth, TileHeight, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, TileWidth, TileHeight), Qt::AlignCenter, name);
    return coverage;
}

// The tile as a palette image: Shades shades from paper to ink, then the edge colour.
QImage paletteTile(const QImage& coverage, int* inkedPixels)
{
    QImage tile(TileWidth, TileHeight, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (int level = 0; level < Shades; ++level)
        palette.append(shade(level));
    palette.append(Edge);
    tile.setColorTable(palette);
    *inkedPixels = 0;
    for (int y = 0; y < TileHeight; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        uchar* out = tile.scanLine(y);
        for (int x = 0; x < TileWidth; ++x) {
            const bool edge = x == 0 || y == 0 || x == TileWidth - 1 || y == TileHeight - 1;
            const int level = (qAlpha(in[x]) * (Shades - 1) + 127) / 255;
            out[x] = uchar(edge ? Shades : level);
            if (!edge && level > Shades / 2)
                ++*inkedPixels;
        }
    }
    return tile;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw-profile-logo NAME OUTPUT.gif\n");
        return 2;
    }
    const QString name = QString::fromUtf8(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    const std::optional<QFont> font = fittingFont(name);
    if (!font) {
        std::fprintf(stderr, "draw-profile-logo: \"%s\" does not fit a tile\n", argv[1]);
        return 1;
    }
    int inkedPixels = 0;
    const QImage tile = paletteTile(inkCoverage(name, *font), &inkedPixels);
    if (inkedPixels == 0) {
        // No type was drawn (no font found): a blank tile must not be shipped.
        std::fprintf(stderr, "draw-profile-logo: no type drawn for \"%s\"\n", argv[1]);
        return 1;
    }
    const QByteArray gif = gifFromIndexedImage(tile);
    QFile file(output);
    if (gif.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size() ||
        !file.flush()) {
        std::fprintf(stderr, "draw-profile-logo: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
