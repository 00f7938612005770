/*
 * Builds the Blank design's page from the fixed lines above, putting kBlankPhotoWidth in place of
 * "%1", and saves it as kBlankDesignFileName in the given folder through QSaveFile, returning the
 * path or a translated failure.
 */
#include "templates/BlankDesign.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace mv {

namespace {

// The photo's line is written with kBlankPhotoWidth.
const char* const kBlankDesignLines[] = {
    "<html>",
    "<head>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
    "<title>Message</title>",
    "</head>",
    "<body>",
    "< %BeginImageContent% >",
    "<span data-mailvane-photo-width=\"%1\">< %ImageSource% ></span>",
    "< %EndImageContent% >",
    "</body>",
    "</html>",
};

} // namespace

Result<QString> writeBlankDesign(const QString& folder)
{
    QByteArray text;
    // Each line gets CR LF appended; with a width of 640 the photo line's "%1" becomes "640", and
    // lines without "%1" pass unchanged.
    for (const char* line : kBlankDesignLines)
        text += QByteArray(line).replace("%1", QByteArray::number(kBlankPhotoWidth)) + "\r\n";
    const QString path = QDir(folder).filePath(QLatin1String(kBlankDesignFileName));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, so the earlier file is replaced only when commit()
    // succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        //: %1 is a file, %2 the system's reason.
        return Failure{QCoreApplication::translate("mv::BlankDesign", "Cannot write %1: %2")
                           .arg(path, file.errorString()),
                       file.errorString()};
    return path;
}

} // namespace mv
