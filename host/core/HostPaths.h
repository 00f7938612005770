#pragma once

#include <QString>

namespace mv {

// Where mailvane-host finds its files. The install layout, which the build tree mirrors:
//   <prefix>/bin/mailvane-host
//   <prefix>/lib/mailvane/Mailvane.so
//   <prefix>/share/mailvane/samples/photos/
// programFolder is the folder of the running executable.
QString pluginPath(const QString& programFolder);
QString samplesFolder(const QString& programFolder);

} // namespace mv
