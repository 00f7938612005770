#pragma once

#include "mail/oauth2/OAuth2Provider.h"
#include "mailsettings/profiles/SecureConnectionType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace mv {

// One entry of the server list: the custom server (entry 0) or a server profile read from a
// package's "server.xml". The first seven fields are those of the profile; the rest is what the
// package brought besides.
struct MailServerItem
{
    QString smtpServer;
    int smtpPort = 25;
    QString description;
    // Full path of the tile picture, "logo" N ".gif" in the unpack folder; set for every profile,
    // also when its package had no picture (the file is then missing). Empty for the custom
    // server.
    QString logoFile;
    bool authentication = true; // kept with the entry; nothing depends on it
    int secureConnection = int(SecureConnectionType::None); // 0 to 3
    bool usernameWithoutServerName = false;

    // The tile picture's bytes (a GIF as packed), read when the list is built, so that drawing
    // a tile needs no file (QImage::fromData). Empty when the package had none or it was too
    // large; the tile is then empty but can still be chosen.
    QByteArray logo;
    // The mail domains the provider serves, lower case in ASCII form ("gmail.com"), for
    // suggesting the profile that fits an address (ServerSuggestion.h).
    QStringList domains;
    // How to sign in with OAuth2, when the profile's "oauth2" element says; the client id is the
    // profile's (the setting OAuth2.<name>.ClientId may give one instead).
    std::optional<OAuth2Provider> oauth2;
    // The largest message the provider says it takes, in bytes as sent (after base64), from the
    // profile's "maxmessagesize"; 0 when the profile does not say.
    qint64 maxMessageSize = 0;
    // The package the profile came from; empty for the custom server.
    QString packagePath;

    bool isCustom() const { return packagePath.isEmpty(); }
};

} // namespace mv
