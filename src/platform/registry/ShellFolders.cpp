/*
 * Answers the values of the Shell Folders key from two fixed tables, a machine-wide one for
 * LocalMachine and a per-user one for every other root. Each entry pairs a value name with a
 * function that computes its folder from the XDG variables or Qt's standard locations at each
 * lookup, so the answer follows the current environment. An entry without a function stands for a
 * folder this platform lacks. The name lists are built once from the same tables, so they keep the
 * table order.
 */
#include "platform/registry/ShellFolders.h"

#include "platform/registry/XdgDirs.h"

#include <QStandardPaths>

#include <functional>
#include <vector>

namespace mv {

namespace {

using Source = std::function<QString()>;

// A value name and how to compute its folder.
struct Entry
{
    const char* name;
    Source folder; // empty: no such folder here
};

// Qt returns an empty string when it cannot determine the location.
QString userDir(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString below(const QString& folder, const char* sub)
{
    return folder + QLatin1Char('/') + QLatin1String(sub);
}

// Built once, on the first call; the lookup and the name list both read this one table.
const std::vector<Entry>& commonEntries()
{
    static const std::vector<Entry> entries = {
        {"Common Start Menu", [] { return below(xdgFirstDataDir(), "applications"); }},
        {"Common Desktop", {}},
        {"Common AppData", [] { return xdgFirstConfigDir(); }},
        {"Common Programs", [] { return below(xdgFirstDataDir(), "applications"); }},
        {"Common Documents", {}},
        {"Common Administrative Tools", {}},
        {"Common Startup", [] { return below(xdgFirstConfigDir(), "autostart"); }},
        {"Common Templates", {}},
        {"Personal", {}},
        {"Common Favorites", {}},
    };
    return entries;
}

const std::vector<Entry>& personalEntries()
{
    static const std::vector<Entry> entries = {
        {"AppData", [] { return xdgConfigHome(); }},
        {"Cookies", {}},
        {"Desktop", [] { return userDir(QStandardPaths::DesktopLocation); }},
        {"Favorites", {}},
        {"NetHood", {}},
        {"Personal", [] { return userDir(QStandardPaths::DocumentsLocation); }},
        {"My Pictures", [] { return userDir(QStandardPaths::PicturesLocation); }},
        {"PrintHood", {}},
        {"Recent", {}},
        {"SendTo", {}},
        {"Start Menu", [] { return below(xdgDataHome(), "applications"); }},
        {"Templates", [] { return userDir(QStandardPaths::TemplatesLocation); }},
        {"Programs", [] { return below(xdgDataHome(), "applications"); }},
        {"Startup", [] { return below(xdgConfigHome(), "autostart"); }},
        {"Local Settings", [] { return xdgCacheHome(); }},
        {"Local AppData", [] { return xdgDataHome(); }},
        {"Cache", [] { return xdgCacheHome(); }},
        {"History", {}},
        {"Fonts", [] { return below(xdgDataHome(), "fonts"); }},
        {"Administrative Tools", {}},
    };
    return entries;
}

QStringList namesOf(const std::vector<Entry>& entries)
{
    QStringList names;
    for (const Entry& entry : entries)
        names << QLatin1String(entry.name);
    return names;
}

} // namespace

const QStringList& commonShellFolderNames()
{
    static const QStringList names = namesOf(commonEntries());
    return names;
}

const QStringList& personalShellFolderNames()
{
    static const QStringList names = namesOf(personalEntries());
    return names;
}

std::optional<QString> shellFolderValue(RegistryRoot root, const QString& name)
{
    // Any root other than LocalMachine uses the per-user table.
    const auto& entries = root == RegistryRoot::LocalMachine ? commonEntries() : personalEntries();
    for (const Entry& entry : entries) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) != 0)
            continue;
        // A known name without a folder answers the same as an unknown name.
        if (!entry.folder)
            return std::nullopt;
        return entry.folder();
    }
    return std::nullopt;
}

} // namespace mv
