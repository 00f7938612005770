#pragma once

#include <QString>
#include <QStringList>

namespace mv {

// The size of the message as the status bar estimates it: the sizes of the placed pictures'
// files plus those of the applied template's entries in the working folder, read from the file
// system on every call. A missing file adds nothing; a file listed twice counts twice.
qint64 estimateMessageSize(const QStringList& placedFiles, const QStringList& templateFiles,
                           const QString& workingFolder);

// "Message size: " and the estimate as formatByteSize writes it.
QString messageSizeText(qint64 bytes);

// The same beside the server's limit (the whole message as sent, 0 for none): once the estimate
// as sent (the files in base64) comes within 80 % of the limit, "Message size: <as sent> of
// <limit> allowed"; below that, or without a limit, as above.
QString messageSizeText(qint64 bytes, qint64 limitBytes);

} // namespace mv
