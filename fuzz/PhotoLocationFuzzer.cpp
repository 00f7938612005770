// The resize dialog's check whether a photo says where it was taken (EXIF GPS directory, XMP
// exif:GPS...), on whole files and on every kind of cut-off head.
#include "photos/core/PhotoLocation.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const bool shows = photoDataShowsLocation(bytes);
    // The reader on disk reads the file's head: for data within it, the same answer.
    const QString path =
        fuzz::writeScratchFile(QStringLiteral("photo.jpg"), fuzz::bytesOf(data, size));
    FUZZ_ASSERT(photoShowsLocation(path) == shows);
    return 0;
}
