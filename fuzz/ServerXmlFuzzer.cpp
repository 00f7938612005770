// A server profile's "server.xml".
#include "mailsettings/profiles/ServerDescription.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Result<MailServerItem> item = readServerDescription(fuzz::bytesOf(data, size));
    // A rejected description always comes with a non-empty error text.
    if (!item.ok()) {
        FUZZ_ASSERT(!item.error().isEmpty());
        return 0;
    }
    // An accepted item has a port from 1 to 65535 and a security setting from 0 to 3.
    FUZZ_ASSERT(item->smtpPort >= 1 && item->smtpPort <= 65535);
    FUZZ_ASSERT(item->secureConnection >= 0 && item->secureConnection <= 3);
    // Every listed domain is non-empty and already in lower case.
    for (const QString& domain : item->domains) {
        FUZZ_ASSERT(!domain.isEmpty());
        FUZZ_ASSERT(domain == domain.toLower());
    }
    return 0;
}
