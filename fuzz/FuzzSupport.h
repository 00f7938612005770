#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace mv::fuzz {

// A check that the fuzzer reports as a crash, with the input that broke it.
#define FUZZ_ASSERT(condition)                                                                     \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// One private folder for the whole run, reused by every input and removed at exit.
inline const QString& scratchRoot()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mailvane-fuzz-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    static const QString path = folder.path();
    return path;
}

inline QString writeScratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratchRoot() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace mv::fuzz
