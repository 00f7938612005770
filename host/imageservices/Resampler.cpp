/*
 * Resizes an image with a separable Lanczos-3 filter in fixed point. makeTaps() lists, for each
 * output row and each output column, the first source index, the number of taps and their integer
 * weights. For each output row, resampleImage() then runs verticalPass() to blend the source rows
 * it needs into one row of 16-bit intermediate samples. horizontalPass() blends that row across
 * into the output scan line. SSE2 builds use pmaddwd versions of both passes, other builds plain
 * loops, and the work buffers are allocated once and reused for every row.
 */
#include "host/imageservices/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mv {
namespace {

// Weights have 14 fractional bits, so a weight of 1.0 is 16384.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;
// The rows between the two passes keep 6 bits below the 8 of a sample.
constexpr int kBetweenShift = kWeightBits - 6;
// After the horizontal pass a sum carries the 14 weight bits plus the 6 kept bits. Example for a
// flat sample of 200: the vertical sum is 200 x 16384, and shifting by 8 leaves 12800. The
// horizontal sum is 12800 x 16384, and shifting by 20 gives back 200.
constexpr int kFinalShift = kWeightBits + 6;
// The kernel is zero at a distance of 3 and beyond.
constexpr double kLobes = 3.0;

// The Lanczos kernel sinc(x) x sinc(x / 3), written out. Near 0 it returns 1, avoiding a division
// by zero.
double lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= kLobes)
        return 0.0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// For each output position: the first source position it reads and the weight of each source
// position from there, as fixed-point numbers that add up to exactly WeightOne.
struct Taps
{
    // Source index of each output position's first weight, after zero weights at the start have
    // been dropped.
    std::vector<int> first;
    // Number of weights used by each output position; at least 1.
    std::vector<int> count;
    std::vector<int16_t> weights; // width() entries per output position
    // Stride of weights: 2 x ceil(support) + 1 slots for each output position.
    int width = 0;
};

Taps makeTaps(int sourceSize, int targetSize)
{
    const double scale = double(sourceSize) / targetSize;
    // When shrinking, the kernel is widened by the reduction factor so that every source pixel
    // falls under some output's kernel. When enlarging, it keeps its unit width.
    const double stretch = std::max(1.0, scale);
    const double support = kLobes * stretch;
    Taps taps;
    // Example: 4000 down to 1000 gives scale 4, support 12 and width 25.
    taps.width = int(std::ceil(support)) * 2 + 1;
    taps.first.resize(size_t(targetSize));
    taps.count.resize(size_t(targetSize));
    taps.weights.assign(size_t(targetSize) * size_t(taps.width), 0);
    std::vector<double> exact(size_t(taps.width));
    for (int out = 0; out < targetSize; ++out) {
        // Pixel centres: source pixel i covers [i, i + 1).
        const double centre = (out + 0.5) * scale;
        // The range is clipped to the image. For centre 2 and support 12, low is 0 and high is 14,
        // so an edge output uses fewer taps.
        int low = std::max(0, int(std::floor(centre - support)));
        int high = std::min(sourceSize, int(std::ceil(centre + support)));
        // Keeps the taps within the width slots reserved for this position.
        high = std::min(high, low + taps.width);
        // Dividing by this sum makes edge positions with fewer taps still add up to one.
        double sum = 0;
        for (int i = low; i < high; ++i) {
            exact[size_t(i - low)] = lanczos((i + 0.5 - centre) / stretch);
            sum += exact[size_t(i - low)];
        }
        int16_t* weights = taps.weights.data() + size_t(out) * size_t(taps.width);
        int total = 0;
        int largest = 0;
        for (int i = 0; i < high - low; ++i) {
            weights[i] = int16_t(std::lround(exact[size_t(i)] / sum * kWeightOne));
            total += weights[i];
            if (weights[i] > weights[largest])
                largest = i;
        }
        // The rounding error goes into the largest weight, so each position's weights add to
        // exactly 16384 and a flat area keeps its value.
        weights[largest] = int16_t(weights[largest] + (kWeightOne - total));
        // Leave out zero weights at both ends.
        int begin = 0;
        int end = high - low;
        // Trailing zeros are dropped first, then leading ones, always keeping at least one weight.
        while (end > begin + 1 && weights[end - 1] == 0)
            --end;
        while (begin < end - 1 && weights[begin] == 0)
            ++begin;
        // Shifts the kept weights to slot 0 so that weights[k] belongs to source index first + k.
        if (begin > 0)
            std::copy(weights + begin, weights + end, weights);
        taps.first[size_t(out)] = low + begin;
        taps.count[size_t(out)] = end - begin;
    }
    return taps;
}

