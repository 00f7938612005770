#pragma once

#include "host/imageservices/JpegEncoder.h"

#include <QByteArrayView>
#include <QSize>

#include <memory>

namespace mv {

// A photo's EXIF, IPTC and XMP data and its colour profile, read from the original so that a
// scaled or converted copy keeps the date, the camera, the caption and the colours. The copy's
// pixels are upright and of a new size, so its EXIF says orientation 1 and the new pixel
// dimensions, and it has no embedded thumbnail (which would show the old picture, and is dead
// weight in a message); XMP is corrected the same way. Tags that describe how the original file
// stored its pixels (a TIFF's strips, bits per sample, sub-images) are left out, and so is a
// colour profile for other than RGB pixels (the copy's pixels are RGB). Where the photo was taken
// (the EXIF GPS directory and XMP's exif:GPS properties) goes only into a copy that is asked to
// keep it: a photo sent to strangers would otherwise tell them where the sender lives. The
// place's name (IPTC city, country) is the user's own caption and stays.
class KeptMetadata
{
  public:
    KeptMetadata();
    ~KeptMetadata();
    KeptMetadata(const KeptMetadata&);
    KeptMetadata& operator=(const KeptMetadata&);

    // Reads what there is from a whole image file held in memory (any format exiv2 knows).
    // Never fails: a damaged or missing block is simply not kept.
    static KeptMetadata read(QByteArrayView file);

    bool isEmpty() const;
    // The orientation the original's EXIF declares (1 to 8; 1 when none).
    int orientation() const;

    // The segments for a JPEG copy whose upright pixels are size. A block too large for a JPEG
    // segment is left out (EXIF first tries without the maker's private notes). The GPS
    // position is left out unless keepLocation.
    JpegMetadata forCopy(QSize size, bool keepLocation = false) const;

    struct Data;

  private:
    std::shared_ptr<const Data> m_data;
};

} // namespace mv
