#include "settings/TAMApplParamItem.h"

#include "settings/ClassName.h"
#include "settings/SettingsError.h"
#include "settings/TAMApplParams.h"

namespace mv {

TAMApplParamItem::TAMApplParamItem(TAMApplParams* collection)
    : m_collection(collection), m_parameters(std::make_unique<TAMApplParams>(this))
{
    if (const TAMApplParamItem* parent = ParentItem()) {
        m_commonValue = parent->CommonValue();
        m_personalValue = parent->PersonalValue();
    }
}

TAMApplParamItem::~TAMApplParamItem() = default;

TAMApplParamItem* TAMApplParamItem::ParentItem() const
{
    return m_collection ? m_collection->ParentItem() : nullptr;
}

int TAMApplParamItem::Index() const
{
    if (!m_collection)
        return -1;
    for (int i = 0; i < m_collection->Count(); ++i) {
        if (&m_collection->Items(i) == this)
            return i;
    }
    return -1;
}

void TAMApplParamItem::SetParameterName(const QString& name)
{
    m_parameterName = name;
    SetDisplayName(name);
}

void TAMApplParamItem::SetCommonValue(bool value)
{
    if (!value) {
        ClearCommonValueDeep();
        return;
    }
    const TAMApplParamItem* parent = ParentItem();
    m_commonValue = !parent || parent->CommonValue();
}

void TAMApplParamItem::SetPersonalValue(bool value)
{
    if (!value) {
        ClearPersonalValueDeep();
        return;
    }
    const TAMApplParamItem* parent = ParentItem();
    m_personalValue = !parent || parent->PersonalValue();
}

void TAMApplParamItem::ClearCommonValueDeep()
{
    m_commonValue = false;
    for (int i = 0; i < m_parameters->Count(); ++i)
        m_parameters->Items(i).ClearCommonValueDeep();
}

void TAMApplParamItem::ClearPersonalValueDeep()
{
    m_personalValue = false;
    for (int i = 0; i < m_parameters->Count(); ++i)
        m_parameters->Items(i).ClearPersonalValueDeep();
}

void TAMApplParamItem::Assign(const QObject* source)
{
    const auto* item = qobject_cast<const TAMApplParamItem*>(source);
    if (!item)
        throw SettingsError(QStringLiteral("Cannot assign a %1 to a %2")
                                .arg(ClassName(source), ClassName(this))
                                .toStdString());
    m_parameterName = item->m_parameterName;
    m_currentValue = item->m_currentValue;
    m_defaultValue = item->m_defaultValue;
}

} // namespace mv
