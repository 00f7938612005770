#pragma once

#include "platform/registry/RegistryTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mv {

// The key that lists the shell folders under either root. It is not stored: its values are
// answered from the XDG folders (the full table is in docs/settings-store.md).
inline constexpr char kShellFoldersKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The value names of the key, in the order of the settings store's folder lists:
// 10 machine-wide names and 20 per-user names.
const QStringList& commonShellFolderNames();
const QStringList& personalShellFolderNames();

// The folder a value of the key names under root (name compared without regard to case), or
// nothing when this platform has no such folder.
std::optional<QString> shellFolderValue(RegistryRoot root, const QString& name);

} // namespace mv
