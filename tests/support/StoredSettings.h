#pragma once

#include "platform/registry/Registry.h"

#include <QString>

// The real settings database as an outside reader sees it, for tests that link
// Mailvane::Registry.
namespace testsupport {

// The string General.<name> of the plug-in's settings; empty when there is none.
inline QString storedGeneralString(const QString& name)
{
    mv::Registry registry;
    if (!registry.openKey(QStringLiteral("Software\\mailvane.org\\Mailvane PlugIn\\1.0\\General"),
                          false) ||
        !registry.valueExists(name))
        return QString();
    return registry.readString(name);
}

} // namespace testsupport
