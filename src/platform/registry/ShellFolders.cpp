#include "platform/registry/ShellFolders.h"

#include "platform/registry/XdgDirs.h"

#include <QStandardPaths>

#include <functional>
#include <vector>

namespace mv {

namespace {

using Source = std::function<QString()>;

struct Entry
{
    const char* Name;
    Source Folder; // empty: no such folder here
};

QString UserDir(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString Below(const QString& folder, const char* sub)
{
    return folder + QLatin1Char('/') + QLatin1String(sub);
}

const std::vector<Entry>& CommonEntries()
{
    static const std::vector<Entry> entries = {
        {"Common Start Menu", [] { return Below(XdgFirstDataDir(), "applications"); }},
        {"Common Desktop", {}},
        {"Common AppData", [] { return XdgFirstConfigDir(); }},
        {"Common Programs", [] { return Below(XdgFirstDataDir(), "applications"); }},
        {"Common Documents", {}},
        {"Common Administrative Tools", {}},
        {"Common Startup", [] { return Below(XdgFirstConfigDir(), "autostart"); }},
        {"Common Templates", {}},
        {"Personal", {}},
        {"Common Favorites", {}},
    };
    return entries;
}

const std::vector<Entry>& PersonalEntries()
{
    static const std::vector<Entry> entries = {
        {"AppData", [] { return XdgConfigHome(); }},
        {"Cookies", {}},
        {"Desktop", [] { return UserDir(QStandardPaths::DesktopLocation); }},
        {"Favorites", {}},
        {"NetHood", {}},
        {"Personal", [] { return UserDir(QStandardPaths::DocumentsLocation); }},
        {"My Pictures", [] { return UserDir(QStandardPaths::PicturesLocation); }},
        {"PrintHood", {}},
        {"Recent", {}},
        {"SendTo", {}},
        {"Start Menu", [] { return Below(XdgDataHome(), "applications"); }},
        {"Templates", [] { return UserDir(QStandardPaths::TemplatesLocation); }},
        {"Programs", [] { return Below(XdgDataHome(), "applications"); }},
        {"Startup", [] { return Below(XdgConfigHome(), "autostart"); }},
        {"Local Settings", [] { return XdgCacheHome(); }},
        {"Local AppData", [] { return XdgDataHome(); }},
        {"Cache", [] { return XdgCacheHome(); }},
        {"History", {}},
        {"Fonts", [] { return Below(XdgDataHome(), "fonts"); }},
        {"Administrative Tools", {}},
    };
    return entries;
}

QStringList NamesOf(const std::vector<Entry>& entries)
{
    QStringList names;
    for (const Entry& entry : entries)
        names << QLatin1String(entry.Name);
    return names;
}

} // namespace

const QStringList& CommonShellFolderNames()
{
    static const QStringList names = NamesOf(CommonEntries());
    return names;
}

const QStringList& PersonalShellFolderNames()
{
    static const QStringList names = NamesOf(PersonalEntries());
    return names;
}

std::optional<QString> ShellFolderValue(RegistryRoot root, const QString& name)
{
    const auto& entries = root == RegistryRoot::LocalMachine ? CommonEntries() : PersonalEntries();
    for (const Entry& entry : entries) {
        if (name.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) != 0)
            continue;
        if (!entry.Folder)
            return std::nullopt;
        return entry.Folder();
    }
    return std::nullopt;
}

} // namespace mv
