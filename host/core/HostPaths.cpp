/*
 * Builds the plug-in and sample-photo paths from the program's folder and the build-time subfolder
 * names, with cleanPath folding away the "..".
 */
#include "host/core/HostPaths.h"

#include <QDir>

namespace mv {

QString pluginPath(const QString& programFolder)
{
    return QDir::cleanPath(programFolder +
                           QStringLiteral("/../" MAILVANE_PLUGIN_SUBDIR "/Mailvane.so"));
}

QString samplesFolder(const QString& programFolder)
{
    return QDir::cleanPath(programFolder +
                           QStringLiteral("/../" MAILVANE_DATA_SUBDIR "/samples/photos"));
}

} // namespace mv
