/*
 * Computes the XDG base folders from the environment, each time a function is called. A home
 * variable falls back to its default below the home folder, and a list variable yields its first
 * usable entry or a fixed default.
 */
#include "platform/registry/XdgDirs.h"

#include <QDir>

namespace mv {

namespace {

QString clean(const QString& path)
{
    return QDir::cleanPath(path);
}

bool usable(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

// A relative value is ignored: with XDG_CACHE_HOME unset and the home /home/u, the result is
// /home/u/.cache.
QString homeVariable(const char* name, const char* defaultBelowHome)
{
    const QString value = qEnvironmentVariable(name);
    if (usable(value))
        return clean(value);
    return clean(QDir::homePath() + QLatin1Char('/') + QLatin1String(defaultBelowHome));
}

// Entries split on ':' are tried in order; for "relative:/etc/foo/" the result is "/etc/foo",
// cleanPath dropping the trailing "/".
QString firstOfList(const char* name, const char* fallback)
{
    const QStringList entries = qEnvironmentVariable(name).split(QLatin1Char(':'));
    for (const QString& entry : entries) {
        if (usable(entry))
            return clean(entry);
    }
    return QLatin1String(fallback);
}

} // namespace

QString xdgConfigHome()
{
    return homeVariable("XDG_CONFIG_HOME", ".config");
}

QString xdgDataHome()
{
    return homeVariable("XDG_DATA_HOME", ".local/share");
}

QString xdgCacheHome()
{
    return homeVariable("XDG_CACHE_HOME", ".cache");
}

QString xdgFirstConfigDir()
{
    return firstOfList("XDG_CONFIG_DIRS", "/etc/xdg");
}

QString xdgFirstDataDir()
{
    return firstOfList("XDG_DATA_DIRS", "/usr/local/share");
}

} // namespace mv
