// The quoted-printable, RFC 2047 and RFC 2231 writers, each read back by a plain decoder.
#include "mail/mime/HeaderText.h"
#include "mail/mime/QuotedPrintable.h"
#include "mail/mime/Rfc2231.h"

#include "fuzz/Decoders.h"
#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);

    // Quoted-printable keeps every byte; the result always ends with a line end.
    const std::optional<QByteArray> qp = fuzz::decodeQuotedPrintable(encodeQuotedPrintable(bytes));
    FUZZ_ASSERT(qp.has_value());
    FUZZ_ASSERT(*qp == (bytes.endsWith("\r\n") ? bytes : bytes + "\r\n"));

    const QString text = QString::fromUtf8(bytes);

    // Encoded words carry the text as it is.
    const QByteArray words = encodeWords(text);
    const std::optional<QByteArray> decodedWords = fuzz::decodeEncodedWords(words);
    FUZZ_ASSERT(decodedWords.has_value());
    FUZZ_ASSERT(QString::fromUtf8(*decodedWords) == text);
    for (const QByteArray& word : words.split(' '))
        FUZZ_ASSERT(word.size() <= 60);

    // A header value is never more than one line, whatever the text held.
    const QByteArray value = headerValue(cleanHeaderText(text));
    FUZZ_ASSERT(!value.contains('\r') && !value.contains('\n'));

    // RFC 2231 keeps the file name; no line passes 78 characters.
    const QByteArray indent = " ";
    const QByteArray parameter = encodeRfc2231Parameter("filename", text, indent);
    const std::optional<QByteArray> name = fuzz::decodeRfc2231(parameter, "filename", indent);
    FUZZ_ASSERT(name.has_value());
    FUZZ_ASSERT(*name == text.toUtf8());
    for (const QByteArray& line : parameter.split('\n'))
        FUZZ_ASSERT(line.size() <= 79); // 78 and the CR
    return 0;
}
