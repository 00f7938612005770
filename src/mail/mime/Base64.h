#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace mv {

// Base64 in the layout of MIME bodies (RFC 2045 6.8): 57 input bytes (76 characters) per
// line, every line ending with CR LF, the last line shorter and padded with "=".
inline constexpr qsizetype kBase64LineInput = 57;

// Bytes that EncodeBase64Lines writes for `inputSize` input bytes.
qint64 base64LinesSize(qint64 inputSize);

// Encodes `size` bytes into `out`, which must hold base64LinesSize(size) bytes; returns the end
// of what was written. When the data come in blocks, every block but the last must be a
// multiple of Base64LineInput bytes long, so that the lines come out as in one piece.
char* encodeBase64Lines(const uchar* data, qsizetype size, char* out);

QByteArray encodeBase64Lines(const QByteArray& data);

} // namespace mv
