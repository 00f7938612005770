#pragma once

#include "platform/Result.h"

#include <QByteArrayView>
#include <QSize>
#include <QString>

namespace mv {

// The picture formats a message carries: the ones every mail program shows.
enum class PictureFormat
{
    Unknown,
    Jpeg,
    Gif,
    Png
};

// The format by the file's first bytes (never by its name).
PictureFormat pictureFormatOf(QByteArrayView head);

// The MIME type of a format ("image/jpeg", ...); empty for Unknown.
QByteArray pictureMimeType(PictureFormat format);

// Checks that the bytes hold a whole picture, by walking the file's structure without decoding
// it (fast enough for every photo of a message): a JPEG's segments up to its first scan and its
// end marker (the scans are looked through only when the file does not end with that marker, as
// a cut-off one does not), a GIF's blocks up to its trailer (a file that ends right after a
// complete picture, without the trailer, passes, as browsers show it), a PNG's chunks up to IEND.
// Empty when the picture is whole, else why not ("the file ends early"). Unknown formats are not
// judged.
QString pictureDamage(QByteArrayView data, PictureFormat format);

// The size the picture's header declares, which is what a program that shows it allocates for:
// a JPEG's frame, a GIF's screen grown to hold each of its pictures, a PNG's header. Invalid when
// the walk finds no such header (Unknown formats, most damaged files).
QSize declaredPictureSize(QByteArrayView data, PictureFormat format);

// Reads the file and gives its format; a damaged JPEG, GIF or PNG fails with
// "<name> is damaged: <why>", one whose declared size is beyond the limits of every picture
// from outside (platform/PictureLimits.h) with "<name> is too large (...)" (or "... declares no
// picture size"), an unreadable file with "Cannot read <name>: <why>". `name` is how the user
// knows the file (usually its path). Whatever way a picture was prepared, this is the check
// before it leaves. `declaredSize`, when given, receives the size the header declares.
Result<PictureFormat> checkPictureFile(const QString& path, const QString& name,
                                       QSize* declaredSize = nullptr);

} // namespace mv
