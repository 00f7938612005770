#include "mail/mime/Base64.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace mv {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters per 12 input bits: one lookup per half of a 3-byte group keeps the
// inner loop free of shifts by 6 and of per-character table reads.
constexpr std::array<std::array<char, 2>, 4096> makePairTable()
{
    std::array<std::array<char, 2>, 4096> table{};
    for (int v = 0; v < 4096; ++v)
        table[v] = {kAlphabet[v >> 6], kAlphabet[v & 63]};
    return table;
}

constexpr auto kPairTable = makePairTable();

inline char* encodeGroup(const uchar* in, char* out)
{
    const quint32 v = (quint32(in[0]) << 16) | (quint32(in[1]) << 8) | in[2];
    std::memcpy(out, kPairTable[v >> 12].data(), 2);
    std::memcpy(out + 2, kPairTable[v & 0xfff].data(), 2);
    return out + 4;
}

// Two groups from one 8-byte big-endian load: six input bytes, eight output characters.
inline char* encodeTwoGroups(const uchar* in, char* out)
{
    quint64 word;
    std::memcpy(&word, in, 8);
    const quint64 v = qFromBigEndian(word);
    const quint32 a = quint32(v >> 40);
    const quint32 b = quint32(v >> 16) & 0xffffff;
    char chars[8];
    std::memcpy(chars, kPairTable[a >> 12].data(), 2);
    std::memcpy(chars + 2, kPairTable[a & 0xfff].data(), 2);
    std::memcpy(chars + 4, kPairTable[b >> 12].data(), 2);
    std::memcpy(chars + 6, kPairTable[b & 0xfff].data(), 2);
    std::memcpy(out, chars, 8);
    return out + 8;
}

// 19 groups: nine double groups read bytes 0 to 55 (never past the line's 57 bytes), the last
// group bytes 54 to 56.
char* encodeFullLine(const uchar* in, char* out)
{
    for (int g = 0; g < 9; ++g)
        out = encodeTwoGroups(in + 6 * g, out);
    out = encodeGroup(in + 54, out);
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}

char* encodeLastLine(const uchar* in, qsizetype size, char* out)
{
    while (size >= 3) {
        out = encodeGroup(in, out);
        in += 3;
        size -= 3;
    }
    if (size > 0) {
        const quint32 v = (quint32(in[0]) << 16) | (size == 2 ? quint32(in[1]) << 8 : 0);
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = size == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

qint64 base64LinesSize(qint64 inputSize)
{
    const qint64 lines = (inputSize + kBase64LineInput - 1) / kBase64LineInput;
    return (inputSize + 2) / 3 * 4 + 2 * lines;
}

char* encodeBase64Lines(const uchar* data, qsizetype size, char* out)
{
    while (size >= kBase64LineInput) {
        out = encodeFullLine(data, out);
        data += kBase64LineInput;
        size -= kBase64LineInput;
    }
    if (size > 0)
        out = encodeLastLine(data, size, out);
    return out;
}

QByteArray encodeBase64Lines(const QByteArray& data)
{
    QByteArray out(base64LinesSize(data.size()), Qt::Uninitialized);
    encodeBase64Lines(reinterpret_cast<const uchar*>(data.constData()), data.size(), out.data());
    return out;
}

} // namespace mv
