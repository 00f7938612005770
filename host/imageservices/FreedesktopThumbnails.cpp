#include "host/imageservices/FreedesktopThumbnails.h"

#include "host/imageservices/FitSize.h"
#include "host/imageservices/PictureFile.h"
#include "host/imageservices/Resampler.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <array>
#include <cstdio>
#include <sys/stat.h>

namespace mv {
namespace {

struct SizeClass
{
    int size;
    const char* folder;
};
constexpr std::array<SizeClass, 4> kSizeClasses = {
    {{128, "normal"}, {256, "large"}, {512, "x-large"}, {1024, "xx-large"}}};
// The classes this program writes.
constexpr int kWrittenClasses = 2;
// Larger than any sensible thumbnail (1024 x 1024 pixels, uncompressed).
constexpr qint64 kMaxThumbnailFileSize = 5 * 1024 * 1024;

// GLib's set of bytes left as they are in the path of a file URI (g_filename_to_uri), so that
// the MD5 names match those that GLib-based file managers compute.
bool keptInUri(uchar c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '=':
    case '@':
    case '_':
    case '~':
        return true;
    default:
        return false;
    }
}

// Creates the missing folders of path, each only for its owner, as the standard asks.
bool makePrivatePath(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).path();
    if (parent != path && !makePrivatePath(parent))
        return false;
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || QFileInfo(path).isDir();
}

// zlib data as a PNG holds it, without the length prefix qUncompress() wants.
QByteArray inflate(const QByteArray& data)
{
    QByteArray prefixed(4, '\0');
    prefixed[2] = char(4); // a first guess of 1 KB; qUncompress() grows it as needed
    return qUncompress(prefixed + data);
}

// The text chunks of a PNG before its pixels (tEXt, zTXt and iTXt), read without decoding
// anything: Qt's reader cannot give keys that contain "::".
QHash<QByteArray, QByteArray> pngTexts(const QByteArray& png)
{
    QHash<QByteArray, QByteArray> texts;
    if (!png.startsWith("\x89PNG\r\n\x1A\n"))
        return texts;
    qsizetype pos = 8;
    while (pos + 8 <= png.size()) {
        const quint32 length = (quint32(quint8(png[pos])) << 24) | (quint8(png[pos + 1]) << 16) |
                               (quint8(png[pos + 2]) << 8) | quint8(png[pos + 3]);
        const QByteArray type = png.mid(pos + 4, 4);
        if (type == "IDAT" || type == "IEND" || length > quint32(png.size() - pos - 12))
            break;
        const QByteArray data = png.mid(pos + 8, qsizetype(length));
        const qsizetype zero = data.indexOf('\0');
        if (zero > 0 && type == "tEXt") {
            texts.insert(data.left(zero), data.mid(zero + 1));
        } else if (zero > 0 && type == "zTXt" && data.size() > zero + 2) {
            texts.insert(data.left(zero), inflate(data.mid(zero + 2)));
        } else if (zero > 0 && type == "iTXt" && data.size() > zero + 2) {
            // Compression flag and method, then language and translated keyword, each ended by
            // a zero, then the text.
            const bool compressed = data[zero + 1] != 0;
            const qsizetype language = data.indexOf('\0', zero + 3);
            const qsizetype translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
            if (translated > 0) {
                const QByteArray text = data.mid(translated + 1);
                texts.insert(data.left(zero), compressed ? inflate(text) : text);
            }
        }
        pos += 12 + qsizetype(length);
    }
    return texts;
}

qint64 modificationTime(const QString& photo)
{
    struct stat info;
    if (::stat(QFile::encodeName(photo).constData(), &info) != 0)
        return -1;
    return qint64(info.st_mtime);
}

} // namespace

FreedesktopThumbnails::FreedesktopThumbnails(const QString& root) : m_root(root)
{
    if (m_root.isEmpty()) {
        m_root = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                 QStringLiteral("/thumbnails");
    }
}

