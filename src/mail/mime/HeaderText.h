#pragma once

#include <QByteArray>
#include <QString>

namespace mv {

// Header values come from what the user typed, from settings and from file names. A CR or LF
// in them must never start a new header line (or, through the envelope, a new SMTP command),
// so every control character but the tab becomes a blank before anything else is done.
QString cleanHeaderText(const QString& text);

// True when every character is printable ASCII (32 to 126) or a tab and the text holds nothing
// a mail program would take for an encoded word: such text goes into a header as it is;
// anything else is written as encoded words.
bool isPlainHeaderText(const QString& text);

// True when the text holds "=?" with a "?=" after it: a reader would decode what looks like an
// encoded word ("=?utf-8?B?SGVsbG8=?= literally" would arrive as "Hello literally"), so such
// text must itself be encoded (RFC 2047, section 5), in a quoted display name too, which many
// readers decode as well.
bool looksLikeEncodedWord(const QString& text);

// RFC 2047 encoded words ("=?utf-8?B?...?="), UTF-8 in base64, separated by single blanks.
// Each word is at most 60 characters long and never splits a character, so the header folder
// can break between words and every line stays within 78 characters. Empty text gives an
// empty result.
QByteArray encodeWords(const QString& text);

// Plain text as an RFC 5322 quoted-string: in double quotes, with a backslash before every
// backslash and double quote.
QByteArray quotedString(const QString& plainText);

// `text` as it is when plain, else as encoded words.
QByteArray headerValue(const QString& text);

} // namespace mv
