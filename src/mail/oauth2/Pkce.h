#pragma once

#include <QByteArray>

namespace mv {

// Proof Key for Code Exchange (RFC 7636) with the S256 method.
struct Pkce
{
    QByteArray verifier;  // 43 characters of the unreserved set, from 32 random bytes
    QByteArray challenge; // BASE64URL(SHA256(verifier)), no padding
};

// A new verifier from the system's random source and its challenge.
Pkce makePkce();
QByteArray pkceChallenge(const QByteArray& verifier);
// Random bytes in base64url without padding, for the state parameter.
QByteArray randomUrlSafeText(int bytes);

} // namespace mv
