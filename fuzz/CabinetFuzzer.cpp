// The cabinet reader: open, enumerate, read entries and unpack into a folder, asserting that
// nothing is ever written outside that folder, whatever the entry names say.
#include "platform/cabinet/Cabinet.h"

#include "fuzz/FuzzSupport.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace mv;

namespace {

// Every path under root, folders included, except those inside `except`.
QStringList pathsUnder(const QString& root, const QString& except)
{
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path != except && !path.startsWith(except + QLatin1Char('/')))
            paths.append(path);
    }
    paths.sort();
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // root/outside holds the cabinet and a neighbour file; root/outside/destination is where it
    // unpacks, so ".." once or twice lands on a folder that exists.
    const QString outside = fuzz::scratchRoot() + QStringLiteral("/outside");
    const QString destination = outside + QStringLiteral("/destination");
    QDir(outside).removeRecursively();
    QDir().mkpath(destination);
    const QString cabinetPath =
        fuzz::writeScratchFile(QStringLiteral("outside/input.cab"), fuzz::bytesOf(data, size));
    fuzz::writeScratchFile(QStringLiteral("outside/neighbour.txt"), "keep");
    const QStringList before = pathsUnder(fuzz::scratchRoot(), destination);

    const Result<bool> isCab = isCabinet(cabinetPath);
    FUZZ_ASSERT(isCab.ok());
    Result<std::unique_ptr<Cabinet>> opened = Cabinet::open(cabinetPath);
    FUZZ_ASSERT(opened.ok() == isCab.value());
    if (!opened.ok())
        return 0;
    const Cabinet& cabinet = *opened.value();

    int visited = 0;
    cabinet.forEachEntry([&](const CabinetEntry&, bool&) { ++visited; });
    FUZZ_ASSERT(visited == cabinet.entries().size());
    for (int i = 0; i < cabinet.entries().size() && i < 8; ++i) {
        const Result<QByteArray> content = cabinet.read(i, 64 * 1024);
        if (content.ok())
            FUZZ_ASSERT(content->size() <= qsizetype(cabinet.entries()[i].size));
    }
    const Result<QStringList> written = cabinet.extractAll(destination);
    FUZZ_ASSERT(pathsUnder(fuzz::scratchRoot(), destination) == before);
    if (written.ok()) {
        for (const QString& name : written.value())
            FUZZ_ASSERT(!name.isEmpty());
    }
    QDirIterator it(destination,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        FUZZ_ASSERT(!it.fileInfo().isSymLink());
        if (!written.ok()) // a failed unpacking leaves the destination as it was: empty
            std::abort();
    }
    return 0;
}
