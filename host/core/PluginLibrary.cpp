/*
 * Loads a plug-in shared object with dlopen, looks up its get_plugin_info2 and execute_plugin2
 * entry points, and calls them for the host. caption(), description() and execute() each check
 * their function pointer first, so they do nothing useful until load() has succeeded. unload()
 * clears the handle and both pointers, so a failed load leaves nothing half set. Each call to
 * caption() or description() runs the plug-in's info function again into a zero-filled record.
 */
#include "host/core/PluginLibrary.h"

#include <QFile>

#include <cstring>
#include <dlfcn.h>

namespace mv {
namespace {

PluginInfoRecord readInfo(get_plugin_info2_fn info)
{
    // The plug-in writes its texts without terminating zeros: the zero fill ends them.
    PluginInfoRecord record;
    std::memset(&record, 0, sizeof record);
    if (info)
        info(&record);
    return record;
}

QString fixedText(const char* text, size_t size)
{
    // strnlen stops at size when the plug-in fills the whole field, so a text that uses every byte
    // is read without running past the field.
    return QString::fromLatin1(text, qsizetype(strnlen(text, size)));
}

} // namespace

PluginLibrary::~PluginLibrary()
{
    unload();
}

void PluginLibrary::unload()
{
    if (m_handle)
        dlclose(m_handle);
    // Cleared after dlclose so that a later unload(), such as the one in the destructor, does not
    // close the same handle twice.
    m_handle = nullptr;
    m_info = nullptr;
    m_execute = nullptr;
}

bool PluginLibrary::load(const QString& path)
{
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
    // keeps the plug-in's symbols out of the global namespace.
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        // dlerror() starts with the file name already given.
        QString reason = QString::fromLocal8Bit(dlerror());
        // For the path "/p/x.so", the message "/p/x.so: cannot open shared object file" becomes
        // "cannot open shared object file".
        if (reason.startsWith(path + QStringLiteral(": ")))
            reason.remove(0, path.size() + 2);
        m_error = tr("Cannot load the plug-in %1: %2").arg(path, reason);
        return false;
    }
    m_info = reinterpret_cast<get_plugin_info2_fn>(dlsym(m_handle, "get_plugin_info2"));
    m_execute = reinterpret_cast<execute_plugin2_fn>(dlsym(m_handle, "execute_plugin2"));
    // get_plugin_info is only checked for presence; it is never called.
    const bool hasInfo = dlsym(m_handle, "get_plugin_info") != nullptr;
    // Only the first missing export is reported, in this order.
    const char* missing = !m_info      ? "get_plugin_info2"
                          : !hasInfo   ? "get_plugin_info"
                          : !m_execute ? "execute_plugin2"
                                       : nullptr;
    if (missing) {
        m_error = tr("The plug-in %1 does not export %2").arg(path, missing);
        // Clears the pointers so that caption() and execute() do nothing after a failed load.
        unload();
        return false;
    }
    return true;
}

QString PluginLibrary::caption() const
{
    const PluginInfoRecord record = readInfo(m_info);
    return fixedText(record.caption, sizeof record.caption);
}

QString PluginLibrary::description() const
{
    const PluginInfoRecord record = readInfo(m_info);
    return fixedText(record.description, sizeof record.description);
}

void PluginLibrary::execute(uintptr_t hostWindow)
{
    if (!m_execute)
        return;
    // Our own handle: the plug-in finds the exported host functions in it with dlsym().
    void* hostModule = dlopen(nullptr, RTLD_NOW);
    m_execute(hostModule, hostWindow);
    // dlopen(nullptr) can fail, so only a handle it actually returned is closed.
    if (hostModule)
        dlclose(hostModule);
}

} // namespace mv
