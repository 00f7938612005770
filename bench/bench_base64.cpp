// Throughput of the MIME base64 encoder, used the way the message writer uses it: a file's data
// encoded block by block (57 x 1024 input bytes, whole lines) into one reused output buffer.
//
// Usage: bench_base64 FILE [SECONDS]
// Prints: "<input bytes> bytes, <runs> runs in <seconds> s: <MB/s> MB/s" (MB = 10^6 bytes of
// input per second), after encoding the file's data over and over for at least SECONDS
// (default 2).

#include "mail/mime/Base64.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

constexpr qsizetype Block = mv::kBase64LineInput * 1024;

// Returns a checksum of the output, so that the work cannot be optimised away.
unsigned encodeOnce(const QByteArray& data, std::vector<char>& out)
{
    unsigned sum = 0;
    const auto* in = reinterpret_cast<const uchar*>(data.constData());
    for (qsizetype at = 0; at < data.size(); at += Block) {
        const qsizetype size = std::min(Block, data.size() - at);
        const char* end = mv::encodeBase64Lines(in + at, size, out.data());
        sum += uchar(end[-3]);
    }
    return sum;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_base64 FILE [SECONDS]\n");
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_base64: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray data = file.readAll();
    const double minimumSeconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    std::vector<char> out(size_t(mv::base64LinesSize(Block)));

    encodeOnce(data, out); // warm the caches and the page tables
    QElapsedTimer timer;
    timer.start();
    int runs = 0;
    unsigned sum = 0;
    do {
        sum += encodeOnce(data, out);
        ++runs;
    } while (timer.nsecsElapsed() < qint64(minimumSeconds * 1e9));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double rate = double(data.size()) * runs / seconds / 1e6;
    std::printf("%lld bytes, %d runs in %.3f s: %.1f MB/s (checksum %u)\n",
                static_cast<long long>(data.size()), runs, seconds, rate, sum);
    return 0;
}
