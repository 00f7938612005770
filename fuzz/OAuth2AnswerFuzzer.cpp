// What an OAuth2 sign-in reads from outside: the token endpoint's answer and the browser's
// request to the loopback redirect. The first byte picks the reader (even: the token endpoint,
// with the second byte as the HTTP status's choice; odd: the browser's request).
#include "mail/oauth2/LoopbackRedirect.h"
#include "mail/oauth2/TokenEndpoint.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

namespace {

// The provider's words reach the user with no control character left.
bool isPrintable(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray rest = fuzz::bytesOf(data + 2, size - 2);
    if (data[0] % 2 == 1) {
        const std::optional<QUrlQuery> query = redirectAnswerOf(rest);
        if (query) {
            FUZZ_ASSERT(query->hasQueryItem(QStringLiteral("code")) ||
                        query->hasQueryItem(QStringLiteral("error")));
            (void)query->queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        }
        return 0;
    }
    static const int statuses[] = {200, 400, 401, 500, 0};
    const int status = statuses[data[1] % (sizeof statuses / sizeof statuses[0])];
    OAuth2Provider provider;
    provider.name = QStringLiteral("Fuzz");
    provider.signInWith = QStringLiteral("Fuzz");
    provider.tokenEndpoint = QUrl(QStringLiteral("https://login.example/token"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Result<OAuth2Tokens> tokens = tokensOfAnswer(provider, status, rest, data[0] & 2, now);
    if (!tokens.ok()) {
        FUZZ_ASSERT(!tokens.error().isEmpty());
        FUZZ_ASSERT(isPrintable(tokens.error()));
        return 0;
    }
    FUZZ_ASSERT(status == 200);
    FUZZ_ASSERT(!tokens->accessToken.isEmpty());
    FUZZ_ASSERT(!tokens->expiresAt.isValid() || tokens->expiresAt > now);
    return 0;
}
