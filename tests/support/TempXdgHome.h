#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Points HOME and the XDG variables at a fresh temporary folder for the lifetime of the object,
// so that each test starts with both hives absent.
class TempXdgHome
{
  public:
    TempXdgHome()
    {
        set("HOME", "");
        set("XDG_CONFIG_HOME", "/.config");
        set("XDG_CONFIG_DIRS", "/etc-xdg");
        set("XDG_DATA_HOME", "/.local/share");
        set("XDG_CACHE_HOME", "/.cache");
        set("XDG_DATA_DIRS", "/usr-share");
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString& below = QString()) const { return m_dir.path() + below; }
    QString userHive() const { return path(QStringLiteral("/.config/mailvane/user-registry.db")); }
    QString machineHive() const
    {
        return path(QStringLiteral("/etc-xdg/mailvane/machine-registry.db"));
    }

  private:
    void set(const char* name, const char* below)
    {
        qputenv(name, QFile::encodeName(m_dir.path() + QLatin1String(below)));
    }

    QTemporaryDir m_dir;
};

} // namespace testsupport