// Rounds the four channel sums and clamps them, since the kernel's negative lobes can push results
// below 0 or above 255. In a premultiplied image each colour is also clamped to the pixel's alpha.
void finishPixel(int32_t c0, int32_t c1, int32_t c2, int32_t c3, uchar* out, bool premultiplied)
{
    constexpr int32_t kHalf = 1 << (kFinalShift - 1);
    const int alpha = std::clamp((c3 + kHalf) >> kFinalShift, 0, 255);
    const int top = premultiplied ? alpha : 255;
    out[0] = uchar(std::clamp((c0 + kHalf) >> kFinalShift, 0, top));
    out[1] = uchar(std::clamp((c1 + kHalf) >> kFinalShift, 0, top));
    out[2] = uchar(std::clamp((c2 + kHalf) >> kFinalShift, 0, top));
    out[3] = uchar(alpha);
}

#if defined(__SSE2__)

// Two taps at a time with pmaddwd: the samples of two source rows (or pixels) interleaved, each
// pair multiplied by its two weights and summed in one step.
__m128i weightPair(int16_t first, int16_t second)
{
    // Puts first in the low half and second in the high half of each 32-bit lane. Against a lane
    // of interleaved samples (a, b), pmaddwd then yields a x first + b x second.
    return _mm_set1_epi32(int32_t(uint16_t(first)) | (int32_t(second) << 16));
}

void verticalPass(const QImage& source, const Taps& taps, int row, std::vector<int32_t>& sums,
                  std::vector<int16_t>& between)
{
    // All formats handled here have 4 bytes per pixel.
    const size_t samples = size_t(source.width()) * 4;
    // The vector loops cover a multiple of 16 bytes, that is 4 pixels; the scalar loops finish the
    // rest.
    const size_t vectorSamples = samples & ~size_t(15);
    const int16_t* weights = taps.weights.data() + size_t(row) * size_t(taps.width);
    const int count = taps.count[size_t(row)];
    const int first = taps.first[size_t(row)];
    std::fill(sums.begin(), sums.end(), 0);
    int32_t* sum = sums.data();
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < count; k += 2) {
        const uchar* a = source.constScanLine(first + k);
        // With an odd tap count, the last row is paired with itself at weight 0.
        const bool pair = k + 1 < count;
        const uchar* b = pair ? source.constScanLine(first + k + 1) : a;
        const int16_t weightB = pair ? weights[k + 1] : 0;
        const __m128i w = weightPair(weights[k], weightB);
        for (size_t i = 0; i < vectorSamples; i += 16) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            // Interleaves the bytes of both rows; widened to 16 bits, each madd gives four sums of
            // a x weightA + b x weightB. The 16 bytes fill sum[i .. i + 15].
            const __m128i low = _mm_unpacklo_epi8(va, vb);
            const __m128i high = _mm_unpackhi_epi8(va, vb);
            auto* s = reinterpret_cast<__m128i*>(sum + i);
            _mm_storeu_si128(s, _mm_add_epi32(_mm_loadu_si128(s),
                                              _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), w)));
            _mm_storeu_si128(s + 1, _mm_add_epi32(_mm_loadu_si128(s + 1),
                                                  _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), w)));
            _mm_storeu_si128(s + 2,
                             _mm_add_epi32(_mm_loadu_si128(s + 2),
                                           _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), w)));
            _mm_storeu_si128(s + 3,
                             _mm_add_epi32(_mm_loadu_si128(s + 3),
                                           _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), w)));
        }
        for (size_t i = vectorSamples; i < samples; ++i)
            sum[i] += weights[k] * a[i] + weightB * b[i];
    }
    // Rounds each vertical sum, shifts it down to 6 fractional bits and packs it to int16 with
    // saturation.
    const __m128i round = _mm_set1_epi32(1 << (kBetweenShift - 1));
    for (size_t i = 0; i < vectorSamples; i += 8) {
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + i));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + i + 4));
        const __m128i packed =
            _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(s0, round), kBetweenShift),
                            _mm_srai_epi32(_mm_add_epi32(s1, round), kBetweenShift));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(between.data() + i), packed);
    }
    for (size_t i = vectorSamples; i < samples; ++i)
        between[i] = int16_t((sum[i] + (1 << (kBetweenShift - 1))) >> kBetweenShift);
}

