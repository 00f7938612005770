#include "profiles/maker/GifWriter.h"

#include <QtEndian>

#include <unordered_map>

namespace {

constexpr int MaxCodeSize = 12;
constexpr int TableSize = 1 << MaxCodeSize;

void appendLe16(QByteArray& out, int value)
{
    char bytes[2];
    qToLittleEndian(quint16(value), bytes);
    out.append(bytes, 2);
}

// Codes packed least significant bit first, as GIF stores them.
class CodeWriter
{
  public:
    void write(int code, int size)
    {
        m_pending |= quint32(code) << m_pendingBits;
        m_pendingBits += size;
        while (m_pendingBits >= 8) {
            m_bytes.append(char(m_pending & 0xff));
            m_pending >>= 8;
            m_pendingBits -= 8;
        }
    }

    QByteArray finish()
    {
        if (m_pendingBits > 0)
            m_bytes.append(char(m_pending & 0xff));
        m_pending = 0;
        m_pendingBits = 0;
        return m_bytes;
    }

  private:
    QByteArray m_bytes;
    quint32 m_pending = 0;
    int m_pendingBits = 0;
};

// LZW as GIF uses it: variable-width codes starting at minimumCodeSize + 1 bits, a clear code
// first and whenever the table is full, an end code last.
QByteArray compress(const QImage& image, int minimumCodeSize)
{
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minimumCodeSize + 1;
    int nextCode = endCode + 1;
    std::unordered_map<int, int> table; // (prefix code << 8 | pixel) -> code

    CodeWriter out;
    out.write(clearCode, codeSize);
    int prefix = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int pixel = line[x];
            if (prefix < 0) {
                prefix = pixel;
                continue;
            }
            const int key = prefix << 8 | pixel;
            if (const auto found = table.find(key); found != table.end()) {
                prefix = found->second;
                continue;
            }
            out.write(prefix, codeSize);
            // The reader adds the same entry one code later and widens its codes as soon as
            // the entry's number no longer fits, so the writer widens at the same entry.
            table.emplace(key, nextCode);
            if (nextCode >= (1 << codeSize) && codeSize < MaxCodeSize)
                ++codeSize;
            if (++nextCode == TableSize) {
                out.write(clearCode, codeSize);
                table.clear();
                codeSize = minimumCodeSize + 1;
                nextCode = endCode + 1;
            }
            prefix = pixel;
        }
    }
    if (prefix >= 0) {
        out.write(prefix, codeSize);
        // The reader counts an entry for this last code as well before it reads the end code.
        if (nextCode >= (1 << codeSize) && codeSize < MaxCodeSize)
            ++codeSize;
    }
    out.write(endCode, codeSize);
    return out.finish();
}

} // namespace

QByteArray gifFromIndexedImage(const QImage& image)
{
    const QList<QRgb> palette = image.colorTable();
    if (image.format() != QImage::Format_Indexed8 || palette.isEmpty() || palette.size() > 256 ||
        image.width() > 0xffff || image.height() > 0xffff)
        return {};

    // The colour table holds 2^(bits) entries, at least 2; LZW starts from at least 2 bits.
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    const int minimumCodeSize = qMax(2, bits);

    QByteArray gif("GIF89a");
    appendLe16(gif, image.width());
    appendLe16(gif, image.height());
    gif.append(char(0x80 | (bits - 1) << 4 | (bits - 1))); // global table, its size
    gif.append(char(0));                                   // background colour
    gif.append(char(0));                                   // square pixels
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb colour = i < palette.size() ? palette.at(i) : qRgb(0, 0, 0);
        gif.append(char(qRed(colour)));
        gif.append(char(qGreen(colour)));
        gif.append(char(qBlue(colour)));
    }

    gif.append(',');
    appendLe16(gif, 0);
    appendLe16(gif, 0);
    appendLe16(gif, image.width());
    appendLe16(gif, image.height());
    gif.append(char(0)); // no local table, not interlaced

    gif.append(char(minimumCodeSize));
    const QByteArray data = compress(image, minimumCodeSize);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype length = qMin<qsizetype>(255, data.size() - at);
        gif.append(char(length));
        gif.append(data.constData() + at, length);
    }
    gif.append(char(0)); // end of the image data
    gif.append(';');     // end of the file
    return gif;
}
