#pragma once

#include "mailsettings/profiles/MailServerItem.h"
#include "platform/Result.h"

#include <QByteArray>

namespace mv {

// Reads a profile's "server.xml": the root element "mailserversettings" and these children, each
// optional, the first of a name counting, names compared exactly, other elements ignored:
//
//   "smtpserver"                 host name                         smtpServer (empty if missing)
//   "smtpport"                   port, 1 to 65535                  smtpPort (25 if missing)
//   "description"                free text                         description (empty if missing)
//   "authentication"             Boolean                           authentication (true if missing)
//   "secureconnectiontype"       0 to 3 (SecureConnectionType)     secureConnection (0 if missing)
//   "usernamewithoutservername"  Boolean                           usernameWithoutServerName
//                                                                  (false if missing)
//   "domains"                    mail domains, separated by        domains
//                                blanks or commas
//   "oauth2"                     how to sign in with OAuth2        oauth2 (none if missing)
//   "maxmessagesize"             the provider's published limit    maxMessageSize (0 if missing)
//                                of a message, bytes as sent, 1 or
//                                more
//
// "oauth2" holds these children (names compared exactly, other elements ignored):
//
//   "name"                   letters and digits: the settings and secrets of the sign-in are
//                            OAuth2.<name>.ClientId and OAuth2.<name>.RefreshToken (required)
//   "signinwith"             the provider as the user knows it ("Microsoft"; the name if missing)
//   "authorizationendpoint"  https URL of the sign-in page (required; http only on a loopback
//                            address, 127.0.0.1 or [::1])
//   "tokenendpoint"          https URL of the token endpoint (required; the same)
//   "scopes"                 scopes, separated by blanks
//   "clientid"               the client id registered for Mailvane (empty if missing)
//   "clientsecret"           for providers that give installed programs one (empty if missing)
//   "passwordsaccepted"      Boolean: whether the server still takes a password (true if missing)
//
// A Boolean is "true" or "false" in any letter case, or a number (non-zero is true). Numbers and
// Booleans may be surrounded by blanks and line breaks; the server's name is trimmed as well.
// "domains" is this product's own addition, which readers of the six elements pass over; a
// description without it (an older package) is taken to serve the domain of its server's host
// name (serverHostDomain), and one with an empty "domains" serves none. Domains that are not
// domain names are dropped.
//
// The result leaves logoFile, logo and packagePath empty. Errors: a Failure when the document is
// not well-formed, its root has another name, or an element's text is not a value of its kind
// (a word as port, a port out of range, a type outside 0 to 3, an empty number), and an "oauth2"
// without its name or endpoints, or with endpoints that are not https URLs.
Result<MailServerItem> readServerDescription(const QByteArray& xml);

} // namespace mv
