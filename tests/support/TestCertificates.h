#pragma once

#include <QString>

// A throw-away certificate authority and server certificates signed by it, made with the openssl
// command line into a folder of the test, so that no key material lives in the repository.
namespace testsupport {

struct TestCertificates
{
    QString caFile;     // the CA's certificate (PEM)
    QString serverCert; // for DNS name "localhost" and the addresses 127.0.0.1 and ::1
    QString serverKey;
    QString otherCert; // for "mail.other.test" only
    QString otherKey;

    // Returns false and an error text when openssl fails.
    bool create(const QString& folder, QString* error);
};

} // namespace testsupport
