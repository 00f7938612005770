#pragma once

#include "settings/TRegistryType.h"
#include "settings/Variant.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace mv {

class TAMApplParams;

// One settings parameter: its name (also the stored value's name and, for a branch, the name of
// the subkey holding its children), its values, where it is stored and its children.
//
// Storage flags: a child can be CommonValue (machine-wide) or PersonalValue (per user) only
// while its parent is; asking for true under a parent that has false stores false. Setting a
// flag to false clears it on every descendant; setting it to true leaves them alone. A new
// child starts with its parent's flags, a top-level parameter with both false. With both true
// the machine-wide store is used; with both false the parameter is not stored at all.
class TAMApplParamItem : public QObject
{
    Q_OBJECT
  public:
    // Items are made by their collection (TAMApplParams::Add).
    explicit TAMApplParamItem(TAMApplParams* collection);
    ~TAMApplParamItem() override;

    QString ParameterName() const { return m_parameterName; }
    void SetParameterName(const QString& name); // also sets the display name
    Variant CurrentValue() const { return m_currentValue; }
    void SetCurrentValue(const Variant& value) { m_currentValue = value; }
    Variant DefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(const Variant& value) { m_defaultValue = value; }
    bool CommonValue() const { return m_commonValue; }
    void SetCommonValue(bool value);
    bool PersonalValue() const { return m_personalValue; }
    void SetPersonalValue(bool value);
    // When set, opening the store passes over this parameter and its children (no key made, no
    // default written); reads and writes reach the database as for any other parameter.
    bool LoadOnRequest() const { return m_loadOnRequest; }
    void SetLoadOnRequest(bool value) { m_loadOnRequest = value; }
    // Kept with the tree; no operation of the store consults it.
    bool SaveOnChange() const { return m_saveOnChange; }
    void SetSaveOnChange(bool value) { m_saveOnChange = value; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    QObject* Component() const { return m_component; } // not owned
    void SetComponent(QObject* component) { m_component = component; }
    TRegistryType ParameterType() const { return m_parameterType; }
    void SetParameterType(TRegistryType type) { m_parameterType = type; }
    TAMApplParams& Parameters() { return *m_parameters; }
    const TAMApplParams& Parameters() const { return *m_parameters; }

    QString GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }

    // Copies ParameterName, CurrentValue and DefaultValue from another parameter, nothing else.
    // Any other source throws SettingsError "Cannot assign a <source> to a TAMApplParamItem".
    void Assign(const QObject* source);

    TAMApplParams* Collection() const { return m_collection; }
    // The parameter whose child this is, or null at the top level.
    TAMApplParamItem* ParentItem() const;
    int Index() const;

  private:
    void ClearCommonValueDeep();
    void ClearPersonalValueDeep();

    TAMApplParams* m_collection;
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
    TRegistryType m_parameterType = rtBinaryData;
    std::unique_ptr<TAMApplParams> m_parameters;
};

} // namespace mv
