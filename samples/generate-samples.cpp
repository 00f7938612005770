// Renders the bundled sample photos: made-up scenes drawn with gradients and shapes, with film
// grain added so that they compress like real photographs. Deterministic: the same seed gives
// the same pixels. Metadata is added afterwards by the generate-samples script.
//
// Usage: generate-samples-render OUTPUT_FOLDER
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using Rng = std::mt19937;

// Draws one number spread evenly over [low, high) from rng; each call takes draws from the shared
// generator, so adding or removing any call changes every value drawn after it.
double uniform(Rng& rng, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(rng);
}

// Blends a and b channel by channel: t = 0 gives a, t = 1 gives b, 0.5 the midpoint. Alpha is not
// blended; the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Fills rect with a vertical gradient whose stops run from the rect's top edge (0) to its bottom
// edge (1), whatever the rect's position in the image.
void fillGradient(QPainter& p, const QRectF& rect, const QList<QPair<double, QColor>>& stops)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    p.fillRect(rect, g);
}

// A jagged ridge line by midpoint displacement, from x = 0 to width.
QList<double> ridge(Rng& rng, int points, double base, double roughness)
{
    // Entries that no pass sets keep base; the two ends are set first so that every pass averages
    // two entries that already hold heights.
    QList<double> h(points + 1, base);
    h[0] = base + uniform(rng, -roughness, roughness);
    h[points] = base + uniform(rng, -roughness, roughness);
    // Each pass halves the step and sets the midpoints between entries the previous pass set, with
    // noise shrunk by 0.55. For points = 4: h[2] comes from h[0] and h[4], then h[1] and h[3] from
    // their neighbours, and the loop stops at step 1. Every caller passes a power of two (64, 32
    // or 16), so every entry gets set.
    for (int step = points; step > 1; step /= 2) {
        for (int i = step / 2; i < points; i += step) {
            h[i] = (h[i - step / 2] + h[i + step / 2]) / 2 + uniform(rng, -roughness, roughness);
        }
        roughness *= 0.55;
    }
    return h;
}

// Closes the ridge into a filled shape: it starts at (0, bottom), runs through each height spaced
// evenly across width, and ends at (width, bottom). heights needs at least two entries. Smaller
// heights are higher in the picture.
QPainterPath ridgePath(const QList<double>& heights, double width, double bottom)
{
    QPainterPath path(QPointF(0, bottom));
    const double dx = width / (heights.size() - 1);
    for (int i = 0; i < heights.size(); ++i)
        path.lineTo(i * dx, heights[i]);
    path.lineTo(width, bottom);
    path.closeSubpath();
    return path;
}

// Expects 32-bit pixels (each caller passes Format_RGB32). Each pixel gets the same offset on all
// three channels, so the grain is mostly brightness, plus a second, half-size draw on blue alone.
// Two draws per pixel, row by row, keep the output fixed for a given seed.
void addGrain(QImage& image, Rng& rng, int strength)
{
    std::normal_distribution<double> noise(0.0, strength);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(noise(rng));
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n + int(noise(rng) / 2), 0, 255));
        }
    }
}

