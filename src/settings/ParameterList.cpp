/*
 * Holds one level of the tree as a vector of owning pointers, so removing or clearing destroys the
 * items and their subtrees. Lookups by index go through items(), so a bad index ends in
 * SettingsError rather than an access outside the vector.
 */
#include "settings/ParameterList.h"

#include "settings/DesignName.h"
#include "settings/ParameterItem.h"
#include "settings/SettingsError.h"

#include <QCoreApplication>

namespace mv {

ParameterList::ParameterList(QObject* owner) : m_owner(owner) {}

ParameterList::~ParameterList() = default;

ParameterItem* ParameterList::parentItem() const
{
    return qobject_cast<ParameterItem*>(m_owner);
}

ParameterItem& ParameterList::items(int index) const
{
    if (index < 0 || index >= count())
        throw SettingsError(
            QCoreApplication::translate("mv::SettingsManager", "List index out of bounds (%1)")
                .arg(index)
                .toStdString());
    return *m_items[size_t(index)];
}

int ParameterList::indexOf(const QString& name) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items[size_t(i)]->parameterName() == name)
            return i;
    }
    return -1;
}

ParameterItem& ParameterList::add()
{
    // Passing this as the collection lets the new item copy the owning parameter's storage flags
    // in its constructor.
    m_items.push_back(std::make_unique<ParameterItem>(this));
    return *m_items.back();
}

void ParameterList::remove(int index)
{
    items(index); // range check
    m_items.erase(m_items.begin() + index);
}

void ParameterList::clear()
{
    m_items.clear();
}

void ParameterList::assign(const QObject* source)
{
    const auto* params = qobject_cast<const ParameterList*>(source);
    if (!params)
        //: %1 and %2 are names of classes ("TParameterItem").
        throw SettingsError(
            QCoreApplication::translate("mv::SettingsManager", "Cannot assign a %1 to a %2")
                .arg(designName(source), designName(this))
                .toStdString());
    // Returns early on self-assignment, because clear() would otherwise destroy the source items
    // before they are copied.
    if (params == this)
        return;
    clear();
    // Each copy gets only the name and the two values; the new items' flags come from this list's
    // owner, not from the source.
    for (int i = 0; i < params->count(); ++i)
        add().assign(&params->items(i));
}

} // namespace mv
