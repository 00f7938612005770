#pragma once

#include "host/imageservices/DecodeBudget.h"
#include "platform/Result.h"

#include <QCoreApplication>
#include <QImage>

#include <QByteArrayView>
#include <QSize>

#include <atomic>

namespace mv {

// The picture size a JPEG's header declares, without decoding it; invalid when unreadable.
QSize readJpegSize(QByteArrayView jpeg);

// What a decoding may be told besides the data.
struct JpegDecodeControl
{
    // With a valid box the decoder shrinks the picture while decoding (DCT scaling, much faster
    // than decoding it whole), keeping it about one and a half times as large as fitSize(box)
    // (never larger than the picture) for a better filter to scale down the rest of the way.
    QSize box;
    // Set from another thread to stop the decoding early; it then fails with "Cancelled".
    const std::atomic<bool>* cancel = nullptr;
    // Written with 0 to 100 as the decoding advances, for progress reports.
    std::atomic<int>* percent = nullptr;
    // Name used in the size refusal, e.g. the file's path.
    QString name = QCoreApplication::translate("mv::JpegDecoder", "The picture");
    // Where the memory of the decoding is claimed from, waiting until it fits.
    DecodeBudget* budget = &DecodeBudget::shared();
};

// Decodes a JPEG held in memory, as stored (EXIF orientation is not applied here). A picture
// whose header declares more pixels than the limits of ImageLimits.h allow, or that would need
// more than 512 MB of decoder memory (a progressive one keeps all its coefficients, whatever the
// output size), is refused before anything is allocated for it; otherwise the decoding waits
// until its memory fits into control.budget. A truncated file decodes with the missing part grey; a
// file that is not a readable JPEG gives an error.
Result<QImage> decodeJpeg(QByteArrayView jpeg, const JpegDecodeControl& control);
Result<QImage> decodeJpeg(QByteArrayView jpeg, QSize box = {});

} // namespace mv
