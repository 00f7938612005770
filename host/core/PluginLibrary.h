#pragma once

#include <mailvane/plugin_api.h>

#include <QCoreApplication>
#include <QString>

namespace mv {

// The plug-in as a loaded shared object with its three required exports. Unload it (or
// destroy this) while the application object still exists, as a host unloads its plug-ins.
class PluginLibrary
{
    Q_DECLARE_TR_FUNCTIONS(PluginLibrary)

  public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // False with errorString() set when the file cannot be loaded or lacks an export.
    bool load(const QString& path);
    void unload();
    QString errorString() const { return m_error; }

    // The caption and description the plug-in reports through get_plugin_info2().
    QString caption() const;
    QString description() const;

    // One run of the plug-in with this program as its host; returns when the plug-in is done.
    void execute(uintptr_t hostWindow);

  private:
    void* m_handle = nullptr;
    get_plugin_info2_fn m_info = nullptr;
    execute_plugin2_fn m_execute = nullptr;
    QString m_error;
};

} // namespace mv
