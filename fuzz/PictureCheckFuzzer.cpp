// The message pipeline's picture checker: the structure walk of JPEG, GIF and PNG files.
#include "mail/body/PictureCheck.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const PictureFormat sniffed = pictureFormatOf(bytes);
    FUZZ_ASSERT(sniffed == PictureFormat::Unknown || !pictureMimeType(sniffed).isEmpty());
    // Every walker on every input, not only on the one its signature picks.
    for (PictureFormat format : {PictureFormat::Jpeg, PictureFormat::Gif, PictureFormat::Png})
        (void)pictureDamage(bytes, format);
    for (PictureFormat format : {PictureFormat::Jpeg, PictureFormat::Gif, PictureFormat::Png})
        (void)declaredPictureSize(bytes, format);
    FUZZ_ASSERT(pictureDamage(bytes, PictureFormat::Unknown).isEmpty());
    return 0;
}
