#include "platform/registry/XdgDirs.h"

#include <QDir>

namespace mv {

namespace {

QString Clean(const QString& path)
{
    return QDir::cleanPath(path);
}

bool Usable(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

QString HomeVariable(const char* name, const char* defaultBelowHome)
{
    const QString value = qEnvironmentVariable(name);
    if (Usable(value))
        return Clean(value);
    return Clean(QDir::homePath() + QLatin1Char('/') + QLatin1String(defaultBelowHome));
}

QString FirstOfList(const char* name, const char* fallback)
{
    const QStringList entries = qEnvironmentVariable(name).split(QLatin1Char(':'));
    for (const QString& entry : entries) {
        if (Usable(entry))
            return Clean(entry);
    }
    return QLatin1String(fallback);
}

} // namespace

QString XdgConfigHome()
{
    return HomeVariable("XDG_CONFIG_HOME", ".config");
}

QString XdgDataHome()
{
    return HomeVariable("XDG_DATA_HOME", ".local/share");
}

QString XdgCacheHome()
{
    return HomeVariable("XDG_CACHE_HOME", ".cache");
}

QString XdgFirstConfigDir()
{
    return FirstOfList("XDG_CONFIG_DIRS", "/etc/xdg");
}

QString XdgFirstDataDir()
{
    return FirstOfList("XDG_DATA_DIRS", "/usr/local/share");
}

} // namespace mv
