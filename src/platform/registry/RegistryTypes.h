#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace mv {

// The two hives of the settings database.
enum class RegistryRoot
{
    CurrentUser,  // the user's own settings: $XDG_CONFIG_HOME/mailvane/user-registry.db
    LocalMachine, // settings for every user: <first of
                  // $XDG_CONFIG_DIRS>/mailvane/machine-registry.db
};

// How an accessor opens keys. AllAccess needs the right to write the hive: where the user may
// not write it, opening any key with AllAccess fails (as opening a registry key with full access
// does for a user without that right).
enum class RegistryAccess
{
    Read,
    AllAccess,
};

// Value types, numbered as the Windows registry numbers them (the numbers are stored).
namespace RegType {
inline constexpr quint32 kNone = 0;         // REG_NONE
inline constexpr quint32 kString = 1;       // REG_SZ
inline constexpr quint32 kExpandString = 2; // REG_EXPAND_SZ
inline constexpr quint32 kBinary = 3;       // REG_BINARY
inline constexpr quint32 kDWord = 4;        // REG_DWORD, little-endian
inline constexpr quint32 kMultiString = 7;  // REG_MULTI_SZ
inline constexpr quint32 kQWord = 11;       // REG_QWORD, little-endian
} // namespace RegType

// A stored value: its type and its data, byte for byte. Types other than the ones the settings
// store writes are kept as they are.
struct RegistryValue
{
    quint32 type = RegType::kNone;
    QByteArray data;
    bool operator==(const RegistryValue&) const = default;
};

} // namespace mv
