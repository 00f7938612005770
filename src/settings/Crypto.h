#pragma once

#include <QString>

#include <stdexcept>

namespace mv {

// Failure of the password cipher (spelled as the error class always was). what() is one of:
//   "CryptoAPI error during: CryptAcquireContext (<reason>)"  the crypto providers cannot load
//   "CryptoAPI error during: CryptCreateHash" / "...: CryptHashData" / "...: CryptDeriveKey"
//   "CryptoAPI error during: CryptEncrypt" / "...: CryptDecrypt"
// detail() adds the library's own error text, for logs.
class CryptError : public std::runtime_error
{
  public:
    CryptError(const QString& message, const QString& detail);
    QString detail() const { return m_detail; }

  private:
    QString m_detail;
};

// RC4 with a 128-bit key that is the MD5 digest of the pass phrase's UTF-8 bytes; the key stream
// starts afresh on every call, so the same text always gives the same cipher text.
//
// encryptString takes the text's UTF-8 bytes and returns the cipher bytes as a string of one
// character (U+0000 to U+00FF) per byte: as many characters as the text has UTF-8 bytes, zero
// characters included. decryptString reverses it. The empty text gives the empty text.
//
// The copies these make of a plain text are wiped before they are freed; the plain text that
// decryptString returns is the caller's to wipe (WipeSecret.h) when it is no longer needed.
QString encryptString(const QString& text, const QString& passPhrase);
QString decryptString(const QString& cipherText, const QString& passPhrase);

} // namespace mv
