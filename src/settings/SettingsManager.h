#pragma once

#include "settings/ParameterItem.h"
#include "settings/ParameterList.h"
#include "settings/ParameterType.h"
#include "settings/Variant.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace mv {

class Registry;

// An application's settings as a tree of named, typed parameters, each mirrored in the settings
// database (per user or machine-wide, see ParameterItem). Parameters are addressed by dotted
// paths such as "General.UserName". Opening the store also collects the shell-folder paths
// (machine-wide and per user) for the owner to root its own folders in.
//
// Errors: nothing is caught here. Errors of the database (mv::RegistryError: "Invalid data type
// for '%s'", "Failed to set data for '%s'", a damaged file), of conversion (mv::VariantError)
// and of the tree (mv::SettingsError: "List index out of bounds (%d)" for a path element that
// names no parameter) reach the caller; all derive from std::runtime_error with the user-visible
// text in what().
class SettingsManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DesignName", "TAMSettingsManager") // in error texts, see DesignName.h
  public:
    explicit SettingsManager(QObject* parent = nullptr);
    ~SettingsManager() override;

    // The base key is "\Software\<CompanyName>\<ProductName>\<Version>".
    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString& name) { m_companyName = name; }
    QString productName() const { return m_productName; }
    void setProductName(const QString& name) { m_productName = name; }
    QString version() const { return m_version; } // "0.01" until set
    void setVersion(const QString& version) { m_version = version; }
    // When true, openStore leaves the shell-folder lists empty.
    bool readOnRequest() const { return m_readOnRequest; }
    void setReadOnRequest(bool value) { m_readOnRequest = value; }
    // Kept with the settings; no operation consults it.
    bool createOnNoExist() const { return m_createOnNoExist; }
    void setCreateOnNoExist(bool value) { m_createOnNoExist = value; }

    ParameterList& parameters() { return *m_parameters; }
    const ParameterList& parameters() const { return *m_parameters; }
    // Copies the given collection item by item (see ParameterList::assign).
    void setParameters(const ParameterList& parameters);

    // Setting Active to true opens the store at once, except while the manager is being set
    // up (between beginLoading and endLoading), when only the flag is recorded. Setting it to
    // false only records the flag.
    bool active() const { return m_active; }
    void setActive(bool value);
    void beginLoading() { m_loading = true; }
    void endLoading() { m_loading = false; }

    // Machine-wide (10) and per-user (20) shell-folder paths, in the order of ShellFolders.h;
    // filled by openStore. An entry whose folder is unknown is empty.
    const QStringList& commonFolders() const { return m_commonFolders; }
    const QStringList& personalFolders() const { return m_personalFolders; }
    QString baseKey() const { return m_baseKey; }

    // Reads the shell-folder lists (unless ReadOnRequest; entries are appended, so open once),
    // sets BaseKey and loads the tree: every stored branch's key is created, every stored
    // parameter's value read into currentValue, and every missing default written. Parameters
    // marked LoadOnRequest, and everything below them, are passed over.
    void openStore();

    // The stored value, else the parameter's default, else Null. Always reads the database.
    Variant readParameter(const QString& path);
    // As above, with a Null or Empty result replaced by fallback.
    Variant readParameter(const QString& path, const Variant& fallback);
    // Stores value, converted to the parameter's type, unless sameVariant says it equals the
    // parameter's currentValue; afterwards currentValue is value. A parameter stored nowhere
    // is left alone. When the key cannot be opened or created the write fails with "Failed to
    // set data for '<name>'" and currentValue stays as it was.
    void writeParameter(const QString& path, const Variant& value);
    // The parameter a path names, resolved as readParameter and writeParameter resolve it.
    ParameterItem& findParameter(const QString& path) const;
    // Whether a path names a parameter; nothing is thrown.
    bool hasParameter(const QString& path) const;
    // A path's elements as the store reads them: split at ".", blanks at the start of an
    // element ignored, empty elements dropped.
    static QStringList pathElements(const QString& path);

  private:
    struct Target
    {
        QString keyPath;
        QString valueName;
        ParameterItem* item = nullptr;
    };
    std::optional<Target> tryResolve(const QString& path) const;
    Target resolve(const QString& path) const; // throws for a path that names nothing
    Registry* rootFor(const ParameterItem& item) const;
    void loadBranch(const QString& keyPath, ParameterList& params);
    void readShellFolders(Registry& registry, const QStringList& names, QStringList& into);

    QString m_companyName;
    QString m_productName;
    QString m_version = QStringLiteral("0.01");
    bool m_readOnRequest = false;
    bool m_createOnNoExist = false;
    bool m_active = false;
    bool m_loading = false;
    std::unique_ptr<ParameterList> m_parameters;
    QStringList m_commonFolders;
    QStringList m_personalFolders;
    QString m_baseKey;
    std::unique_ptr<Registry> m_machine;
    std::unique_ptr<Registry> m_user;
};

} // namespace mv
