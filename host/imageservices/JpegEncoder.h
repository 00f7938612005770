#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace mv {

struct JpegEncoding
{
    QByteArray data;
    QString error; // empty on success
};

// Compresses a picture as a baseline JFIF file at quality 0 to 100 (clamped). Transparent parts
// are put on white, since JPEG has no transparency and mail readers show it on white.
JpegEncoding encodeJpeg(const QImage& image, int quality);

} // namespace mv
