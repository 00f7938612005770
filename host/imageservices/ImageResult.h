#pragma once

#include <QImage>
#include <QString>

namespace mv {

// A decoded picture or the reason there is none. Damaged files and non-images are ordinary
// results here, never exceptions or crashes.
struct ImageResult
{
    QImage image;
    QString error;

    bool ok() const { return error.isEmpty() && !image.isNull(); }
    static ImageResult success(QImage image) { return {std::move(image), {}}; }
    static ImageResult failure(QString error) { return {{}, std::move(error)}; }
};

} // namespace mv
