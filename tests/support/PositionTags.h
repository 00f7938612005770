#pragma once

// The GPS position as exiftool, an independent reader, finds it in a JPEG, and the facts beside
// it that a copy must keep. Shared by the tests of every path that makes scaled copies.

#include "tests/support/TestPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// Made by tests/data/host/make-fixtures: EXIF and XMP positions, a date, a camera, an IPTC
// place name and an XMP title.
inline const QString kPhotoWithPosition =
    testData(QStringLiteral("host/photo-with-gps-position.jpg"));

// group:tag to value, numbers as numbers.
inline QJsonObject exiftoolTags(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("exiftool"), {"-j", "-G", "-n", "-a", path});
    if (!process.waitForFinished(30000))
        return {};
    const QJsonArray files = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    return files.isEmpty() ? QJsonObject() : files.first().toObject();
}

// The tags that tell where the photo was taken (EXIF GPS..., XMP GPS...); exiftool's own
// composites are made from those and left aside.
inline QStringList positionTags(const QJsonObject& tags)
{
    QStringList found;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (it.key().contains(QLatin1String(":GPS")) &&
            !it.key().startsWith(QLatin1String("Composite:")))
            found.append(it.key());
    }
    return found;
}

// The facts of kPhotoWithPosition that stay in every copy.
inline const QStringList kKeptFacts = {"EXIF:DateTimeOriginal", "EXIF:Model", "IPTC:City",
                                       "IPTC:Country-PrimaryLocationName", "XMP:Title"};

// The position tags every copy that keeps the position has.
inline const QStringList kPositionTags = {"EXIF:GPSLatitude", "EXIF:GPSLongitude",
                                          "EXIF:GPSAltitude", "XMP:GPSLatitude",
                                          "XMP:GPSLongitude", "XMP:GPSAltitude"};

// Empty when the copy keeps the facts of the original and has the position exactly when
// keepLocation; else what is wrong.
inline QString checkCopy(const QString& copy, bool keepLocation)
{
    const QJsonObject original = exiftoolTags(kPhotoWithPosition);
    const QJsonObject tags = exiftoolTags(copy);
    if (tags.isEmpty())
        return QStringLiteral("exiftool read nothing from %1").arg(copy);
    for (const QString& fact : kKeptFacts) {
        if (!original.contains(fact) || tags[fact] != original[fact])
            return QStringLiteral("%1 not kept").arg(fact);
    }
    const QStringList found = positionTags(tags);
    if (!keepLocation && !found.isEmpty())
        return QStringLiteral("position left in: %1").arg(found.join(u' '));
    for (const QString& tag : keepLocation ? kPositionTags : QStringList()) {
        if (tags[tag] != original[tag])
            return QStringLiteral("%1 not kept").arg(tag);
    }
    return {};
}

} // namespace testsupport
