// The thumbnails' JPEG head reader: declared size, EXIF and how much more data a cut-off head
// needs, on whole files and on every kind of prefix.
#include "host/imageservices/JpegHead.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const JpegHead head = parseJpegHead(bytes);
    FUZZ_ASSERT(head.exif.orientation >= 1 && head.exif.orientation <= 8);
    if (head.complete) {
        FUZZ_ASSERT(head.size.isValid());
        FUZZ_ASSERT(head.needed == 0);
    }
    if (head.needed > 0) {
        // Asking for no more than is already there would make the reader loop forever.
        FUZZ_ASSERT(head.needed > bytes.size());
        FUZZ_ASSERT(!head.complete);
    }
    // The reader on disk reads in steps: it must give what the whole data gives.
    const QString path =
        fuzz::writeScratchFile(QStringLiteral("head.jpg"), fuzz::bytesOf(data, size));
    const Result<JpegHead> read = readJpegHead(path);
    const JpegHead fromFile = read.ok() ? read.value() : JpegHead{};
    FUZZ_ASSERT(fromFile.complete == head.complete);
    FUZZ_ASSERT(fromFile.size == head.size);
    FUZZ_ASSERT(fromFile.exif.orientation == head.exif.orientation);
    return 0;
}
