#pragma once

#include <QStringList>

#include <functional>
#include <iosfwd>

namespace mv {

class ParameterItem;
class SettingsManager;

// The commands of mailvane-config. run returns the exit status: 0 done, 1 an error of the store,
// an unknown setting, a value that does not fit its setting or an empty password, 2 a usage
// error. Passwords are never printed, and the buffers that held them are wiped.
class ConfigTool
{
  public:
    using SecretReader = std::function<QString(const QString& prompt)>;
    ConfigTool(std::ostream& out, std::ostream& err, SecretReader readSecret);

    int run(const QStringList& arguments);

  private:
    int list(SettingsManager& store);
    int get(SettingsManager& store, const QString& path);
    int set(SettingsManager& store, const QString& path, const QString& text);
    int setPassword(SettingsManager& store, const QString& path, bool clear);
    int setPassPhrase();
    void listBranch(SettingsManager& store, const QString& prefix, const ParameterItem& item);
    QString display(SettingsManager& store, const QString& path);
    int usage();
    int fail(const QString& message);

    std::ostream& m_out;
    std::ostream& m_err;
    SecretReader m_readSecret;
};

} // namespace mv
