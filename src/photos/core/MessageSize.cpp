/*
 * Adds up file sizes for the status bar's message size and formats the estimate. Once the base64
 * size nears the server's limit, the text shows that size against the limit.
 */
#include "photos/core/MessageSize.h"

#include "photos/core/FitPlan.h"
#include "platform/FormatByteSize.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>

namespace mv {

namespace {

qint64 fileSize(const QString& path)
{
    struct stat info = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // Only a regular file counts; a folder or device at the path, or a failed stat, adds nothing.
    return S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
}

} // namespace

qint64 estimateMessageSize(const QStringList& placedFiles, const QStringList& templateFiles,
                           const QString& workingFolder)
{
    qint64 total = 0;
    for (const QString& path : placedFiles)
        total += fileSize(path);
    if (!workingFolder.isEmpty()) {
        // Entries are named as the package stores them, with "\" between folders.
        for (QString entry : templateFiles)
            total += fileSize(workingFolder + QLatin1Char('/') + entry.replace(u'\\', u'/'));
    }
    return total;
}

QString messageSizeText(qint64 bytes)
{
    //: %1 is the size, such as "2.48 KBytes"
    return QCoreApplication::translate("mv::MessageSize", "Message size: %1")
        .arg(formatByteSize(bytes));
}

QString messageSizeText(qint64 bytes, qint64 limitBytes)
{
    const qint64 sent = wireBytes(bytes);
    // Tests sent below 80 % of the limit with integers only: a limit of 1000000 and 790000 sent
    // gives 3950000 < 4000000, so the plain text is used.
    if (limitBytes <= 0 || sent * 5 < limitBytes * 4)
        return messageSizeText(bytes);
    return QCoreApplication::translate("mv::MessageSize", "Message size: %1 of %2 allowed")
        .arg(formatByteSize(sent), formatByteSize(limitBytes));
}

} // namespace mv
