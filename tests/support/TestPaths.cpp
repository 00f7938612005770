/*
 * Builds absolute paths under the source tree, whose root is fixed at build time by the
 * MAILVANE_SOURCE_DIR macro.
 */
#include "tests/support/TestPaths.h"

namespace testsupport {

namespace {

QString sourceDir()
{
    return QStringLiteral(MAILVANE_SOURCE_DIR);
}

QString below(const QString& folder, const QString& name)
{
    // An empty name gives the folder itself with no trailing slash: below("/a", "") is "/a", and
    // below("/a", "b") is "/a/b".
    return name.isEmpty() ? folder : folder + u'/' + name;
}

} // namespace

QString samplePhotos()
{
    return sourceDir() + QStringLiteral("/samples/photos");
}

QString samplePhoto(const QString& name)
{
    return below(samplePhotos(), name);
}

QString testData(const QString& name)
{
    return below(sourceDir() + QStringLiteral("/tests/data"), name);
}

QString supportScript(const QString& name)
{
    return below(sourceDir() + QStringLiteral("/tests/support"), name);
}

} // namespace testsupport
