// Draws the decorations of our own template designs, so that no artwork comes from elsewhere.
// Every picture is drawn from shapes and fixed numbers (the confetti from a seeded generator),
// so a build gives the same pictures every time.
//
// Usage: draw-design-pictures OUTPUT_FOLDER PICTURE...   (PICTURE: a name from the table below)
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// Every picture is saved as JPEG, which has no alpha channel, so the canvas is opaque RGB32 and is
// filled with the colour the picture will sit on in its design.
QImage canvas(int width, int height, const QColor& background)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// Three small dots between two hairlines, on white.
QImage columnOrnament()
{
    QImage image = canvas(160, 24, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xd5, 0xcf, 0xc2), 1));
    p.drawLine(QPointF(4, 12), QPointF(62, 12));
    p.drawLine(QPointF(98, 12), QPointF(156, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb8, 0xa2, 0x7a));
    // Three dots at x = 69, 80 and 91: the middle one (i == 0) has radius 3.5 and the outer two
    // have 2.5. All three sit in the 36-pixel gap between the hairlines.
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(80 + i * 11, 12), i == 0 ? 3.5 : 2.5, i == 0 ? 3.5 : 2.5);
    return image;
}

// A band of rounded tiles in five colours.
QImage gridHeader()
{
    QImage image = canvas(640, 80, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x26, 0x8b, 0x8f), QColor(0xf2, 0x7d, 0x62),
                              QColor(0xf2, 0xb8, 0x3c), QColor(0x4f, 0x5d, 0x75),
                              QColor(0x9b, 0xc1, 0x8c)};
    // Twenty tile colours, given as indexes into the five colours above, so the band repeats
    // exactly across the 20 columns.
    const int pattern[] = {0, 2, 4, 1, 3, 4, 0, 1, 2, 3, 1, 4, 2, 0, 3, 2, 4, 1, 0, 3};
    const int tile = 30;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 20; ++column) {
            // The second row reads the same pattern shifted by 7, so no tile matches the one above
            // it. For example, row 1, column 13 gives (13 + 7) % 20 = 0, which is colour 0.
            const int index = pattern[(column + row * 7) % 20];
            QColor colour = colours[index];
            // The second row is slightly translucent. Over the white canvas this draws it lighter.
            colour.setAlpha(row == 0 ? 255 : 200);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(4 + column * 32, 6 + row * 36, tile, tile), 5, 5);
        }
    }
    return image;
}

// A postage stamp: perforated white edge around a little landscape, on the card's colour.
QImage postcardStamp()
{
    const QColor card(0xff, 0xfd, 0xf7);
    QImage image = canvas(76, 92, card);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4-pixel margin around the paper keeps the card colour, which the perforation bites below
    // reuse.
    const QRectF paper(4, 4, 68, 84);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(paper);
    // Perforation: card-coloured half circles bitten out of the edge.
    p.setBrush(card);
    // Each circle is centred on the paper's edge, so its inner half cuts a notch into the white.
    // Along the top and bottom, x runs 8, 16, …, 64, which gives eight notches per edge. Down the
    // sides, y runs 8 to 80, which gives ten.
    for (qreal x = paper.left() + 4; x < paper.right(); x += 8) {
        p.drawEllipse(QPointF(x, paper.top()), 2.6, 2.6);
        p.drawEllipse(QPointF(x, paper.bottom()), 2.6, 2.6);
    }
    for (qreal y = paper.top() + 4; y < paper.bottom(); y += 8) {
        p.drawEllipse(QPointF(paper.left(), y), 2.6, 2.6);
        p.drawEllipse(QPointF(paper.right(), y), 2.6, 2.6);
    }
    // The landscape is the paper inset by 7 on every side, which is the rectangle (11, 11, 54,
    // 70). The sun, hills and numeral below are all placed relative to it.
    const QRectF scene = paper.adjusted(7, 7, -7, -7);
    QLinearGradient sky(scene.topLeft(), scene.bottomLeft());
    sky.setColorAt(0, QColor(0x9f, 0xd3, 0xe8));
    sky.setColorAt(1, QColor(0xfd, 0xe8, 0xc4));
    p.setBrush(sky);
    p.drawRect(scene);
    p.setBrush(QColor(0xf4, 0xa2, 0x3b));
    p.drawEllipse(QPointF(scene.right() - 14, scene.top() + 16), 7, 7);
    QPainterPath hills;
    hills.moveTo(scene.left(), scene.bottom());
    hills.lineTo(scene.left(), scene.bottom() - 22);
    hills.lineTo(scene.left() + 20, scene.bottom() - 42);
    hills.lineTo(scene.left() + 34, scene.bottom() - 28);
    hills.lineTo(scene.left() + 44, scene.bottom() - 36);
    hills.lineTo(scene.right(), scene.bottom() - 18);
    hills.lineTo(scene.right(), scene.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(0x5d, 0x8a, 0x6a));
    p.drawPath(hills);
    p.setPen(QColor(0x8c, 0x3b, 0x2e));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(scene.left() + 3, scene.top() + 2, 30, 14), Qt::AlignLeft,
               QStringLiteral("25"));
    return image;
}

