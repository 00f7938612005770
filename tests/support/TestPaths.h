#pragma once

#include <QString>

// Where the tests find what the source tree brings: the bundled sample photos, the fixtures
// under tests/data and the helper scripts of this kit.
namespace testsupport {

// The sample photos the product installs (samples/photos), without a trailing slash.
QString samplePhotos();
// One of them, by file name.
QString samplePhoto(const QString& name);
// tests/data, or a file or folder below it ("mail/frame.gif").
QString testData(const QString& below = QString());
// A script of this kit (tests/support/<name>).
QString supportScript(const QString& name);

} // namespace testsupport
