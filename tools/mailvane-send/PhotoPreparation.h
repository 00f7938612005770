#pragma once

#include "mail/body/MessageBody.h"
#include "platform/Result.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace mv {

// How the photos go into the message.
struct PhotoMode
{
    bool asIs = true;          // JPEG and GIF files unchanged; other formats converted to JPEG
    QSize box;                 // without asIs: scaled down to fit (never up) ...
    int quality = 80;          // ... and compressed as JPEG at this quality (0 to 100)
    bool keepLocation = false; // scaled copies keep the photos' GPS position
};

// JPEG quality of the conversion of a photo that is neither JPEG nor GIF in as-is mode.
inline constexpr int kConversionQuality = 95;

// The photo's error when it is not a file or not an image (by content); empty when usable.
QString checkPhotoFile(const QString& path);

// The photos as pictures of the message, in order. JPEG and GIF files sent as they are are read
// in place, never copied; converted and scaled photos are written into `folder` ("1.jpg",
// "2.jpg", ...). Each keeps the photo's file name for the recipient, except that a photo sent
// as JPEG or GIF whose extension does not say so gets ".jpg" or ".gif". Before a photo is
// converted or scaled its file is checked whole (PictureCheck), so a damaged photo is refused
// in every mode with the same text; photos read in place are checked by the message pipeline.
// cancelled() is asked before each photo; a cancelled run fails cancelled.
Result<QList<PlacedPicture>> preparePhotos(const QStringList& photos, const QString& folder,
                                           const PhotoMode& mode,
                                           const std::function<bool()>& cancelled);

} // namespace mv
