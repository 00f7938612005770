/*
 * Escapes names into content identifiers byte by byte, and turns archive paths into "/" paths.
 */
#include "mail/mime/ContentId.h"

namespace mv {

namespace {

bool keepsAsIs(uchar c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return c == '.' || c == '-' || c == '_' || c == '/';
}

} // namespace

QString fileNamePart(const QString& path)
{
    // With no "/", lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString contentIdForName(const QString& name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString id;
    // Each UTF-8 byte is kept or escaped on its own: "a b" gives "a=20b", and a two-byte character
    // gives two escapes.
    for (const char c : name.toUtf8()) {
        const uchar u = uchar(c);
        if (keepsAsIs(u)) {
            id += QLatin1Char(c);
        } else {
            id += QLatin1Char('=');
            id += QLatin1Char(kHex[u >> 4]);
            id += QLatin1Char(kHex[u & 15]);
        }
    }
    return id;
}

QString packageEntryPath(const QString& entry)
{
    return QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace mv