// A round postmark with wavy cancellation lines, in grey ink.
QImage postcardPostmark()
{
    QImage image = canvas(110, 60, QColor(0xff, 0xfd, 0xf7));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x8a, 0x86, 0x90);
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(30, 30), 24, 24);
    p.setPen(QPen(ink, 1));
    p.drawEllipse(QPointF(30, 30), 18, 18);
    p.drawLine(QPointF(14, 30), QPointF(46, 30));
    p.setPen(QPen(ink, 2));
    for (int line = 0; line < 4; ++line) {
        QPainterPath wave;
        const qreal y = 14 + line * 10;
        wave.moveTo(50, y);
        for (qreal x = 50; x <= 106; x += 2)
            wave.lineTo(x, y + 3 * std::sin((x - 50) / 56 * 2 * M_PI * 1.5));
        p.drawPath(wave);
    }
    return image;
}

// Draws one balloon with its string running down to `tie`. The string is drawn first so that the
// balloon's body covers its upper end.
void balloon(QPainter& p, QPointF centre, qreal radius, const QColor& colour, QPointF tie)
{
    p.setPen(QPen(QColor(0xb9, 0x9a, 0xa6), 1.2));
    QPainterPath string;
    // The balloon is an ellipse with vertical radius radius * 1.2, so the string starts at its
    // bottom point.
    string.moveTo(centre.x(), centre.y() + radius * 1.2);
    string.cubicTo(centre.x() - 10, centre.y() + radius * 2, tie.x() + 12, tie.y() - 30, tie.x(),
                   tie.y());
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    // The gradient's centre is shifted up and to the left of the balloon's centre, which puts the
    // lighter highlight on that side.
    QRadialGradient shade(centre.x() - radius * 0.35, centre.y() - radius * 0.45, radius * 1.4);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(0.35, colour);
    shade.setColorAt(1, colour.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(centre, radius, radius * 1.2);
    QPainterPath knot;
    // The knot starts at 1.15 × radius, just inside the ellipse, so no gap shows between the body
    // and the knot.
    knot.moveTo(centre.x(), centre.y() + radius * 1.15);
    knot.lineTo(centre.x() - 4, centre.y() + radius * 1.2 + 6);
    knot.lineTo(centre.x() + 4, centre.y() + radius * 1.2 + 6);
    knot.closeSubpath();
    p.setBrush(colour.darker(115));
    p.drawPath(knot);
}

// Balloons under a string of bunting, on pale pink.
QImage birthdayBalloons()
{
    const QColor background(0xff, 0xf4, 0xf7);
    QImage image = canvas(640, 170, background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Bunting
    p.setPen(QPen(QColor(0xc9, 0xa0, 0xae), 1.5));
    QPainterPath line;
    line.moveTo(0, 8);
    // With the control point at mid-width, this curve's x equals 640·s. Its y works out to 8 +
    // 64·s(1 − s), which is the formula the flags use below.
    line.quadTo(320, 40, 640, 8);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    const QColor flags[] = {QColor(0xf2, 0x6b, 0x8a), QColor(0xf7, 0xc5, 0x4a),
                            QColor(0x5f, 0xb8, 0xc9), QColor(0x9c, 0x7b, 0xd1)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
        const qreal x = 20 + i * 40;
        const qreal t = x / 640;
        // For example, the flag at i = 7 has x = 300, so t = 0.46875 and y ≈ 8 + 64 × 0.249 ≈
        // 23.9. That is where the string passes at that x.
        const qreal y = 8 + 64 * t * (1 - t); // on the string's curve
        QPainterPath flag;
        flag.moveTo(x - 11, y);
        flag.lineTo(x + 11, y);
        flag.lineTo(x, y + 20);
        flag.closeSubpath();
        // Four colours cycle across the 16 flags.
        p.setBrush(flags[i % 4]);
        p.drawPath(flag);
    }
    const struct
    {
        qreal x, y, r;
        QColor colour;
    } balloons[] = {
        {80, 86, 24, QColor(0xf2, 0x6b, 0x8a)},  {140, 70, 28, QColor(0xf7, 0xc5, 0x4a)},
        {200, 96, 22, QColor(0x5f, 0xb8, 0xc9)}, {440, 92, 22, QColor(0x9c, 0x7b, 0xd1)},
        {500, 68, 28, QColor(0xf2, 0x6b, 0x8a)}, {560, 90, 24, QColor(0x6c, 0xc4, 0x8f)},
        {610, 72, 18, QColor(0xf7, 0xc5, 0x4a)},
    };
    for (const auto& b : balloons)
        balloon(p, QPointF(b.x, b.y), b.r, b.colour, QPointF(b.x < 320 ? 150 : 520, 168));
    return image;
}

// Scattered confetti on pale pink.
QImage birthdayConfetti()
{
    QImage image = canvas(640, 24, QColor(0xff, 0xf4, 0xf7));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The fixed seed yields the same sequence of positions, turns and colours on every run.
    std::mt19937 random(2024);
    std::uniform_real_distribution<qreal> across(4, 636), down(5, 19), turn(0, 180);
    const QColor colours[] = {QColor(0xf2, 0x6b, 0x8a), QColor(0xf7, 0xc5, 0x4a),
                              QColor(0x5f, 0xb8, 0xc9), QColor(0x9c, 0x7b, 0xd1),
                              QColor(0x6c, 0xc4, 0x8f)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        // Each piece translates and rotates the painter. Saving and restoring around it keeps
        // these transforms from adding up from one piece to the next.
        p.save();
        p.translate(across(random), down(random));
        p.rotate(turn(random));
        p.setBrush(colours[i % 5]);
        // Every third piece (i = 0, 3, …, 69, which is 24 pieces) is a dot. The rest are small
        // rotated strips.
        if (i % 3 == 0)
            p.drawEllipse(QPointF(0, 0), 2.2, 2.2);
        else
            p.drawRect(QRectF(-3.5, -1.5, 7, 3));
        p.restore();
    }
    return image;
}

// The sun over the sea, a sailing boat on the waves.
QImage journalHeader()
{
    QImage image = canvas(640, 120, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 78);
    sky.setColorAt(0, QColor(0xa9, 0xd4, 0xe6));
    sky.setColorAt(1, QColor(0xfc, 0xdf, 0xb8));
    p.fillRect(QRectF(0, 0, 640, 80), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xa6, 0x4c));
    // The sun's centre sits at y = 74, exactly where the sea begins. The sea is filled after the
    // sun, so it hides the lower half and the sun sets on the horizon.
    p.drawEllipse(QPointF(470, 74), 30, 30);
    QLinearGradient sea(0, 74, 0, 120);
    sea.setColorAt(0, QColor(0x3f, 0x7f, 0xa6));
    sea.setColorAt(1, QColor(0x2a, 0x5d, 0x80));
    p.fillRect(QRectF(0, 74, 640, 46), sea);
    p.setPen(QPen(QColor(0xd8, 0xea, 0xf2), 1.5));
    for (int row = 0; row < 3; ++row) {
        const qreal y = 86 + row * 11;
        // Each row starts 17 pixels further right than the one above, so the crests interleave.
        // Within a row, one 28-pixel S-curve repeats every 58 pixels.
        for (qreal x = 20 + row * 17; x < 640; x += 58) {
            QPainterPath wave;
            wave.moveTo(x, y);
            wave.quadTo(x + 7, y - 4, x + 14, y);
            wave.quadTo(x + 21, y + 4, x + 28, y);
            p.drawPath(wave);
        }
    }
    // The boat
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8b, 0x4a, 0x2f));
    QPainterPath hull;
    hull.moveTo(130, 78);
    hull.lineTo(178, 78);
    hull.lineTo(170, 88);
    hull.lineTo(138, 88);
    hull.closeSubpath();
    p.drawPath(hull);
    p.setBrush(QColor(0xfb, 0xf6, 0xea));
    QPainterPath sail;
    sail.moveTo(154, 30);
    sail.lineTo(154, 74);
    sail.lineTo(128, 74);
    sail.closeSubpath();
    p.drawPath(sail);
    p.setBrush(QColor(0xe8, 0x6b, 0x4f));
    QPainterPath jib;
    jib.moveTo(157, 38);
    jib.lineTo(157, 74);
    jib.lineTo(176, 74);
    jib.closeSubpath();
    p.drawPath(jib);
    return image;
}

