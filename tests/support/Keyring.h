#pragma once

#include <QString>

// The desktop's keyring as the keyring tests see it. The same test program runs inside
// tests/support/with-gnome-keyring.sh (an unlocked GNOME Keyring in a private D-Bus session)
// and without a session bus; MAILVANE_SECRET_SERVICE says which.
namespace testsupport {

// "keyring", "none", "silent" or empty: the value of MAILVANE_SECRET_SERVICE.
QString secretServiceMode();
// Whether the test runs with GNOME Keyring.
bool withKeyring();
// What the keyring holds for the plug-in's user `name`, asked with GNOME Keyring's own tool
// (secret-tool); empty when there is nothing.
QString keyringEntry(const QString& name);

} // namespace testsupport
