/*
 * Builds the PKCE pair: a random verifier in unpadded base64url and the S256 challenge derived
 * from it.
 */
#include "mail/oauth2/Pkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace mv {

namespace {

constexpr auto kUrlSafe = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

QByteArray randomUrlSafeText(int bytes)
{
    Q_ASSERT(bytes % 4 == 0);
    QByteArray random(bytes, Qt::Uninitialized);
    // fillRange writes whole 32-bit words, hence the multiple of four; 32 bytes are 8 words and
    // encode to 43 characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), bytes / 4);
    return random.toBase64(kUrlSafe);
}

QByteArray pkceChallenge(const QByteArray& verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(kUrlSafe);
}

Pkce makePkce()
{
    Pkce pkce;
    pkce.verifier = randomUrlSafeText(32);
    pkce.challenge = pkceChallenge(pkce.verifier);
    return pkce;
}

} // namespace mv
