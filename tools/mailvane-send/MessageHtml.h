#pragma once

#include "mail/body/MessageBody.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace mv {

struct MessageHtmlInput
{
    QString workingFolder; // where the "Blank" design is written
    QString htmlFile;      // the body as given by the user; empty: the "Blank" design
    QStringList photos;    // the user's photo files: their facts fill the design's tags
    QString fromName;      // the account's sender name and address, for the sender tags
    QString fromAddress;
};

// The HTML of the message before the pipeline (writeMessageBody) points its pictures at their
// parts. With an HTML file, its text (a byte order mark chooses the encoding; without one UTF-8,
// or Latin-1 when it is not valid UTF-8). Without one, the "Blank" design expanded in image-block
// mode with one picture per photo and the photo facts of each as its tag values; each picture
// gets a name of its own, which `pictures[i].reference` is set to, so that photos of the same
// file name from different folders stay apart.
Result<QString> messageHtml(const MessageHtmlInput& input, QList<PlacedPicture>& pictures);

} // namespace mv
