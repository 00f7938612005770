#include "settings/TAMApplParams.h"

#include "settings/ClassName.h"
#include "settings/SettingsError.h"
#include "settings/TAMApplParamItem.h"

namespace mv {

TAMApplParams::TAMApplParams(QObject* owner) : m_owner(owner) {}

TAMApplParams::~TAMApplParams() = default;

TAMApplParamItem* TAMApplParams::ParentItem() const
{
    return qobject_cast<TAMApplParamItem*>(m_owner);
}

TAMApplParamItem& TAMApplParams::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw SettingsError(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return *m_items[size_t(index)];
}

int TAMApplParams::IndexOf(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)]->ParameterName() == name)
            return i;
    }
    return -1;
}

TAMApplParamItem& TAMApplParams::Add()
{
    m_items.push_back(std::make_unique<TAMApplParamItem>(this));
    return *m_items.back();
}

void TAMApplParams::Delete(int index)
{
    Items(index); // range check
    m_items.erase(m_items.begin() + index);
}

void TAMApplParams::Clear()
{
    m_items.clear();
}

void TAMApplParams::Assign(const QObject* source)
{
    const auto* params = qobject_cast<const TAMApplParams*>(source);
    if (!params)
        throw SettingsError(QStringLiteral("Cannot assign a %1 to a %2")
                                .arg(ClassName(source), ClassName(this))
                                .toStdString());
    if (params == this)
        return;
    Clear();
    for (int i = 0; i < params->Count(); ++i)
        Add().Assign(&params->Items(i));
}

} // namespace mv
