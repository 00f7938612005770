#pragma once

#include "mail/body/MessageBody.h"
#include "platform/Result.h"
#include "templates/TemplateItem.h"

#include <QString>
#include <QStringList>

namespace mv {

struct MessageHtmlInput
{
    QString workingFolder; // where the design is written or unpacked
    QString htmlFile;      // the body as given by the user; empty: the design
    TemplateItem design;   // a package or letter of the template list; "Blank" when it has none
    QStringList photos;    // the user's photo files: their facts fill the design's tags
    QString fromName;      // the account's sender name and address, for the sender tags
    QString fromAddress;
};

// The HTML of the message before the pipeline (writeMessageBody) points its pictures at their
// parts. With an HTML file, its text (a byte order mark chooses the encoding; without one UTF-8,
// or Latin-1 when it is not valid UTF-8). Without one, the design expanded as the composer
// expands it when the user chooses it in the template list, with one picture per photo and the
// photo facts of each as its tag values: "Blank" (written into the working folder), or a
// package or letter unpacked there, whose entries are appended to `pictures` (by their paths
// relative to the working folder), so that the pictures the design shows go with the message.
// Each photo gets a name of its own in the design, which `pictures[i].reference` is set to, so
// that photos of the same file name from different folders stay apart, and no photo takes the
// name of a picture of the design. Fails with the text for the user when the package or letter
// cannot be used.
Result<QString> messageHtml(const MessageHtmlInput& input, QList<PlacedPicture>& pictures);

} // namespace mv
