/*
 * Bridges a QImage to the host's MvBitmap C view, whose context points back at this HostBitmap.
 * The host's assign callback lands in Assign, which stores a deep copy. After every change,
 * Describe refreshes the view's size, stride, format and pixel pointer from image_.
 */
#include "plugin/hostlink/HostBitmap.h"

namespace mv {

namespace {

void assign(MvBitmap* bitmap, int32_t width, int32_t height, int32_t stride, int32_t format,
            const uint8_t* pixels)
{
    static_cast<HostBitmap*>(bitmap->context)->Assign(width, height, stride, format, pixels);
}

// Only the two shared formats map; any other code gives Format_Invalid, which Assign treats like
// missing pixels and answers with a null image.
QImage::Format qtFormat(int format)
{
    switch (format) {
    case MV_BITMAP_RGB24:
        return QImage::Format_RGB888;
    case MV_BITMAP_ARGB32:
        return QImage::Format_ARGB32;
    default:
        return QImage::Format_Invalid;
    }
}

} // namespace

HostBitmap::HostBitmap() : view_{sizeof(MvBitmap), this, 0, 0, 0, 0, nullptr, assign} {}

HostBitmap::HostBitmap(const QImage& image) : HostBitmap()
{
    // Converting to RGB888 means the view then reports MV_BITMAP_RGB24.
    image_ = image.convertToFormat(QImage::Format_RGB888);
    Describe();
}

void HostBitmap::Assign(int width, int height, int stride, int format, const uint8_t* pixels)
{
    const QImage::Format f = qtFormat(format);
    if (!pixels || width <= 0 || height <= 0 || f == QImage::Format_Invalid) {
        image_ = QImage();
    } else {
        // Deep copy: the host's pixel buffer is only valid during the call.
        image_ = QImage(pixels, width, height, stride, f).copy();
    }
    Describe();
}

void HostBitmap::Describe()
{
    view_.width = image_.width();
    view_.height = image_.height();
    view_.stride = static_cast<int32_t>(image_.bytesPerLine());
    // Any format other than RGB888 is reported as ARGB32, including a null image, whose pixel
    // pointer is null.
    view_.format = image_.format() == QImage::Format_RGB888 ? MV_BITMAP_RGB24 : MV_BITMAP_ARGB32;
    view_.pixels = image_.isNull() ? nullptr : image_.constBits();
}

} // namespace mv
