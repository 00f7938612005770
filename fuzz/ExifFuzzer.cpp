// The host's own EXIF reader: orientation and embedded thumbnail of a JPEG file or a bare
// TIFF body, from damaged and hostile data.
#include "host/imageservices/JpegExif.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    for (const JpegExif& exif : {readJpegExif(bytes), readExifBody(bytes)}) {
        FUZZ_ASSERT(exif.orientation >= 1 && exif.orientation <= 8);
        // The thumbnail is a copy of bytes inside the input, never more.
        FUZZ_ASSERT(exif.thumbnail.size() <= qsizetype(size));
    }
    return 0;
}
