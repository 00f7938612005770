#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace mv {

// The picture an image of a design asks for while the design is loaded into the editor: the
// source text names a file of the working folder ("images/frame.gif" or "images\frame.gif";
// names compared without regard to letter case, as the designs expect). Only JPEG (".jpg",
// ".jpeg", ".jpe"), BMP (".bmp") and GIF (".gif") files are loaded, by the extension of the
// name, in any letter case.
//
// Nothing, so that the editor draws its placeholder, when the name leads outside the working
// folder (absolute, a drive letter, "..", through a symbolic link), names another kind of
// file, or when the file is missing, is not a regular file or cannot be decoded.
//
// With a valid box, a larger picture is decoded to fit it (a JPEG by DCT scaling straight to
// about that size), for pictures shown smaller than they are.
std::optional<QImage> loadDesignPicture(const QString& workingFolder, const QString& source,
                                        QSize box = {});

// A picture the user placed in the message from outside the working folder, by its absolute
// path, shown again after the message was rebuilt. Read as any picture from outside is: a
// regular file only (never waiting on a named pipe or reading a device), of limited size, its
// declared dimensions checked before decoding. Nothing when it cannot be shown.
// A valid box: as for loadDesignPicture().
std::optional<QImage> loadPlacedPicture(const QString& path, QSize box = {});

} // namespace mv