QByteArray FreedesktopThumbnails::fileUri(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QByteArray uri("file://");
    uri.reserve(uri.size() + bytes.size() * 3);
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if (keptInUri(c)) {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

QString FreedesktopThumbnails::thumbnailPath(const QString& photo, int classSize) const
{
    const char* folder = "normal";
    for (const SizeClass& sizeClass : kSizeClasses) {
        if (sizeClass.size == classSize)
            folder = sizeClass.folder;
    }
    const QByteArray md5 =
        QCryptographicHash::hash(fileUri(photo), QCryptographicHash::Md5).toHex();
    return QStringLiteral("%1/%2/%3.png").arg(m_root, QLatin1String(folder), QLatin1String(md5));
}

QImage FreedesktopThumbnails::find(const QString& photo, int size) const
{
    const qint64 mtime = modificationTime(photo);
    if (mtime < 0 || size <= 0)
        return {};
    const QByteArray uri = fileUri(photo);
    const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    for (const SizeClass& sizeClass : kSizeClasses) {
        if (sizeClass.size < size && sizeClass.size != kSizeClasses.back().size)
            continue;
        const QString path = QStringLiteral("%1/%2/%3.png")
                                 .arg(m_root, QLatin1String(sizeClass.folder), QLatin1String(md5));
        // The cache is shared with other programs: whatever lies under the name is not trusted.
        QFile file;
        if (!openPictureFile(file, path) || file.size() > kMaxThumbnailFileSize)
            continue;
        const QByteArray png = file.readAll();
        // The text chunks come before the pixels, so a stale thumbnail is not decoded.
        const QHash<QByteArray, QByteArray> texts = pngTexts(png);
        if (texts.value("Thumb::URI") != uri)
            continue;
        bool number = false;
        // Some programs write the time with a fraction of a second; the whole seconds count.
        const double written = texts.value("Thumb::MTime").toDouble(&number);
        if (!number || qint64(written) != mtime)
            continue;
        QImage image = QImage::fromData(png, "PNG");
        if (image.isNull())
            continue;
        // Smaller than its class means the photo itself is that small; smaller than asked for
        // otherwise is of no use.
        const int longer = std::max(image.width(), image.height());
        if (longer < size && longer >= sizeClass.size)
            continue;
        const QSize fitted = fitSize(image.size(), QSize(size, size));
        return fitted == image.size() ? image : resampleImage(image, fitted);
    }
    return {};
}

bool FreedesktopThumbnails::store(const QString& photo, QSize photoSize,
                                  const QImage& picture) const
{
    const QString absolute = QDir::cleanPath(QFileInfo(photo).absoluteFilePath());
    if (picture.isNull() || absolute.startsWith(m_root + QLatin1Char('/')))
        return false;
    const qint64 mtime = modificationTime(photo);
    if (mtime < 0)
        return false;
    const qint64 fileSize = QFileInfo(photo).size();
    bool stored = false;
    for (int i = 0; i < kWrittenClasses; ++i) {
        const SizeClass& sizeClass = kSizeClasses[size_t(i)];
        const QSize size = fitSize(photoSize.isValid() ? photoSize : picture.size(),
                                   QSize(sizeClass.size, sizeClass.size));
        // Never from a picture smaller than the thumbnail it would make.
        if (size.width() > picture.width() || size.height() > picture.height())
            continue;
        QImage thumbnail = size == picture.size() ? picture : resampleImage(picture, size);
        thumbnail = thumbnail.convertToFormat(thumbnail.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                          : QImage::Format_RGB32);
        thumbnail.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(fileUri(photo)));
        thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
        thumbnail.setText(QStringLiteral("Thumb::Size"), QString::number(fileSize));
        if (photoSize.isValid()) {
            thumbnail.setText(QStringLiteral("Thumb::Image::Width"),
                              QString::number(photoSize.width()));
            thumbnail.setText(QStringLiteral("Thumb::Image::Height"),
                              QString::number(photoSize.height()));
        }
        thumbnail.setText(QStringLiteral("Software"), QStringLiteral("Mailvane"));
        const QString target = thumbnailPath(photo, sizeClass.size);
        const QString folder = QFileInfo(target).path();
        if (!makePrivatePath(folder))
            return stored;
        // QTemporaryFile makes the file readable by its owner only, as the standard asks.
        QTemporaryFile temporary(folder + QStringLiteral("/.mailvane-XXXXXX.png"));
        if (!temporary.open())
            continue;
        // Encoded in memory first: Qt's PNG writer loses its row buffer when the file under it
        // fails part way (a full disk).
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // A faster zlib level than the default: a third of the time for a tenth more bytes.
        writer.setQuality(75);
        if (!writer.write(thumbnail) || temporary.write(png) != png.size() || !temporary.flush())
            continue;
        // rename() replaces an older thumbnail in one step: readers see the old or the new.
        if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                        QFile::encodeName(target).constData()) == 0) {
            temporary.setAutoRemove(false);
            stored = true;
        }
    }
    return stored;
}

} // namespace mv
