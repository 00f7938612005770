#pragma once

#include "settings/ParameterType.h"
#include "settings/Variant.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace mv {

class ParameterList;

// One settings parameter: its name (also the stored value's name and, for a branch, the name of
// the subkey holding its children), its values, where it is stored and its children.
//
// Storage flags: a child can be commonValue (machine-wide) or personalValue (per user) only
// while its parent is; asking for true under a parent that has false stores false. Setting a
// flag to false clears it on every descendant; setting it to true leaves them alone. A new
// child starts with its parent's flags, a top-level parameter with both false. With both true
// the machine-wide store is used; with both false the parameter is not stored at all.
class ParameterItem : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DesignName", "TAMApplParamItem") // in error texts, see DesignName.h
  public:
    // Items are made by their collection (ParameterList::add).
    explicit ParameterItem(ParameterList* collection);
    ~ParameterItem() override;

    QString parameterName() const { return m_parameterName; }
    void setParameterName(const QString& name); // also sets the display name
    Variant currentValue() const { return m_currentValue; }
    void setCurrentValue(const Variant& value) { m_currentValue = value; }
    Variant defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const Variant& value) { m_defaultValue = value; }
    bool commonValue() const { return m_commonValue; }
    void setCommonValue(bool value);
    bool personalValue() const { return m_personalValue; }
    void setPersonalValue(bool value);
    // When set, opening the store passes over this parameter and its children (no key made, no
    // default written); reads and writes reach the database as for any other parameter.
    bool loadOnRequest() const { return m_loadOnRequest; }
    void setLoadOnRequest(bool value) { m_loadOnRequest = value; }
    // Kept with the tree; no operation of the store consults it.
    bool saveOnChange() const { return m_saveOnChange; }
    void setSaveOnChange(bool value) { m_saveOnChange = value; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    QObject* component() const { return m_component; } // not owned
    void setComponent(QObject* component) { m_component = component; }
    ParameterType parameterType() const { return m_parameterType; }
    void setParameterType(ParameterType type) { m_parameterType = type; }
    ParameterList& parameters() { return *m_parameters; }
    const ParameterList& parameters() const { return *m_parameters; }

    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }

    // Copies parameterName, currentValue and defaultValue from another parameter, nothing else.
    // Any other source throws SettingsError "Cannot assign a <source> to a ParameterItem".
    void assign(const QObject* source);

    ParameterList* collection() const { return m_collection; }
    // The parameter whose child this is, or null at the top level.
    ParameterItem* parentItem() const;
    int index() const;

  private:
    void clearCommonValueDeep();
    void clearPersonalValueDeep();

    ParameterList* m_collection;
    QString m_parameterName;
    QString m_displayName;
    Variant m_currentValue;
    Variant m_defaultValue;
    bool m_commonValue = false;
    bool m_personalValue = false;
    bool m_loadOnRequest = false;
    bool m_saveOnChange = false;
    QString m_caption;
    QPointer<QObject> m_component;
    ParameterType m_parameterType = rtBinaryData;
    std::unique_ptr<ParameterList> m_parameters;
};

} // namespace mv
