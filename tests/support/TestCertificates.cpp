/*
 * Makes a throw-away CA and two server certificates by running the openssl command inside the
 * target folder, so every input and output is a relative name in that folder. The CA is made first
 * because each server certificate is signed with ca.pem and ca.key. The paths in the struct are
 * set only after all three steps succeed.
 */
#include "tests/support/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Standard output and standard error are merged so that a failure reports everything openssl said;
// a run longer than 30 seconds, a crash or a nonzero exit code all count as failure and fill
// *error.
bool runOpenssl(const QStringList& arguments, const QString& folder, QString* error)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("openssl %1: %2")
                     .arg(arguments.join(u' '), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // Succeeds only when every byte of content was written.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A P-256 key and a certificate for `subjectAltName`, signed by the CA in the folder.
bool makeServerCertificate(const QString& folder, const QString& name, const QByteArray& altNames,
                           QString* error)
{
    // The extension file gives the certificate its subjectAltName and marks it for server use; the
    // x509 step reads it by its relative name, which works because openssl runs in folder.
    const QString extFile = name + QStringLiteral(".ext");
    if (!writeFile(QDir(folder).filePath(extFile),
                   "subjectAltName=" + altNames + "\nextendedKeyUsage=serverAuth\n")) {
        *error = QStringLiteral("cannot write %1").arg(extFile);
        return false;
    }
    // The first run makes an unencrypted P-256 key (-nodes) and a signing request with the name as
    // CN; the second has the CA sign it for two days, and -CAcreateserial writes a serial file
    // beside the CA the first time.
    return runOpenssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                       "-nodes", "-keyout", name + ".key", "-out", name + ".csr", "-subj",
                       "/CN=" + name},
                      folder, error) &&
           runOpenssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                       "-CAcreateserial", "-days", "2", "-out", name + ".pem", "-extfile", extFile},
                      folder, error);
}

} // namespace

namespace testsupport {

bool TestCertificates::create(const QString& folder, QString* error)
{
    // The result of mkpath is not checked: a folder that cannot be made shows up as the first
    // openssl failure.
    QDir().mkpath(folder);
    const bool made =
        runOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                    "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                    "/CN=Mailvane Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                    "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                   folder, error) &&
        makeServerCertificate(folder, QStringLiteral("localhost"),
                              "DNS:localhost,IP:127.0.0.1,IP:::1", error) &&
        makeServerCertificate(folder, QStringLiteral("mail.other.test"), "DNS:mail.other.test",
                              error);
    // Because && stops at the first false, *error holds the text of the step that failed, and the
    // path fields keep their earlier values.
    if (!made)
        return false;
    const QDir dir(folder);
    caFile = dir.filePath(QStringLiteral("ca.pem"));
    serverCert = dir.filePath(QStringLiteral("localhost.pem"));
    serverKey = dir.filePath(QStringLiteral("localhost.key"));
    otherCert = dir.filePath(QStringLiteral("mail.other.test.pem"));
    otherKey = dir.filePath(QStringLiteral("mail.other.test.key"));
    return true;
}

} // namespace testsupport
