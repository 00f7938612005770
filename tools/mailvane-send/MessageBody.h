#pragma once

#include <QString>
#include <QStringList>

namespace mv {

struct MessageBodyInput
{
    QString workingFolder;   // where "message.htm" (and "empty.htm") are written
    QString htmlFile;        // the body as given by the user; empty: the "Blank" design
    QStringList photos;      // the user's photo files: their facts fill the design's tags
    QStringList photoCopies; // what is sent, one per photo: the body refers to these names
    QString fromName;        // the account's sender name and address, for the sender tags
    QString fromAddress;
};

struct MessageBody
{
    QString path; // "message.htm" in the working folder
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Writes the message's HTML body as "message.htm" (UTF-8) into the working folder.
// Without an HTML file, the photos go into the "Blank" design, expanded in image-block mode with
// the photo facts of each photo as its tag values. With one, its text is the body (a byte order
// mark chooses its encoding; without one UTF-8, or Latin-1 when it is not valid UTF-8).
// Either way, every picture the body names by the file name of a photo copy is pointed at that
// photo's part of the message ("cid:"), see ReferencePicturesByContentId.
MessageBody writeMessageBody(const MessageBodyInput& input);

} // namespace mv
