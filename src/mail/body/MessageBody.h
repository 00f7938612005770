#pragma once

#include "mail/mime/BuildMailMessage.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

// A picture placed in the message: a photo or a picture of a design. Whether it travels depends
// on the body: only the pictures the body shows become parts.
struct PlacedPicture
{
    // The file whose bytes are sent: absolute, or relative to the working folder (a design's
    // entry such as "images/frame.gif").
    QString file;
    // How the body names the picture when that is not `file`: the photo as the user chose it,
    // before it was converted or scaled into `file`, or a name a design was expanded with.
    // Empty: the body names it by `file`.
    QString reference;
    // The file name the recipient sees; empty: the file-name part of `file`.
    QString name;
};

struct MessageBodyInput
{
    QString html;          // the body as exported from the editor or written by hand
    QString workingFolder; // "message.htm" is written here; relative references resolve here
    QList<PlacedPicture> pictures;
    // Hand-written HTML names pictures loosely: also take a reference whose last folder step
    // ("photos/a.jpg", "..\\a.jpg") is the file name of a placed picture (of `reference` when
    // given, else of `file`) or the name the recipient sees.
    bool matchFileNames = false;
};

struct MessageBody
{
    QString file;                   // "message.htm" in the working folder, UTF-8
    QList<MessagePicture> pictures; // the parts, in the order the body first shows them
    QList<qsizetype> notShown; // indexes of the placed pictures the body does not show: not sent
    QStringList removed; // references to local files taken out of the body: no placed picture,
                         // or no JPEG, GIF or PNG, so the recipient could never see them
};

// The message pipeline, shared by the composer's Send and mailvane-send: HTML and the placed
// pictures in, the body file and the message's picture parts out.
//
// Every src of an img element, every background attribute and every url() of a style (a style
// attribute or a style element, see rewritePictureReferences) is looked at, its character
// references undone. It names a placed picture when the value, its percent-decoded form or the
// path of a "file:" URL is that picture's `reference`, or its `file` (also as a path relative to
// the working folder, which it may not leave), or, with matchFileNames, ends in its file name;
// the first rule that fits wins, exact names first, so "100%.jpg", "a\\b.jpg" and "word:x.jpg"
// are names like any other (a web address never matches by its file name). Such a reference
// becomes "cid:" + the part's content identifier, and an img element that sizes the picture by
// its width alone (a width in pixels, no height, a style with height:auto: a design's photo
// place) gets the height that goes with that width in the picture's own proportions, which
// Outlook's Word engine needs. A reference to anything else that is local
// (no URL scheme, or "file:") is taken out, so that the recipient never reads the sender's path
// names: an img element as a whole, a background attribute alone, a url() of a style becomes
// "none". "cid:", "data:", web addresses, other URLs and fragments ("#id") stay as they are.
//
// Each picture the body shows is sent once, however often it appears (pictures with the same
// file are one picture); its identifier is contentIdForName of the name the recipient sees, or,
// for a design's picture (a `file` relative to the working folder), of its entry taken apart only
// at "\\" and ":" ("images/banner.jpg"), made unique when two different files share a name.
// Every picture sent is checked first (checkPictureFile): a damaged JPEG, GIF or PNG fails the
// whole message ("<file> is damaged: ..."), and so does one whose declared size is beyond the
// limits of pictures from outside ("<file> is too large (...)"), whether it is a photo as it is,
// a scaled one or a design's picture; a picture in another format is taken out of the body like
// a missing one.
//
// Fails, with the text for the user, when a picture cannot be read or is damaged, or the body
// file cannot be written.
//
// The composer passes its editor's HTML as exported (pictures named by their full paths, a
// design's pictures by their entries relative to the working folder), one PlacedPicture per entry
// of PlacedFiles and of the design's picture files, and builds the message from `file` and
// `pictures`; mailvane-send does the same with its photos and matchFileNames for --html.
Result<MessageBody> writeMessageBody(const MessageBodyInput& input);

} // namespace mv