void horizontalPass(const std::vector<int16_t>& between, const Taps& taps, uchar* out,
                    bool premultiplied)
{
    const int targetWidth = int(taps.first.size());
    const __m128i round = _mm_set1_epi32(1 << (kFinalShift - 1));
    for (int x = 0; x < targetWidth; ++x, out += 4) {
        const int16_t* weights = taps.weights.data() + size_t(x) * size_t(taps.width);
        // Points at the four 16-bit channels of this output's first source pixel.
        const int16_t* in = between.data() + size_t(taps.first[size_t(x)]) * 4;
        const int count = taps.count[size_t(x)];
        __m128i sum = _mm_setzero_si128();
        int k = 0;
        for (; k + 1 < count; k += 2) {
            // Two pixels, c0 c1 c2 c3 c0 c1 c2 c3, into c0 c0 c1 c1 c2 c2 c3 c3.
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k * 4));
            const __m128i paired = _mm_unpacklo_epi16(pixels, _mm_srli_si128(pixels, 8));
            // Each lane adds channel n of pixel k times weights[k] and channel n of pixel k + 1
            // times weights[k + 1].
            sum =
                _mm_add_epi32(sum, _mm_madd_epi16(paired, weightPair(weights[k], weights[k + 1])));
        }
        // A leftover odd pixel is paired with zeros. The 8-byte load reads only that one pixel.
        if (k < count) {
            const __m128i pixel = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + k * 4));
            const __m128i paired = _mm_unpacklo_epi16(pixel, _mm_setzero_si128());
            sum = _mm_add_epi32(sum, _mm_madd_epi16(paired, weightPair(weights[k], 0)));
        }
        // Premultiplied pixels go through finishPixel() to clamp colours to alpha. Other pixels
        // are rounded and shifted, and the two packs saturate them to 0 .. 255, leaving the pixel
        // in the four low bytes.
        if (premultiplied) {
            alignas(16) int32_t c[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(c), sum);
            finishPixel(c[0], c[1], c[2], c[3], out, true);
            continue;
        }
        const __m128i shifted = _mm_srai_epi32(_mm_add_epi32(sum, round), kFinalShift);
        const __m128i words = _mm_packs_epi32(shifted, shifted);
        const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out, &bytes, 4);
    }
}

#else

// Scalar vertical pass: adds each tap's source row times its weight, then rounds and shifts to the
// intermediate precision.
void verticalPass(const QImage& source, const Taps& taps, int row, std::vector<int32_t>& sums,
                  std::vector<int16_t>& between)
{
    const size_t samples = size_t(source.width()) * 4;
    std::fill(sums.begin(), sums.end(), 0);
    const int16_t* weights = taps.weights.data() + size_t(row) * size_t(taps.width);
    for (int k = 0; k < taps.count[size_t(row)]; ++k) {
        const uchar* in = source.constScanLine(taps.first[size_t(row)] + k);
        const int32_t weight = weights[k];
        int32_t* sum = sums.data();
        for (size_t i = 0; i < samples; ++i)
            sum[i] += weight * in[i];
    }
    for (size_t i = 0; i < samples; ++i)
        between[i] = int16_t((sums[i] + (1 << (kBetweenShift - 1))) >> kBetweenShift);
}

// Scalar horizontal pass: weights each source pixel's four intermediate channels for one output
// pixel, then finishPixel() rounds and clamps them.
void horizontalPass(const std::vector<int16_t>& between, const Taps& taps, uchar* out,
                    bool premultiplied)
{
    const int targetWidth = int(taps.first.size());
    for (int x = 0; x < targetWidth; ++x, out += 4) {
        const int16_t* weights = taps.weights.data() + size_t(x) * size_t(taps.width);
        const int16_t* in = between.data() + size_t(taps.first[size_t(x)]) * 4;
        int32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (int k = 0; k < taps.count[size_t(x)]; ++k, in += 4) {
            const int32_t weight = weights[k];
            c0 += weight * in[0];
            c1 += weight * in[1];
            c2 += weight * in[2];
            c3 += weight * in[3];
        }
        finishPixel(c0, c1, c2, c3, out, premultiplied);
    }
}

#endif

} // namespace

QImage resampleImage(const QImage& image, QSize size)
{
    // An empty target size or a null image gives a null image.
    if (size.isEmpty() || image.isNull())
        return {};
    QImage source = image;
    const QImage::Format format = image.format();
    // These three formats are read as they are. Any other is converted to premultiplied RGBA when
    // it has alpha, so that colour under transparent pixels cannot spread into visible ones, and
    // to RGBX otherwise.
    if (format != QImage::Format_RGBX8888 && format != QImage::Format_RGB32 &&
        format != QImage::Format_RGBA8888_Premultiplied) {
        source =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_RGBA8888_Premultiplied
                                                          : QImage::Format_RGBX8888);
    }
    // At the same size the converted image is returned unfiltered.
    if (source.size() == size)
        return source;
    const bool premultiplied = source.format() == QImage::Format_RGBA8888_Premultiplied;
    const Taps vertical = makeTaps(source.height(), size.height());
    const Taps horizontal = makeTaps(source.width(), size.width());
    QImage result(size, source.format());
    // A result that cannot be allocated gives a null image.
    if (result.isNull())
        return {};
    // One row of sums and one row of intermediate samples, each 4 values per source pixel, are
    // reused for every output row.
    std::vector<int32_t> sums(size_t(source.width()) * 4);
    std::vector<int16_t> between(sums.size());
    for (int y = 0; y < size.height(); ++y) {
        verticalPass(source, vertical, y, sums, between);
        horizontalPass(between, horizontal, result.scanLine(y), premultiplied);
    }
    return result;
}

} // namespace mv
