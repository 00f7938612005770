#pragma once

#include <QByteArray>

namespace mv {

// Quoted-printable (RFC 2045 6.7) of a text whose lines end with CR LF. Line ends stay hard line
// breaks; longer lines get soft breaks so that no encoded line exceeds 76 characters; "=",
// control characters, bytes above 126 and a blank or tab at the end of a line are written as
// "=XX". A lone CR or LF is encoded like any other control character. A "." at the start of a
// line stays as it is: SMTP transparency is the writer's business (see MessageWriteMode).
// The result always ends with CR LF.
QByteArray encodeQuotedPrintable(const QByteArray& text);

} // namespace mv
