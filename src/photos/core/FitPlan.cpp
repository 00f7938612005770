#include "photos/core/FitPlan.h"

#include <algorithm>
#include <cmath>

namespace mv {

namespace {

// Bytes a pixel of a camera photo takes as a baseline JPEG with 4:2:0 chroma, measured on the
// sample photos scaled to 1024 to 2048 pixels (smaller copies hold more detail a pixel, which the
// margin absorbs).
double bytesPerPixel(int quality)
{
    struct Point
    {
        int quality;
        double bytes;
    };
    static const Point table[] = {{30, 0.07}, {50, 0.10}, {60, 0.12}, {70, 0.15},
                                  {80, 0.20}, {85, 0.24}, {90, 0.31}, {95, 0.45}};
    if (quality <= table[0].quality)
        return table[0].bytes;
    for (size_t i = 1; i < std::size(table); ++i) {
        if (quality <= table[i].quality) {
            const Point& a = table[i - 1];
            const Point& b = table[i];
            return a.bytes + (b.bytes - a.bytes) * (quality - a.quality) / (b.quality - a.quality);
        }
    }
    return 0.6;
}

QSize scaledPixels(QSize pixels, int longEdge)
{
    const int longer = std::max(pixels.width(), pixels.height());
    if (longer <= longEdge)
        return pixels;
    return pixels.scaled(longEdge, longEdge, Qt::KeepAspectRatio);
}

int startingEdge(const FitPhoto& photo)
{
    return std::max(photo.pixels.width(), photo.pixels.height());
}

} // namespace

qint64 wireBytes(qint64 fileBytes)
{
    const qint64 characters = (fileBytes + 2) / 3 * 4;
    return characters + (characters + 75) / 76 * 2;
}

qint64 estimateScaledBytes(const FitPhoto& photo, int longEdge, int quality)
{
    if (photo.pixels.isEmpty())
        return photo.bytes;
    const QSize scaled = scaledPixels(photo.pixels, longEdge);
    const double pixels = double(scaled.width()) * scaled.height();
    const double own = double(photo.bytes) / (double(photo.pixels.width()) * photo.pixels.height());
    return qint64(std::ceil(pixels * std::min(own, bytesPerPixel(quality))));
}

const QList<int>& fitLongEdges()
{
    static const QList<int> edges{4096, 3200, 2560, 2048, 1600, 1280, 1024, 800, 640};
    return edges;
}

const QList<int>& fitQualities()
{
    static const QList<int> qualities{85, 75, 65, 55, 45};
    return qualities;
}

FitPlan planToFit(const QList<FitPhoto>& photos, qint64 otherWireBytes, qint64 limitBytes)
{
    const qint64 budget = limitBytes - limitBytes * 3 / 100;
    struct State
    {
        int edge = 0;        // 0: as it is
        int qualityStep = 0; // index in fitQualities
        qint64 bytes = 0;
    };
    QList<State> states;
    for (const FitPhoto& photo : photos)
        states.append({0, 0, photo.bytes});
    const auto total = [&] {
        qint64 sum = otherWireBytes;
        for (const State& state : std::as_const(states))
            sum += wireBytes(state.bytes);
        return sum;
    };
    const auto estimate = [&](qsizetype i) {
        State& state = states[i];
        state.bytes =
            estimateScaledBytes(photos[i], state.edge, fitQualities().value(state.qualityStep));
    };
    // The next long edge below the photo's present one, or 0 when it is at the smallest.
    const auto nextEdge = [&](qsizetype i) {
        const int present = states[i].edge ? states[i].edge : startingEdge(photos[i]);
        for (const int edge : fitLongEdges())
            if (edge < present)
                return edge;
        return 0;
    };

    while (total() > budget) {
        // Largest first: the photo with the most bytes that can still be made smaller.
        qsizetype largest = -1;
        for (qsizetype i = 0; i < photos.size(); ++i) {
            if (photos[i].pixels.isEmpty() || nextEdge(i) == 0)
                continue;
            if (largest < 0 || states[i].bytes > states[largest].bytes)
                largest = i;
        }
        if (largest >= 0) {
            states[largest].edge = nextEdge(largest);
            estimate(largest);
            continue;
        }
        // Every photo is at its smallest side: the quality goes down for all.
        bool lowered = false;
        for (qsizetype i = 0; i < photos.size(); ++i) {
            if (photos[i].pixels.isEmpty() || states[i].qualityStep + 1 >= fitQualities().size())
                continue;
            if (states[i].edge == 0)
                states[i].edge = startingEdge(photos[i]);
            ++states[i].qualityStep;
            estimate(i);
            lowered = true;
        }
        if (!lowered)
            break;
    }

    FitPlan plan;
    plan.estimatedWireBytes = total();
    plan.fits = plan.estimatedWireBytes <= budget;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        if (states[i].edge == 0)
            continue;
        plan.steps.append({photos[i].file, states[i].edge,
                           fitQualities().value(states[i].qualityStep), states[i].bytes});
    }
    return plan;
}

} // namespace mv
