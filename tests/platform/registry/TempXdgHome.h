#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG variables at a fresh temporary folder for the lifetime of the object,
// so that each test starts with both hives absent.
class TempXdgHome
{
  public:
    TempXdgHome()
    {
        Set("HOME", "");
        Set("XDG_CONFIG_HOME", "/.config");
        Set("XDG_CONFIG_DIRS", "/etc-xdg");
        Set("XDG_DATA_HOME", "/.local/share");
        Set("XDG_CACHE_HOME", "/.cache");
        Set("XDG_DATA_DIRS", "/usr-share");
    }

    bool IsValid() const { return m_dir.isValid(); }
    QString Path(const QString& below = QString()) const { return m_dir.path() + below; }
    QString UserHive() const { return Path(QStringLiteral("/.config/mailvane/user-registry.db")); }
    QString MachineHive() const
    {
        return Path(QStringLiteral("/etc-xdg/mailvane/machine-registry.db"));
    }

  private:
    void Set(const char* name, const char* below)
    {
        qputenv(name, QFile::encodeName(m_dir.path() + QLatin1String(below)));
    }

    QTemporaryDir m_dir;
};
