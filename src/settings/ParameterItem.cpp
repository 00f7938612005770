/*
 * Implements one node of the parameter tree. A node finds its parent through the collection that
 * holds it. The storage flags stay consistent down the tree because a true is checked against the
 * parent and a false clears the whole subtree.
 */
#include "settings/ParameterItem.h"

#include "settings/DesignName.h"
#include "settings/ParameterList.h"
#include "settings/SettingsError.h"

#include <QCoreApplication>

namespace mv {

ParameterItem::ParameterItem(ParameterList* collection)
    : m_collection(collection), m_parameters(std::make_unique<ParameterList>(this))
{
    // The flags are copied once, when the item is made; later changes on the parent reach this
    // item only through the deep clears.
    if (const ParameterItem* parent = parentItem()) {
        m_commonValue = parent->commonValue();
        m_personalValue = parent->personalValue();
    }
}

ParameterItem::~ParameterItem() = default;

ParameterItem* ParameterItem::parentItem() const
{
    return m_collection ? m_collection->parentItem() : nullptr;
}

int ParameterItem::index() const
{
    if (!m_collection)
        return -1;
    // A linear search by address, since an item keeps no index of its own; it gives -1 when the
    // item is not found in its collection.
    for (int i = 0; i < m_collection->count(); ++i) {
        if (&m_collection->items(i) == this)
            return i;
    }
    return -1;
}

void ParameterItem::setParameterName(const QString& name)
{
    m_parameterName = name;
    setDisplayName(name);
}

void ParameterItem::setCommonValue(bool value)
{
    if (!value) {
        clearCommonValueDeep();
        return;
    }
    const ParameterItem* parent = parentItem();
    // A true holds only under a parent that is true, so under a parent with false the flag becomes
    // false; a top-level item takes the value as given.
    m_commonValue = !parent || parent->commonValue();
}

void ParameterItem::setPersonalValue(bool value)
{
    if (!value) {
        clearPersonalValueDeep();
        return;
    }
    const ParameterItem* parent = parentItem();
    m_personalValue = !parent || parent->personalValue();
}

void ParameterItem::clearCommonValueDeep()
{
    m_commonValue = false;
    for (int i = 0; i < m_parameters->count(); ++i)
        m_parameters->items(i).clearCommonValueDeep();
}

void ParameterItem::clearPersonalValueDeep()
{
    m_personalValue = false;
    for (int i = 0; i < m_parameters->count(); ++i)
        m_parameters->items(i).clearPersonalValueDeep();
}

void ParameterItem::assign(const QObject* source)
{
    const auto* item = qobject_cast<const ParameterItem*>(source);
    if (!item)
        //: %1 and %2 are names of classes ("TParameterItem").
        throw SettingsError(
            QCoreApplication::translate("mv::SettingsManager", "Cannot assign a %1 to a %2")
                .arg(designName(source), designName(this))
                .toStdString());
    m_parameterName = item->m_parameterName;
    m_currentValue = item->m_currentValue;
    m_defaultValue = item->m_defaultValue;
}

} // namespace mv
