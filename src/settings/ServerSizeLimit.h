#pragma once

#include <QString>

#include <optional>

namespace mv {

class SettingsManager;

// The SIZE limit (RFC 1870) a server announced at its last EHLO, remembered per server so that
// the composer can show it and fit a message to it before it connects. It lives beside the
// store's parameters, like the OAuth2 client ids: the key "<base key>\Servers\<host>:<port>"
// (host in lower case), value "SizeLimit", the bytes as a decimal REG_SZ; "0" when the server
// announced SIZE without a fixed limit. A host with a backslash (which would name another key)
// is neither stored nor read.
//
// Errors: the store's registry errors are thrown (RegistryError), as the store's own are.
std::optional<qint64> storedServerSizeLimit(SettingsManager& store, const QString& host, int port);
void storeServerSizeLimit(SettingsManager& store, const QString& host, int port, qint64 limit);

} // namespace mv
