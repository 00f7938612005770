#pragma once

#include <QByteArray>

// Base64 in MIME body layout made independently of the encoder under test: Qt's encoder, cut
// into lines of 76 characters with CR LF after each.
inline QByteArray referenceBase64Lines(const QByteArray& data)
{
    const QByteArray flat = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < flat.size(); i += 76)
        out += flat.mid(i, 76) + "\r\n";
    return out;
}
