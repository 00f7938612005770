#pragma once

#include <QString>

namespace mv {

// The composer's record of the mail account. Passwords are held in plain text here; only the
// settings store holds them encrypted. Changed only by the mail settings dialog, read by delivery.
struct MailSettings
{
    QString UserName; // the account's e-mail address
    QString Password;
    QString SMTPServer;
    int SecureConnectionType = 0; // 0 none, 1 TLS if available, 2 TLS (STARTTLS), 3 SSL
    int SMTPPort = 25;
    QString SMTPUserName;
    QString SMTPPassword;
    bool UseSpecSMTP = false;              // log on with SMTPUserName/SMTPPassword
    bool UseUsernameWithoutServer = false; // log on with the part of UserName before the '@'
    QString FromName;

    bool operator==(const MailSettings&) const = default;
};

} // namespace mv
