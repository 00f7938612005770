/*
 * Bridges a QImage and the C MvBitmap view. The view's context points back at the HostBitmap, and
 * its callback lets the host push pixels, which are deep-copied into m_image. describe then
 * refreshes the size, stride, format and pixel pointer the host reads. It must follow every change
 * to m_image so that the pointer matches the current buffer.
 */
#include "hostlink/HostBitmap.h"

namespace mv {

namespace {

void assignFromHost(MvBitmap* bitmap, int32_t width, int32_t height, int32_t stride, int32_t format,
                    const uint8_t* pixels)
{
    static_cast<HostBitmap*>(bitmap->context)->assign(width, height, stride, format, pixels);
}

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

HostBitmap::HostBitmap() : m_view{sizeof(MvBitmap), this, 0, 0, 0, 0, nullptr, assignFromHost} {}

HostBitmap::HostBitmap(const QImage& image) : HostBitmap()
{
    m_image = image.convertToFormat(QImage::Format_RGB888);
    describe();
}

void HostBitmap::assign(int width, int height, int stride, int format, const uint8_t* pixels)
{
    const QImage::Format f = qtFormat(format);
    // Missing pixels, a non-positive size or an unknown format leave a null image: width 0, height
    // 0 and null pixels.
    if (!pixels || width <= 0 || height <= 0 || f == QImage::Format_Invalid) {
        m_image = QImage();
    } else {
        // Deep copy: the host's pixel buffer is only valid during the call.
        m_image = QImage(pixels, width, height, stride, f).copy();
    }
    describe();
}

void HostBitmap::describe()
{
    m_view.width = m_image.width();
    m_view.height = m_image.height();
    m_view.stride = static_cast<int32_t>(m_image.bytesPerLine());
    // Any format other than RGB888, including that of a null image, is reported as ARGB32.
    m_view.format = m_image.format() == QImage::Format_RGB888 ? MV_BITMAP_RGB24 : MV_BITMAP_ARGB32;
    m_view.pixels = m_image.isNull() ? nullptr : m_image.constBits();
}

} // namespace mv
