/*
 * Turns raw return addresses into readable lines. dladdr finds the file that contains each address
 * and, where it can, the nearest symbol, whose name is demangled when possible. captureStackTrace
 * walks the current stack with backtrace. lastThrowStackTrace reads the frames stored by the
 * weakly linked throw tracker.
 */
#include "hostlink/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

// Filled by ThrowTracker.cpp, which the plug-in links in to record the stack at each throw.
// Weak, so libraries and tests without the tracker still link.
extern "C" __attribute__((weak)) int mailvane_last_throw_frames(void*** frames);

namespace mv {

namespace {

QString describeFrame(void* address)
{
    Dl_info info{};
    // An address outside any known module prints as bare hex, for example "0x7f3a10".
    if (!dladdr(address, &info) || !info.dli_fname)
        return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(address), 0, 16);
    QString where = QString::fromLocal8Bit(info.dli_fname).section(QLatin1Char('/'), -1);
    // Without a symbol, the offset is taken from the module's load base, for example "libfoo.so
    // +0x1a0".
    if (!info.dli_sname)
        return QStringLiteral("%1 +0x%2")
            .arg(where)
            .arg(reinterpret_cast<quintptr>(address) - reinterpret_cast<quintptr>(info.dli_fbase),
                 0, 16);
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
    const QString name = QString::fromLocal8Bit(status == 0 ? demangled.get() : info.dli_sname);
    // With a symbol, the offset is taken from the symbol's start, for example "foo() (libfoo.so
    // +0x2c)".
    return QStringLiteral("%1 (%2 +0x%3)")
        .arg(name, where)
        .arg(reinterpret_cast<quintptr>(address) - reinterpret_cast<quintptr>(info.dli_saddr), 0,
             16);
}

QStringList describeFrames(void* const* frames, int count)
{
    QStringList trace;
    for (int i = 0; i < count; ++i)
        trace.append(describeFrame(frames[i]));
    return trace;
}

} // namespace

QStringList captureStackTrace(int skipFrames)
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Example: with skipFrames 1 and 10 captured frames, first is 2, which drops this function and
    // its caller and leaves 8 lines; qMin keeps first no greater than count on a shallow stack.
    const int first = qMin(count, skipFrames + 1); // never report this function itself
    return describeFrames(frames + first, count - first);
}

QStringList lastThrowStackTrace()
{
    // An unresolved weak function has a null address, so this test tells whether the tracker was
    // linked in.
    if (!mailvane_last_throw_frames)
        return {};
    void** frames = nullptr;
    const int count = mailvane_last_throw_frames(&frames);
    return describeFrames(frames, count);
}

} // namespace mv
