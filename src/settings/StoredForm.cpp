/*
 * Translates between a parameter's variant value and the registry accessor call for its declared
 * type, so the stored form depends on the type alone. Date, date-time and time share one float
 * form, the day count with the time as the fraction. Currency is stored as its scaled integer.
 */
#include "settings/StoredForm.h"

#include "platform/registry/Registry.h"

namespace mv {

Variant readStoredForm(const Registry& registry, const QString& name, ParameterType type)
{
    switch (type) {
    case rtBinaryData:
        return Variant::null();
    case rtBoolean:
        return registry.readBool(name);
    case rtCurrency:
        return Currency{registry.readCurrency(name)};
    case rtDate:
    case rtDateTime:
    case rtTime:
        // Any of the three date kinds reads back as a DateTime over the stored float.
        return DateTime{registry.readFloat(name)};
    case rtFloat:
        return registry.readFloat(name);
    case rtInteger:
        return registry.readInteger(name);
    case rtString:
        return registry.readString(name);
    }
    return Variant::null();
}

void writeStoredForm(Registry& registry, const QString& name, ParameterType type,
                     const Variant& value)
{
    switch (type) {
    case rtBinaryData:
        return;
    case rtBoolean:
        registry.writeBool(name, value.toBoolean());
        return;
    case rtCurrency:
        // The amount times 10000 goes to the store, so 12.5 is written as 125000.
        registry.writeCurrency(name, value.toCurrency().scaled);
        return;
    case rtDate:
    case rtDateTime:
    case rtTime:
        registry.writeFloat(name, value.toDateTime().days);
        return;
    case rtFloat:
        registry.writeFloat(name, value.toDouble());
        return;
    case rtInteger:
        registry.writeInteger(name, value.toInteger());
        return;
    case rtString:
        registry.writeString(name, value.toString());
        return;
    }
}

} // namespace mv