// Leaves the painter with no pen and this gradient as its brush, and some callers rely on that:
// the shapes they draw right after a glow have no outline.
void glow(QPainter& p, QPointF centre, double radius, const QColor& colour)
{
    QRadialGradient g(centre, radius);
    QColor inner = colour;
    QColor outer = colour;
    outer.setAlpha(0);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// Four overlapping triangles. Each lies 0.2 x height lower than the one above and is wider. For
// height 100 the tiers are 14.4 to 31.7 wide on each side of x, and the lowest reaches 5 pixels
// below baseY.
void pine(QPainter& p, double x, double baseY, double height, const QColor& colour)
{
    QPainterPath tree;
    const double w = height * 0.32;
    for (int tier = 0; tier < 4; ++tier) {
        const double top = baseY - height + tier * height * 0.2;
        const double bottom = top + height * 0.45;
        const double half = w * (0.45 + tier * 0.18);
        tree.addPolygon(QPolygonF({{x, top}, {x + half, bottom}, {x - half, bottom}}));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A QPainterPath fills with the odd-even rule, so the overlapping triangles would leave holes
    // where they cross; simplified() merges them into a single outline first.
    p.drawPath(tree.simplified());
    p.fillRect(QRectF(x - height * 0.03, baseY - height * 0.12, height * 0.06, height * 0.12),
               colour.darker(150));
}

QImage alpineLake(Rng& rng)
{
    QImage img(1800, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = 700;
    fillGradient(
        p, QRectF(0, 0, 1800, horizon),
        {{0, QColor(52, 104, 178)}, {0.7, QColor(150, 190, 226)}, {1, QColor(214, 228, 238)}});
    for (int i = 0; i < 14; ++i) // clouds
        glow(p, {uniform(rng, 0, 1800), uniform(rng, 60, 300)}, uniform(rng, 60, 160),
             QColor(255, 255, 255, 120));
    const QList<QColor> rock = {QColor(96, 104, 122), QColor(70, 82, 90), QColor(44, 66, 52)};
    // The three ranges are drawn back to front: each is lower (base 330, 460, 590) and smoother
    // (roughness 190, 140, 90) than the one before, and only the farthest gets a snow-white top.
    for (int layer = 0; layer < 3; ++layer) {
        const auto heights = ridge(rng, 64, 330 + layer * 130, 190 - layer * 50);
        const QPainterPath mountain = ridgePath(heights, 1800, horizon);
        QLinearGradient shade(0, 200, 0, horizon);
        shade.setColorAt(0, layer == 0 ? QColor(245, 247, 250) : rock[layer].lighter(130));
        shade.setColorAt(0.35, rock[layer]);
        shade.setColorAt(1, rock[layer].darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawPath(mountain);
        // Reflection, squashed and darkened.
        p.save();
        // Maps y to 2 x horizon - y, mirroring the range about the horizon line at 700.
        p.translate(0, 2 * horizon);
        p.scale(1, -1);
        p.setOpacity(0.55);
        p.drawPath(mountain);
        p.restore();
    }
    // The water is drawn half-transparent over the mirrored ranges, so they show through, darker
    // toward the bottom.
    fillGradient(p, QRectF(0, horizon, 1800, 500),
                 {{0, QColor(40, 80, 110, 150)}, {1, QColor(14, 40, 60, 230)}});
    for (int i = 0; i < 900; ++i) { // ripples
        const double y = uniform(rng, horizon, 1200);
        // Ripples lengthen with distance below the horizon: nothing at the horizon, 20 to 140
        // pixels at 400 pixels below it (y = 1100).
        const double len = uniform(rng, 20, 140) * (y - horizon) / 400;
        p.setPen(QPen(QColor(220, 235, 245, int(uniform(rng, 20, 70))), 1.5));
        const double x = uniform(rng, 0, 1800);
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
    for (int i = 0; i < 40; ++i) { // shore forest
        const double x = uniform(rng, 0, 1800);
        pine(p, x, horizon + uniform(rng, 2, 20), uniform(rng, 90, 190), QColor(20, 48, 30));
    }
    p.end();
    addGrain(img, rng, 5);
    return img;
}

QImage sunsetCoast(Rng& rng)
{
    QImage img(1800, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = 760;
    fillGradient(p, QRectF(0, 0, 1800, horizon),
                 {{0, QColor(44, 30, 92)},
                  {0.45, QColor(190, 78, 96)},
                  {0.8, QColor(246, 150, 70)},
                  {1, QColor(255, 206, 120)}});
    // The sun's disc reaches 10 pixels below the horizon; the sea gradient drawn next covers that
    // part, so the sun seems to be setting.
    const QPointF sun(1180, horizon - 60);
    glow(p, sun, 420, QColor(255, 190, 110, 150));
    p.setBrush(QColor(255, 236, 190));
    // Drawn with no outline, because glow cleared the pen.
    p.drawEllipse(sun, 70, 70);
    fillGradient(p, QRectF(0, horizon, 1800, 440),
                 {{0, QColor(150, 70, 80)}, {1, QColor(30, 22, 50)}});
    for (int i = 0; i < 1400; ++i) { // glitter on the water
        const double y = uniform(rng, horizon, 1200);
        // The glitter path widens with distance from the horizon: 40 pixels on each side at the
        // horizon, 436 at the bottom edge.
        const double spread = 40 + (y - horizon) * 0.9;
        const double x = sun.x() + uniform(rng, -spread, spread);
        p.setPen(QPen(QColor(255, 214, 150, int(uniform(rng, 40, 200))), uniform(rng, 1, 3)));
        p.drawLine(QPointF(x, y), QPointF(x + uniform(rng, 8, 40), y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 16, 30));
    // The headland covers only the left 520 pixels.
    p.drawPath(ridgePath(ridge(rng, 32, 640, 70), 520, 1200)); // headland
    for (int i = 0; i < 6; ++i) {                              // rocks
        const double x = uniform(rng, 560, 1750);
        const double w = uniform(rng, 40, 140);
        p.drawEllipse(QPointF(x, uniform(rng, 1060, 1180)), w, w * 0.45);
    }
    p.end();
    addGrain(img, rng, 4);
    return img;
}

QImage oldTownNight(Rng& rng)
{
    QImage img(1800, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradient(p, QRectF(0, 0, 1800, 1200),
                 {{0, QColor(8, 12, 36)}, {0.7, QColor(30, 44, 90)}, {1, QColor(70, 60, 90)}});
    for (int i = 0; i < 300; ++i) {
        p.setPen(QColor(255, 255, 240, int(uniform(rng, 60, 255))));
        p.drawPoint(QPointF(uniform(rng, 0, 1800), uniform(rng, 0, 600)));
    }
    glow(p, {300, 180}, 90, QColor(230, 230, 200, 90));
    p.setBrush(QColor(240, 238, 220));
    p.drawEllipse(QPointF(300, 180), 34, 34);
    double x = -20;
    // Buildings are laid side by side from just left of the picture until one starts past the
    // right edge, with gaps of up to 12 pixels. The roof triangle overhangs the walls by 6 pixels
    // on each side.
    while (x < 1800) {
        const double w = uniform(rng, 90, 210);
        const double top = uniform(rng, 420, 760);
        const QColor wall =
            QColor::fromHsv(int(uniform(rng, 200, 260)), 60, int(uniform(rng, 30, 60)));
        p.setPen(Qt::NoPen);
        p.setBrush(wall);
        p.drawRect(QRectF(x, top, w, 1200 - top));
        p.drawPolygon(
            QPolygonF({{x - 6, top}, {x + w / 2, top - uniform(rng, 40, 110)}, {x + w + 6, top}}));
        // Windows sit on a grid of 64-pixel rows and 44-pixel columns. A window is drawn only
        // where at least 8 pixels of wall stay to its right, and only above the street at 1060.
        for (double wy = top + 30; wy < 1060; wy += 64) {
            for (double wx = x + 16; wx < x + w - 30; wx += 44) {
                // Lit windows take two more draws than dark ones, so each window's outcome shifts
                // the random values for everything after it.
                if (uniform(rng, 0, 1) < 0.45) {
                    const QColor lit(255, int(uniform(rng, 180, 225)), int(uniform(rng, 90, 150)));
                    glow(p, {wx + 11, wy + 16}, 34, QColor(lit.red(), lit.green(), lit.blue(), 60));
                    p.setBrush(lit);
                } else {
                    p.setBrush(wall.darker(160));
                }
                p.drawRect(QRectF(wx, wy, 22, 32));
            }
        }
        x += w + uniform(rng, 0, 12);
    }
    fillGradient(p, QRectF(0, 1060, 1800, 140), {{0, QColor(40, 34, 40)}, {1, QColor(16, 14, 20)}});
    // Lamps stand every 340 pixels from x = 120, five in all. Each has a glow and a bright bulb on
    // its post.
    for (double lx = 120; lx < 1800; lx += 340) { // street lamps
        p.fillRect(QRectF(lx - 4, 900, 8, 170), QColor(20, 20, 24));
        glow(p, {lx, 900}, 150, QColor(255, 200, 120, 110));
        p.setBrush(QColor(255, 236, 200));
        p.drawEllipse(QPointF(lx, 900), 12, 12);
    }
    p.end();
    addGrain(img, rng, 7);
    return img;
}

QImage forestPath(Rng& rng)
{
    QImage img(1800, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradient(p, QRectF(0, 0, 1800, 1200),
                 {{0, QColor(196, 222, 170)}, {0.5, QColor(90, 130, 70)}, {1, QColor(50, 70, 34)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 120, 80));
    p.drawPolygon(QPolygonF({{860, 620}, {940, 620}, {1300, 1200}, {420, 1200}}));
    // Trunks later in the loop count as nearer: they are wider (10 to about 69 pixels), browner,
    // and reach lower.
    for (int i = 0; i < 60; ++i) { // trunks, far ones first
        const double depth = i / 60.0;
        const double w = 10 + depth * 70;
        const double tx = uniform(rng, 0, 1800);
        // Near trunks inside x 700 to 1100 are skipped so the path stays open. The draw of tx is
        // still taken, so later draws do not shift.
        if (tx > 700 && tx < 1100 && depth > 0.5)
            continue;
        const QColor bark = mix(QColor(120, 130, 110), QColor(60, 42, 28), depth);
        p.fillRect(QRectF(tx, 0, w, 620 + depth * 560), bark);
    }
    // 2200 half-transparent ellipses in the upper part, overlapping the tops of the trunks.
    for (int i = 0; i < 2200; ++i) { // foliage
        const double y = uniform(rng, -40, 560);
        const QColor leaf = QColor::fromHsv(int(uniform(rng, 70, 120)), int(uniform(rng, 90, 200)),
                                            int(uniform(rng, 60, 200)), 150);
        p.setBrush(leaf);
        p.drawEllipse(QPointF(uniform(rng, -40, 1840), y), uniform(rng, 10, 46),
                      uniform(rng, 8, 30));
    }
    for (int i = 0; i < 5; ++i) { // light rays
        QLinearGradient ray(0, 0, 0, 1200);
        ray.setColorAt(0, QColor(255, 250, 210, 70));
        ray.setColorAt(1, QColor(255, 250, 210, 0));
        p.setBrush(ray);
        const double rx = uniform(rng, 300, 1500);
        p.drawPolygon(QPolygonF({{rx, 0}, {rx + 60, 0}, {rx + 260, 1200}, {rx + 120, 1200}}));
    }
    for (int i = 0; i < 1500; ++i) { // ferns and grass
        const double y = uniform(rng, 700, 1200);
        p.setPen(
            QPen(QColor::fromHsv(int(uniform(rng, 80, 130)), 160, int(uniform(rng, 50, 170))), 2));
        const double gx = uniform(rng, 0, 1800);
        p.drawLine(QPointF(gx, y), QPointF(gx + uniform(rng, -20, 20), y - uniform(rng, 10, 50)));
    }
    p.end();
    addGrain(img, rng, 5);
    return img;
}

QImage tulipFields(Rng& rng)
{
    QImage img(1800, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = 520;
    fillGradient(p, QRectF(0, 0, 1800, horizon),
                 {{0, QColor(90, 150, 220)}, {1, QColor(200, 224, 240)}});
    for (int i = 0; i < 10; ++i)
        glow(p, {uniform(rng, 0, 1800), uniform(rng, 80, 330)}, uniform(rng, 50, 130),
             QColor(255, 255, 255, 140));
    const QList<QColor> colours = {QColor(220, 30, 50), QColor(250, 210, 40), QColor(240, 110, 170),
                                   QColor(250, 130, 30), QColor(160, 40, 130)};
    const QPointF vanish(900, horizon - 40);
    // The stripes fan out from the vanishing point into 18 triangles, each about 256 pixels wide
    // at the bottom edge, from x = -1400 to 3200. Odd stripes are soil. Even stripe s takes flower
    // colour s / 2 mod 5, so the sixth flower stripe (s = 10) repeats the first colour.
    const int stripes = 18;
    for (int s = 0; s < stripes; ++s) {
        const double x0 = -1400 + s * (4600.0 / stripes);
        const double x1 = x0 + 4600.0 / stripes;
        const bool soil = s % 2 == 1;
        const QColor base = soil ? QColor(70, 90, 40) : colours[s / 2 % colours.size()];
        const QPolygonF band({vanish, vanish, {x1, 1200}, {x0, 1200}});
        p.setPen(Qt::NoPen);
        p.setBrush(base);
        p.drawPolygon(band);
        if (soil)
            continue;
        for (int f = 0; f < 700; ++f) { // single flowers, bigger near the viewer
            // Raising a uniform draw to the power 0.6 pushes values toward 1, so more flowers fall
            // near the viewer; a draw of 0.5 gives t of about 0.66.
            const double t = std::pow(uniform(rng, 0, 1), 0.6);
            const double y = horizon + t * (1200 - horizon);
            // The flower's x range is the stripe's edges interpolated by t between the vanishing
            // point's x and the stripe's bottom edges, so the flowers follow the converging
            // stripe.
            const double left = vanish.x() + (x0 - vanish.x()) * t;
            const double right = vanish.x() + (x1 - vanish.x()) * t;
            const double fx = uniform(rng, left, right);
            const double r = 1 + t * 9;
            p.setBrush(base.lighter(int(uniform(rng, 90, 140))));
            p.drawEllipse(QPointF(fx, y), r, r * 1.3);
        }
    }
    p.setBrush(QColor(60, 50, 46)); // windmill
    p.drawPolygon(QPolygonF({{1380, 500}, {1420, 300}, {1450, 300}, {1490, 500}}));
    p.setPen(QPen(QColor(60, 50, 46), 8));
    for (int a = 0; a < 4; ++a) {
        // The four sails point at 20, 110, 200 and 290 degrees. Each is 150 pixels long from the
        // hub at (1435, 300).
        const double angle = (20 + a * 90) * M_PI / 180;
        p.drawLine(QPointF(1435, 300),
                   QPointF(1435 + 150 * std::cos(angle), 300 + 150 * std::sin(angle)));
    }
    p.end();
    addGrain(img, rng, 5);
    return img;
}

QImage lighthousePortrait(Rng& rng)
{
    QImage img(1200, 1800, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradient(p, QRectF(0, 0, 1200, 1100),
                 {{0, QColor(24, 60, 120)}, {1, QColor(160, 196, 220)}});
    fillGradient(p, QRectF(0, 1100, 1200, 700),
                 {{0, QColor(40, 96, 130)}, {1, QColor(14, 40, 60)}});
    for (int i = 0; i < 700; ++i) { // waves
        const double y = uniform(rng, 1100, 1800);
        p.setPen(QPen(QColor(230, 240, 250, int(uniform(rng, 30, 110))), 2));
        const double x = uniform(rng, 0, 1200);
        // Wave strokes lengthen toward the viewer: at the horizon (y = 1100) they are a third of
        // their 10 to 60 pixels, and at the bottom about 2.7 times.
        p.drawLine(QPointF(x, y), QPointF(x + uniform(rng, 10, 60) * (y - 1000) / 300, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 64, 56)); // cliff
    p.drawPath(ridgePath(ridge(rng, 32, 1280, 60), 1200, 1800));
    const QPolygonF tower({{520, 1290}, {560, 620}, {660, 620}, {700, 1290}});
    p.setBrush(QColor(240, 240, 236));
    p.drawPolygon(tower);
    // The red bands are wider than the tower. Clipping to the tower keeps them inside its slanted
    // sides. There are four bands, at y 680, 840, 1000 and 1160.
    p.setClipRegion(QRegion(tower.toPolygon()));
    for (double y = 680; y < 1290; y += 160)
        p.fillRect(QRectF(500, y, 220, 70), QColor(190, 30, 36));
    // Clipping must be off again before the lantern, roof and beam, which reach outside the tower.
    p.setClipping(false);
    p.fillRect(QRectF(540, 560, 140, 60), QColor(40, 40, 44));
    p.setBrush(QColor(255, 240, 170));
    p.drawRect(QRectF(560, 570, 100, 40));
    p.setBrush(QColor(190, 30, 36));
    p.drawPolygon(QPolygonF({{530, 560}, {610, 490}, {690, 560}}));
    QLinearGradient beam(610, 590, 0, 420);
    beam.setColorAt(0, QColor(255, 245, 200, 140));
    beam.setColorAt(1, QColor(255, 245, 200, 0));
    p.setBrush(beam);
    // The beam runs from the lantern to the left edge; its gradient fades it out along the way.
    p.drawPolygon(QPolygonF({{600, 575}, {600, 605}, {0, 520}, {0, 330}}));
    for (int i = 0; i < 5; ++i) { // gulls
        p.setPen(QPen(QColor(30, 30, 40), 3));
        const double gx = uniform(rng, 100, 1100);
        const double gy = uniform(rng, 150, 500);
        p.drawLine(QPointF(gx - 18, gy - 8), QPointF(gx, gy));
        p.drawLine(QPointF(gx, gy), QPointF(gx + 18, gy - 8));
    }
    p.end();
    addGrain(img, rng, 5);
    return img;
}

QImage harbourIllustration(Rng& rng)
{
    // An opaque fill without grain, as a flat illustration saved as PNG. rng only moves the boats
    // sideways.
    QImage img(1200, 800, QImage::Format_ARGB32);
    img.fill(QColor(250, 236, 200));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 90));
    p.drawEllipse(QPointF(980, 160), 80, 80);
    const QList<QColor> sea = {QColor(40, 120, 170), QColor(30, 100, 150), QColor(20, 80, 130)};
    for (int band = 0; band < 3; ++band) {
        QPainterPath wave(QPointF(0, 800));
        for (int x = 0; x <= 1200; x += 20)
            wave.lineTo(x, 470 + band * 110 + 12 * std::sin(x / 60.0 + band));
        wave.lineTo(1200, 800);
        p.setBrush(sea[band]);
        p.drawPath(wave);
    }
    const QList<QColor> hulls = {QColor(200, 40, 40), QColor(250, 250, 250), QColor(30, 60, 90),
                                 QColor(240, 170, 30)};
    for (int i = 0; i < 4; ++i) {
        const double bx = 140 + i * 260 + uniform(rng, -30, 30);
        const double by = 520 + (i % 2) * 90;
        p.setBrush(hulls[i]);
        p.drawPolygon(
            QPolygonF({{bx - 90, by}, {bx + 90, by}, {bx + 60, by + 40}, {bx - 60, by + 40}}));
        p.setBrush(QColor(90, 60, 40));
        p.drawRect(QRectF(bx - 3, by - 190, 6, 190));
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawPolygon(QPolygonF({{bx + 6, by - 180}, {bx + 6, by - 12}, {bx + 100, by - 12}}));
    }
    p.end();
    return img;
}

QImage balloons(Rng& rng)
{
    QImage img(800, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradient(
        p, QRectF(0, 0, 800, 600),
        {{0, QColor(70, 140, 220)}, {0.8, QColor(190, 220, 245)}, {1, QColor(120, 150, 90)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 110, 60));
    p.drawPath(ridgePath(ridge(rng, 16, 540, 25), 800, 600));
    const QList<QColor> colours = {QColor(230, 60, 50), QColor(250, 200, 40), QColor(60, 170, 90),
                                   QColor(150, 60, 190), QColor(250, 130, 40)};
    for (int i = 0; i < 6; ++i) {
        const double cx = uniform(rng, 80, 720);
        const double cy = uniform(rng, 90, 380);
        const double r = uniform(rng, 24, 70);
        const QRectF envelope(cx - r, cy - r * 1.2, 2 * r, 2.3 * r);
        // Six ellipses of the same height, each narrowed by r / 6 on both sides, drawn widest
        // first and alternating white and colour, so they show as vertical stripes on the
        // envelope. Chord angles are in 1/16 degree, so 360 x 16 is the full ellipse.
        for (int s = 0; s < 6; ++s) {
            p.setBrush(s % 2 ? colours[i % colours.size()] : QColor(250, 250, 245));
            p.drawChord(envelope.adjusted(s * r / 6, 0, -s * r / 6, 0), 0, 360 * 16);
        }
        p.setBrush(QColor(110, 70, 40));
        // The basket hangs just below the envelope's lowest point at cy + 1.1 r.
        p.drawRect(QRectF(cx - r * 0.18, cy + r * 1.25, r * 0.36, r * 0.3));
    }
    p.end();
    return img;
}

// quality goes to QImage::save as given; the PNG callers pass -1 for its default.
bool save(const QImage& image, const QString& path, const char* format, int quality)
{
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The EXIF thumbnail a camera would embed: 160 pixels on the longer side.
bool saveThumbnail(const QImage& stored, const QString& path)
{
    // Scaled to fit a 160 x 160 square with the aspect kept: a 1800 x 1200 picture gives 160
    // pixels across. It is made from the pixels as stored, so a sideways photo gets a sideways
    // thumbnail.
    return save(stored.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation), path,
                "JPEG", 80);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    // The folder is not created here; when it does not exist each save fails and is reported.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    struct Scene
    {
        const char* name;
        std::function<QImage(Rng&)> render;
    };
    // Each photo has its own generator, seeded one higher than the one before. Appending a scene
    // leaves the earlier pictures unchanged, but inserting one shifts every picture after it.
    const QList<Scene> photos = {{"alpine-lake", alpineLake},
                                 {"sunset-coast", sunsetCoast},
                                 {"old-town-night", oldTownNight},
                                 {"forest-path", forestPath},
                                 {"tulip-fields", tulipFields}};
    bool ok = true;
    unsigned seed = 2024;
    for (const Scene& scene : photos) {
        Rng rng(seed++);
        const QImage image = scene.render(rng);
        // Using &= instead of stopping at the first failure means every file is still attempted,
        // and main returns 1 if any of them failed.
        ok &= save(image, out.filePath(QString("%1.jpg").arg(scene.name)), "JPEG", 86);
        ok &= saveThumbnail(image, out.filePath(QString("%1.thumb.jpg").arg(scene.name)));
    }
    // Stored lying on its side, as a camera held upright writes it; EXIF orientation 6 (turn
    // 90 degrees clockwise to view) is added by the script.
    Rng rng(seed++);
    // Rendered upright at 1200 x 1800, then turned a quarter turn counter-clockwise into a stored
    // 1800 x 1200 picture.
    const QImage sideways = lighthousePortrait(rng).transformed(QTransform().rotate(-90));
    ok &= save(sideways, out.filePath("lighthouse-portrait.jpg"), "JPEG", 86);
    ok &= saveThumbnail(sideways, out.filePath("lighthouse-portrait.thumb.jpg"));
    // The lighthouse, harbour and balloons share this one generator in this order, so a change in
    // how many draws the lighthouse takes changes both pictures after it.
    ok &= save(harbourIllustration(rng), out.filePath("harbour-boats.png"), "PNG", -1);
    ok &= save(balloons(rng), out.filePath("balloons.png"), "PNG", -1);
    return ok ? 0 : 1;
}
