#pragma once

#include <QString>
#include <QStringList>

// Pieces of the conversations the scripted SMTP server plays (scripted_smtp_server.py): "S: "
// for what the server says, "C: " for what the client is expected to say. A script is also the
// log the server writes when the client says what it expects.
namespace testsupport {

QStringList greeting();
// EHLO and its answer with the keywords (none: a one-line answer).
QStringList ehlo(const QStringList& keywords);
// AUTH LOGIN as ann@example.org with the password "secret", answered with `finalReply`.
QStringList
authLogin(const QString& finalReply = QStringLiteral("235 2.7.0 Authentication successful"));
QStringList quit();

// Writes lines, each ended by a line feed; false when the file cannot be written.
bool writeLines(const QString& path, const QStringList& lines);

} // namespace testsupport
