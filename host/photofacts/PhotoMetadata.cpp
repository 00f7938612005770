#include "host/photofacts/PhotoMetadata.h"

#include "host/imageservices/PictureFile.h"
#include "host/photofacts/JfifDensity.h"
#include "host/photofacts/MetadataText.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <cstring>

namespace mv {

namespace {

void append(QHash<QString, QString>& values, const QString& key, const QString& text)
{
    if (text.isEmpty())
        return;
    QString& value = values[key];
    value = value.isEmpty() ? text : value + QStringLiteral(", ") + text;
}

QString exifText(const Exiv2::Exifdatum& datum, const Exiv2::ExifData& exif)
{
    // The comment's own text: print() would put "charset=..." in front of it.
    if (const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&datum.value()))
        return oneLine(decodeMetadataText(comment->comment()));
    return oneLine(decodeMetadataText(datum.print(&exif)));
}

void readExif(const Exiv2::ExifData& exif, PhotoMetadata& metadata)
{
    for (const Exiv2::Exifdatum& datum : exif) {
        const std::string group = datum.groupName();
        // The main image and its EXIF directory; maker notes and the thumbnail's directory
        // describe other things.
        if (group != "Image" && group != "Photo")
            continue;
        metadata.values.insert(QString::fromStdString(datum.key()), exifText(datum, exif));
    }
}

void readIptc(const Exiv2::IptcData& iptc, PhotoMetadata& metadata)
{
    const char* charset = iptc.detectCharset();
    const bool utf8 =
        charset && (std::strcmp(charset, "UTF-8") == 0 || std::strcmp(charset, "ASCII") == 0);
    for (const Exiv2::Iptcdatum& datum : iptc) {
        const std::string bytes = datum.toString();
        const QString text = utf8 ? decodeMetadataText(bytes) : QString::fromLatin1(bytes);
        append(metadata.values, QString::fromStdString(datum.key()), oneLine(text));
    }
}

QString xmpText(const Exiv2::Xmpdatum& datum)
{
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&datum.value())) {
        const auto preferred = alternatives->value_.find("x-default");
        if (preferred != alternatives->value_.end())
            return QString::fromStdString(preferred->second);
        if (!alternatives->value_.empty())
            return QString::fromStdString(alternatives->value_.begin()->second);
        return {};
    }
    return QString::fromStdString(datum.toString()); // lists come joined with ", "
}

void readXmp(const Exiv2::XmpData& xmp, PhotoMetadata& metadata)
{
    for (const Exiv2::Xmpdatum& datum : xmp)
        append(metadata.values, QString::fromStdString(datum.key()), oneLine(xmpText(datum)));
}

// Resolution of the main image in dots per inch from its EXIF tags (unit 2 inch, the default;
// 3 centimetre).
QSize exifDotsPerInch(const Exiv2::ExifData& exif)
{
    const auto x = exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
    const auto y = exif.findKey(Exiv2::ExifKey("Exif.Image.YResolution"));
    if (x == exif.end() || y == exif.end())
        return {};
    const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    const long unitValue = unit == exif.end() ? 2 : unit->toLong();
    if (unitValue != 2 && unitValue != 3)
        return {};
    const double factor = unitValue == 3 ? 2.54 : 1.0;
    const double dpiX = x->toFloat() * factor;
    const double dpiY = y->toFloat() * factor;
    if (!(dpiX >= 1 && dpiY >= 1 && dpiX < 1e6 && dpiY < 1e6))
        return {};
    return {int(std::lround(dpiX)), int(std::lround(dpiY))};
}

QSize jfifDotsPerInch(const QString& path)
{
    QFile file;
    if (!openPictureFile(file, path))
        return {};
    return readJfifDensity(file.read(kJfifHeaderSize));
}

} // namespace

QString PhotoMetadata::firstValue(std::initializer_list<const char*> keys) const
{
    for (const char* key : keys) {
        const QString text = value(QLatin1String(key));
        if (!text.isEmpty())
            return text;
    }
    return {};
}

PhotoMetadata readPhotoMetadata(const QString& path)
{
    // exiv2 reports odd but readable files on standard error; the facts simply leave out what
    // cannot be read. (The level is exiv2's one process-wide setting.)
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    PhotoMetadata metadata;
    // exiv2 opens the file by its name and would wait for ever on a named pipe.
    if (!isReadablePictureFile(path))
        return metadata;
    try {
        Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return metadata;
        // Known from the signature, so a damaged file still says what it is.
        metadata.mimeType = QString::fromStdString(image->mimeType());
        image->readMetadata();
        if (image->pixelWidth() > 0 && image->pixelHeight() > 0)
            metadata.pixelSize = QSize(image->pixelWidth(), image->pixelHeight());
        readExif(image->exifData(), metadata);
        readIptc(image->iptcData(), metadata);
        readXmp(image->xmpData(), metadata);
        metadata.dotsPerInch = exifDotsPerInch(image->exifData());
    } catch (const std::exception&) {
        // Not an image, unreadable or damaged: keep what was read before the failure.
    }
    if (!metadata.dotsPerInch.isValid())
        metadata.dotsPerInch = jfifDotsPerInch(path);
    return metadata;
}

} // namespace mv
