#pragma once

namespace mv {

// Whether the client may send the password on a connection: over TLS always; unencrypted only to
// a server on a loopback address, where nothing crosses a network, or when the user has allowed
// it (Delivery.AllowPlainTextLogon). Anyone on the path, and any server that merely offers AUTH,
// would otherwise learn the password.
bool passwordMayBeSent(bool encrypted, bool loopbackPeer, bool plainTextAllowed);

} // namespace mv
