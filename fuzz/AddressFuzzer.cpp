// The address field: tokenizer, bracket finder, parser, plausibility check and header writer.
// Whatever was typed, a written header entry never holds a line break.
#include "mail/mime/AddressField.h"
#include "mail/mime/IsPlausibleAddress.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // QString::fromUtf8 turns invalid sequences into replacement characters, so any bytes reach
    // the tokenizer as some text.
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    const QStringList tokens = tokenizeAddressField(text);
    QList<MailAddress> entries;
    for (const QString& token : tokens) {
        // A token is never empty, and it keeps a comma only when it also holds a double or single
        // quote.
        FUZZ_ASSERT(!token.isEmpty());
        FUZZ_ASSERT(!token.contains(QLatin1Char(',')) || token.contains(QLatin1Char('"')) ||
                    token.contains(QLatin1Char('\'')));
        const AddressBrackets brackets = findAddressBrackets(token);
        // open and close are indexes into the token only when found() holds, so they are checked
        // only then.
        if (brackets.found()) {
            FUZZ_ASSERT(token.at(brackets.open) == QLatin1Char('<'));
            FUZZ_ASSERT(token.at(brackets.close) == QLatin1Char('>'));
        }
        (void)isPlausibleAddress(token);
        // Every parsed entry is kept so that the joined list can be checked at the end as well.
        const MailAddress entry = parseMailAddress(token);
        entries.append(entry);
        // Each entry is written both ways, plain and as a From line.
        for (bool fromLine : {false, true}) {
            const QByteArray written = formatMailAddress(entry, fromLine);
            FUZZ_ASSERT(!written.contains('\r') && !written.contains('\n'));
        }
    }
    (void)isPlausibleAddress(text);
    const QByteArray list = formatAddressList(entries);
    FUZZ_ASSERT(!list.contains('\r') && !list.contains('\n'));
    return 0;
}
