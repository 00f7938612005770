/*
 * Implements one node of the parameter tree. Each item knows the collection holding it and owns a
 * child collection whose owner is the item itself, which is how a child finds its parent. Storage
 * flags are kept consistent down the tree: a flag is true only under a true parent, and setting it
 * false clears it recursively.
 */
#include "settings/TAMApplParamItem.h"

#include "settings/ClassName.h"
#include "settings/SettingsError.h"
#include "settings/TAMApplParams.h"

namespace mv {

TAMApplParamItem::TAMApplParamItem(TAMApplParams* collection)
    : m_collection(collection), m_parameters(std::make_unique<TAMApplParams>(this))
{
    // The parent is reached through the holding collection, so a new child copies the flags its
    // parent has at that moment.
    if (const TAMApplParamItem* parent = parentItem()) {
        m_commonValue = parent->commonValue();
        m_personalValue = parent->personalValue();
    }
}

TAMApplParamItem::~TAMApplParamItem() = default;

TAMApplParamItem* TAMApplParamItem::parentItem() const
{
    return m_collection ? m_collection->parentItem() : nullptr;
}

// Found by scanning the holding collection for this object's address. The result is -1 when there
// is no collection or the item is not in it.
int TAMApplParamItem::index() const
{
    if (!m_collection)
        return -1;
    for (int i = 0; i < m_collection->count(); ++i) {
        if (&m_collection->items(i) == this)
            return i;
    }
    return -1;
}

void TAMApplParamItem::setParameterName(const QString& name)
{
    m_parameterName = name;
    setDisplayName(name);
}

void TAMApplParamItem::setCommonValue(bool value)
{
    if (!value) {
        clearCommonValueDeep();
        return;
    }
    const TAMApplParamItem* parent = parentItem();
    // With no parent the request is taken as is; under a parent whose flag is false, true becomes
    // false.
    m_commonValue = !parent || parent->commonValue();
}

void TAMApplParamItem::setPersonalValue(bool value)
{
    if (!value) {
        clearPersonalValueDeep();
        return;
    }
    const TAMApplParamItem* parent = parentItem();
    m_personalValue = !parent || parent->personalValue();
}

void TAMApplParamItem::clearCommonValueDeep()
{
    m_commonValue = false;
    for (int i = 0; i < m_parameters->count(); ++i)
        m_parameters->items(i).clearCommonValueDeep();
}

void TAMApplParamItem::clearPersonalValueDeep()
{
    m_personalValue = false;
    for (int i = 0; i < m_parameters->count(); ++i)
        m_parameters->items(i).clearPersonalValueDeep();
}

void TAMApplParamItem::assign(const QObject* source)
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
