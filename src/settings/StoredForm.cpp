#include "settings/StoredForm.h"

#include "platform/registry/Registry.h"

namespace mv {

Variant ReadStoredForm(const Registry& registry, const QString& name, TRegistryType type)
{
    switch (type) {
    case rtBinaryData:
        return Variant::Null();
    case rtBoolean:
        return registry.ReadBool(name);
    case rtCurrency:
        return Currency{registry.ReadCurrency(name)};
    case rtDate:
    case rtDateTime:
    case rtTime:
        return DateTime{registry.ReadFloat(name)};
    case rtFloat:
        return registry.ReadFloat(name);
    case rtInteger:
        return registry.ReadInteger(name);
    case rtString:
        return registry.ReadString(name);
    }
    return Variant::Null();
}

void WriteStoredForm(Registry& registry, const QString& name, TRegistryType type,
                     const Variant& value)
{
    switch (type) {
    case rtBinaryData:
        return;
    case rtBoolean:
        registry.WriteBool(name, value.ToBoolean());
        return;
    case rtCurrency:
        registry.WriteCurrency(name, value.ToCurrency().Scaled);
        return;
    case rtDate:
    case rtDateTime:
    case rtTime:
        registry.WriteFloat(name, value.ToDateTime().Days);
        return;
    case rtFloat:
        registry.WriteFloat(name, value.ToDouble());
        return;
    case rtInteger:
        registry.WriteInteger(name, value.ToInteger());
        return;
    case rtString:
        registry.WriteString(name, value.ToString());
        return;
    }
}

} // namespace mv
