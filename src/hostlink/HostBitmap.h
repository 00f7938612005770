#pragma once

#include <mailvane/plugin_api.h>

#include <QImage>

namespace mv {

// A picture exchanged with the host as an MvBitmap: the host assigns its pixels into it
// (thumbnails), or reads the pixels of an image the plug-in wraps (bitmaps to compress).
class HostBitmap
{
  public:
    HostBitmap();
    // Wraps image for the host to read; the image is converted to 24-bit RGB first.
    explicit HostBitmap(const QImage& image);
    HostBitmap(const HostBitmap&) = delete;
    HostBitmap& operator=(const HostBitmap&) = delete;

    MvBitmap* c() { return &m_view; }
    const MvBitmap* c() const { return &m_view; }
    const QImage& image() const { return m_image; }
    void assign(int width, int height, int stride, int format, const uint8_t* pixels);

  private:
    void describe();

    MvBitmap m_view;
    QImage m_image;
};

} // namespace mv
