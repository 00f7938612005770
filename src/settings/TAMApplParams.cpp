/*
 * Implements the ordered, owning list of parameter items at one level of the tree, with
 * bounds-checked access, lookup by name and copying from another collection.
 */
#include "settings/TAMApplParams.h"

#include "settings/ClassName.h"
#include "settings/SettingsError.h"
#include "settings/TAMApplParamItem.h"

namespace mv {

TAMApplParams::TAMApplParams(QObject* owner) : m_owner(owner) {}

TAMApplParams::~TAMApplParams() = default;

TAMApplParamItem* TAMApplParams::parentItem() const
{
    return qobject_cast<TAMApplParamItem*>(m_owner);
}

TAMApplParamItem& TAMApplParams::items(int index) const
{
    if (index < 0 || index >= count())
        throw SettingsError(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return *m_items[size_t(index)];
}

int TAMApplParams::indexOf(const QString& name) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items[size_t(i)]->parameterName() == name)
            return i;
    }
    return -1;
}

TAMApplParamItem& TAMApplParams::add()
{
    // The item gets this collection at construction, which is when it reads the owning parameter's
    // flags.
    m_items.push_back(std::make_unique<TAMApplParamItem>(this));
    return *m_items.back();
}

void TAMApplParams::remove(int index)
{
    // Called for its range check, so a bad index throws before anything is erased; erasing
    // destroys the item and its subtree.
    items(index); // range check
    m_items.erase(m_items.begin() + index);
}

void TAMApplParams::clear()
{
    m_items.clear();
}

void TAMApplParams::assign(const QObject* source)
{
    const auto* params = qobject_cast<const TAMApplParams*>(source);
    if (!params)
        throw SettingsError(QStringLiteral("Cannot assign a %1 to a %2")
                                .arg(ClassName(source), ClassName(this))
                                .toStdString());
    // Without this, clear would empty the source before it is copied.
    if (params == this)
        return;
    clear();
    // Each copy starts with this collection's flags and an empty child collection.
    for (int i = 0; i < params->count(); ++i)
        add().assign(&params->items(i));
}

} // namespace mv
