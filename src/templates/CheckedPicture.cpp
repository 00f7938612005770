#include "templates/CheckedPicture.h"

#include "platform/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>

namespace mv {

QImage decodeCheckedPicture(const QByteArray& data, const QByteArray& format, QSize box,
                            bool upright)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // By the content alone: Qt's GIF reader, for one, decodes a file whose signature is gone.
    const QByteArray found = QImageReader::imageFormat(&buffer);
    if (found.isEmpty() || (!format.isEmpty() && found != format.toLower()))
        return {};
    buffer.seek(0);
    QImageReader reader(&buffer, found);
    reader.setAutoTransform(upright);
    const QSize size = reader.size();
    if (!acceptableDeclaredSize(size, data.size()))
        return {};
    if (box.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace mv