// A map pin on the journal's paper.
QImage journalPin()
{
    QImage image = canvas(20, 26, QColor(0xfb, 0xf6, 0xea));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pin;
    pin.moveTo(10, 25);
    pin.cubicTo(4, 17, 2, 13, 2, 9);
    // This arc follows a circle of radius 8 centred at (10, 9). It starts at the left point (2, 9)
    // and sweeps 180 degrees over the top to (18, 9). The two cubic curves join it to the tip at
    // (10, 25).
    pin.arcTo(QRectF(2, 1, 16, 16), 180, -180);
    pin.cubicTo(18, 13, 16, 17, 10, 25);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x4f, 0x3d));
    p.drawPath(pin);
    p.setBrush(QColor(0xfb, 0xf6, 0xea));
    // The hole is drawn in the paper colour at the arc's centre. It is painted over the pin rather
    // than cut out of it.
    p.drawEllipse(QPointF(10, 9), 3.2, 3.2);
    return image;
}

// A gold rule that fades into the dark page at both ends.
QImage galleryRule()
{
    const QColor page(0x1b, 0x1b, 0x1d);
    QImage image = canvas(560, 4, page);
    QPainter p(&image);
    QLinearGradient gold(0, 0, 560, 0);
    // The gradient starts and ends in the page's own colour, so only the middle reaches full gold.
    // The fill covers rows 1 and 2 of the 4-pixel-high image.
    gold.setColorAt(0, page);
    gold.setColorAt(0.5, QColor(0xc9, 0xa4, 0x5c));
    gold.setColorAt(1, page);
    p.fillRect(QRectF(0, 1, 560, 2), gold);
    return image;
}

