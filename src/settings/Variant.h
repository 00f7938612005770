#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace mv {

// The conversion error of the variant: "Could not convert variant of type (String) into type
// (Integer)" and the like, or the overflow text when the value does not fit the target type.
class VariantError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The kinds of value a variant can hold. The names are the ones conversion errors show.
enum class VariantType
{
    Empty, // no value at all (a parameter without default)
    Null,  // explicitly "no value" (read of a stored-nowhere parameter)
    Boolean,
    Integer, // 32-bit signed
    Double,
    Currency, // 64-bit signed, amount x 10000
    DateTime, // double: days since 1899-12-30, time as the fraction
    String,
    Array, // one dimension of variants with its own lower bound
};

// A currency amount, kept as the amount times 10000 so that four decimals are exact.
struct Currency
{
    qint64 scaled = 0;
    bool operator==(const Currency&) const = default;
};

// A point in time as days since 1899-12-30, the time of day as the fraction.
struct DateTime
{
    double days = 0;
    bool operator==(const DateTime&) const = default;
};

// The value type the settings store works with: one of the kinds above and its value.
//
// Conversions (To...) follow the usual variant rules: Empty converts to 0, false or the empty
// string; Null converts to nothing and fails; Boolean true is -1 as a number; strings are parsed
// (numbers in the C locale, booleans as true/false in any letter case or as a number); doubles
// round half to even when an integer is asked for. Every failure throws VariantError.
class Variant
{
  public:
    Variant() = default; // Empty
    Variant(bool value);
    Variant(qint32 value);
    Variant(double value);
    Variant(Currency value);
    Variant(DateTime value);
    Variant(const QString& value);
    Variant(const char* utf8);

    static Variant null();
    static Variant array(const QList<Variant>& elements, int lowBound = 0);

    VariantType type() const { return m_type; }
    bool isEmpty() const { return m_type == VariantType::Empty; }
    bool isNull() const { return m_type == VariantType::Null; }
    bool isArray() const { return m_type == VariantType::Array; }

    bool toBoolean() const;
    qint32 toInteger() const;
    double toDouble() const;
    Currency toCurrency() const;
    DateTime toDateTime() const;
    QString toString() const;
    // A copy converted to the given kind (Empty and Null stay as they are when asked for).
    Variant convertTo(VariantType type) const;

    // Arrays only: bounds of the first dimension and the elements from the lower bound on.
    int lowBound() const { return m_lowBound; }
    int highBound() const { return m_lowBound + int(m_elements.size()) - 1; }
    const QList<Variant>& elements() const { return m_elements; }

    QString typeName() const { return typeName(m_type); }
    static QString typeName(VariantType type);
    // Type and value for diagnostics and test output, e.g. "Integer(25)".
    QString debugString() const;

    // Same kind and same value (arrays: same bounds and equal elements). The store's own
    // comparison is sameVariant, which follows the platform's rules.
    bool operator==(const Variant& other) const;

  private:
    [[noreturn]] void throwCastError(VariantType target) const;

    VariantType m_type = VariantType::Empty;
    bool m_bool = false;
    qint32 m_int = 0;
    double m_double = 0; // Double and DateTime
    qint64 m_currency = 0;
    QString m_string;
    QList<Variant> m_elements;
    int m_lowBound = 0;
};

} // namespace mv
