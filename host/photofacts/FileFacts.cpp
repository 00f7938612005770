#include "host/photofacts/FileFacts.h"

#include "host/photofacts/PhotoFactCodes.h"

#include <QDateTime>
#include <QLocale>

namespace mv {

namespace {

QString PositiveNumber(int value)
{
    return value > 0 ? QString::number(value) : QString();
}

// "image/jpeg" -> "JPEG", "image/x-canon-cr2" -> "CANON-CR2".
QString TypeName(const QString& mimeType)
{
    QString name = mimeType.section(QLatin1Char('/'), 1);
    if (name.startsWith(QLatin1String("x-")))
        name.remove(0, 2);
    return name.toUpper();
}

QString Density(QSize dotsPerInch)
{
    if (!dotsPerInch.isValid() || dotsPerInch.isEmpty())
        return {};
    if (dotsPerInch.width() == dotsPerInch.height())
        return QString::number(dotsPerInch.width());
    return QStringLiteral("%1 x %2").arg(dotsPerInch.width()).arg(dotsPerInch.height());
}

} // namespace

QString FactDateTime(const QDateTime& time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QString();
}

QString FileFact(quint16 code, const QFileInfo& file, const PhotoMetadata& metadata)
{
    switch (code) {
    case factcode::FileName:
        return file.fileName();
    case factcode::FileSize:
        return file.exists()
                   ? QLocale().formattedDataSize(file.size(), 2, QLocale::DataSizeTraditionalFormat)
                   : QString();
    case factcode::FileCreatedTime:
        return FactDateTime(file.birthTime());
    case factcode::FileModifiedTime:
        return FactDateTime(file.lastModified());
    case factcode::FileType:
        return TypeName(metadata.mimeType);
    case factcode::FileWidth:
        return PositiveNumber(metadata.pixelSize.width());
    case factcode::FileHeight:
        return PositiveNumber(metadata.pixelSize.height());
    case factcode::FileDPI:
        return Density(metadata.dotsPerInch);
    default:
        return {};
    }
}

} // namespace mv