struct Picture
{
    // The table name is used both as the command-line name that selects a picture and as its
    // output file name.
    const char* name;
    std::function<QImage()> draw;
};

const Picture Pictures[] = {
    {"column-ornament.jpg", columnOrnament},     {"grid-header.jpg", gridHeader},
    {"postcard-stamp.jpg", postcardStamp},       {"postcard-postmark.jpg", postcardPostmark},
    {"birthday-balloons.jpg", birthdayBalloons}, {"birthday-confetti.jpg", birthdayConfetti},
    {"journal-header.jpg", journalHeader},       {"journal-pin.jpg", journalPin},
    {"gallery-rule.jpg", galleryRule},
};

} // namespace

int main(int argc, char* argv[])
{
    // A build step: no display, and a private runtime folder when the build has none.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The offscreen platform lets drawing and saving work without a display. A platform set in the
    // environment takes precedence.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    // At least an output folder and one picture name are needed. Otherwise the program exits with
    // 2, while failures in drawing or writing give 1.
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: draw-design-pictures OUTPUT_FOLDER PICTURE...\n");
        return 2;
    }
    const QDir output(arguments.front());
    for (const QString& wanted : arguments.mid(1)) {
        const Picture* found = nullptr;
        for (const Picture& picture : Pictures) {
            // The loop does not stop at a match, but the names in the table differ, so at most one
            // entry matches.
            if (wanted == QLatin1String(picture.name))
                found = &picture;
        }
        if (!found) {
            std::fprintf(stderr, "draw-design-pictures: no drawing for %s\n", qPrintable(wanted));
            return 1;
        }
        // The format is given explicitly, so the saved file is JPEG whatever the name says. The
        // output folder must already exist, because QDir::filePath only joins paths. The first
        // failure ends the run, and pictures written before it stay on disk.
        if (!found->draw().save(output.filePath(wanted), "JPEG", 92)) {
            std::fprintf(stderr, "draw-design-pictures: cannot write %s\n",
                         qPrintable(output.filePath(wanted)));
            return 1;
        }
    }
    return 0;
}
