#include "settings/Variant.h"

#include <QDateTime>
#include <QLocale>

#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

namespace mv {

namespace {

constexpr qint64 kCurrencyScale = 10000;
constexpr double kMsecsPerDay = 86400000.0;

QDate DateEpoch()
{
    return QDate(1899, 12, 30);
}

[[noreturn]] void ThrowOverflow(VariantType from, VariantType to)
{
    throw VariantError(
        QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
            .arg(Variant::TypeName(from), Variant::TypeName(to))
            .toStdString());
}

// Round half to even, as the platform's variant conversions do.
double RoundEven(double value)
{
    return std::nearbyint(value);
}

qint32 RoundToInt32(double value, VariantType from)
{
    const double rounded = RoundEven(value);
    if (!(rounded >= std::numeric_limits<qint32>::min() &&
          rounded <= std::numeric_limits<qint32>::max()))
        ThrowOverflow(from, VariantType::Integer);
    return qint32(rounded);
}

qint64 ScaleToCurrency(double value, VariantType from)
{
    const double scaled = RoundEven(value * kCurrencyScale);
    // 2^63 is exactly representable; anything from there on does not fit.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        ThrowOverflow(from, VariantType::Currency);
    return qint64(scaled);
}

std::optional<double> ParseNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qlonglong whole = trimmed.toLongLong(&ok, 10);
    if (ok)
        return double(whole);
    if (trimmed.startsWith(QLatin1Char('$'))) {
        const qlonglong hex = trimmed.mid(1).toLongLong(&ok, 16);
        if (ok)
            return double(hex);
    }
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (ok)
        return number;
    return std::nullopt;
}

std::optional<double> ParseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDateTime stamp = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!stamp.isValid())
        stamp = QDateTime(QDate::fromString(trimmed, Qt::ISODate), QTime(0, 0));
    if (!stamp.isValid())
        return std::nullopt;
    const double days = double(DateEpoch().daysTo(stamp.date()));
    return days + stamp.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

QString FormatDateTime(double days)
{
    const qint64 msecs = qint64(std::llround(days * kMsecsPerDay));
    const QDateTime stamp = QDateTime(DateEpoch(), QTime(0, 0), Qt::UTC).addMSecs(msecs);
    if (stamp.time() == QTime(0, 0))
        return stamp.date().toString(Qt::ISODate);
    return stamp.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString FormatCurrency(qint64 scaled)
{
    const bool negative = scaled < 0;
    const quint64 magnitude = negative ? 0 - quint64(scaled) : quint64(scaled);
    QString text = QString::number(magnitude / kCurrencyScale);
    QString fraction =
        QStringLiteral("%1").arg(magnitude % kCurrencyScale, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace

Variant::Variant(bool value) : m_type(VariantType::Boolean), m_bool(value) {}
Variant::Variant(qint32 value) : m_type(VariantType::Integer), m_int(value) {}
Variant::Variant(double value) : m_type(VariantType::Double), m_double(value) {}
Variant::Variant(Currency value) : m_type(VariantType::Currency), m_currency(value.Scaled) {}
Variant::Variant(DateTime value) : m_type(VariantType::DateTime), m_double(value.Days) {}
Variant::Variant(const QString& value) : m_type(VariantType::String), m_string(value) {}
Variant::Variant(const char* utf8) : Variant(QString::fromUtf8(utf8)) {}

Variant Variant::Null()
{
    Variant result;
    result.m_type = VariantType::Null;
    return result;
}

Variant Variant::Array(const QList<Variant>& elements, int lowBound)
{
    Variant result;
    result.m_type = VariantType::Array;
    result.m_elements = elements;
    result.m_lowBound = lowBound;
    return result;
}

QString Variant::TypeName(VariantType type)
{
    switch (type) {
    case VariantType::Empty:
        return QStringLiteral("Empty");
    case VariantType::Null:
        return QStringLiteral("Null");
    case VariantType::Boolean:
        return QStringLiteral("Boolean");
    case VariantType::Integer:
        return QStringLiteral("Integer");
    case VariantType::Double:
        return QStringLiteral("Double");
    case VariantType::Currency:
        return QStringLiteral("Currency");
    case VariantType::DateTime:
        return QStringLiteral("Date");
    case VariantType::String:
        return QStringLiteral("String");
    case VariantType::Array:
        return QStringLiteral("Array Variant");
    }
    return QString();
}

void Variant::ThrowCastError(VariantType target) const
{
    throw VariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(TypeName(), TypeName(target))
                            .toStdString());
}

double Variant::ToDouble() const
{
    switch (m_type) {
    case VariantType::Empty:
        return 0;
    case VariantType::Boolean:
        return m_bool ? -1 : 0;
    case VariantType::Integer:
        return m_int;
    case VariantType::Double:
    case VariantType::DateTime:
        return m_double;
    case VariantType::Currency:
        return double(m_currency) / kCurrencyScale;
    case VariantType::String:
        if (const auto number = ParseNumber(m_string))
            return *number;
        break;
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    ThrowCastError(VariantType::Double);
}

qint32 Variant::ToInteger() const
{
    switch (m_type) {
    case VariantType::Integer:
        return m_int;
    case VariantType::Empty:
    case VariantType::Boolean:
    case VariantType::Double:
    case VariantType::DateTime:
    case VariantType::Currency:
        return RoundToInt32(ToDouble(), m_type);
    case VariantType::String:
        if (const auto number = ParseNumber(m_string))
            return RoundToInt32(*number, m_type);
        break;
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    ThrowCastError(VariantType::Integer);
}

Currency Variant::ToCurrency() const
{
    switch (m_type) {
    case VariantType::Currency:
        return {m_currency};
    case VariantType::Integer:
        return {qint64(m_int) * kCurrencyScale};
    case VariantType::Empty:
    case VariantType::Boolean:
    case VariantType::Double:
    case VariantType::DateTime:
        return {ScaleToCurrency(ToDouble(), m_type)};
    case VariantType::String:
        if (const auto number = ParseNumber(m_string))
            return {ScaleToCurrency(*number, m_type)};
        break;
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    ThrowCastError(VariantType::Currency);
}

DateTime Variant::ToDateTime() const
{
    switch (m_type) {
    case VariantType::DateTime:
        return {m_double};
    case VariantType::Empty:
    case VariantType::Boolean:
    case VariantType::Integer:
    case VariantType::Double:
    case VariantType::Currency:
        return {ToDouble()};
    case VariantType::String:
        if (const auto days = ParseDateTime(m_string))
            return {*days};
        if (const auto number = ParseNumber(m_string))
            return {*number};
        break;
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    ThrowCastError(VariantType::DateTime);
}

bool Variant::ToBoolean() const
{
    switch (m_type) {
    case VariantType::Boolean:
        return m_bool;
    case VariantType::Empty:
        return false;
    case VariantType::Integer:
        return m_int != 0;
    case VariantType::Double:
    case VariantType::DateTime:
        return m_double != 0;
    case VariantType::Currency:
        return m_currency != 0;
    case VariantType::String: {
        const QString trimmed = m_string.trimmed();
        if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (const auto number = ParseNumber(trimmed))
            return *number != 0;
        break;
    }
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    ThrowCastError(VariantType::Boolean);
}

QString Variant::ToString() const
{
    switch (m_type) {
    case VariantType::String:
        return m_string;
    case VariantType::Empty:
        return QString();
    case VariantType::Boolean:
        return m_bool ? QStringLiteral("True") : QStringLiteral("False");
    case VariantType::Integer:
        return QString::number(m_int);
    case VariantType::Double:
        return QLocale::c().toString(m_double, 'g', QLocale::FloatingPointShortest);
    case VariantType::Currency:
        return FormatCurrency(m_currency);
    case VariantType::DateTime:
        return FormatDateTime(m_double);
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    ThrowCastError(VariantType::String);
}

Variant Variant::ConvertTo(VariantType type) const
{
    switch (type) {
    case VariantType::Empty:
        return Variant();
    case VariantType::Null:
        return Null();
    case VariantType::Boolean:
        return ToBoolean();
    case VariantType::Integer:
        return ToInteger();
    case VariantType::Double:
        return ToDouble();
    case VariantType::Currency:
        return ToCurrency();
    case VariantType::DateTime:
        return ToDateTime();
    case VariantType::String:
        return ToString();
    case VariantType::Array:
        if (m_type == VariantType::Array)
            return *this;
        break;
    }
    ThrowCastError(type);
}

QString Variant::DebugString() const
{
    switch (m_type) {
    case VariantType::Empty:
    case VariantType::Null:
        return TypeName();
    case VariantType::String:
        return QStringLiteral("String(\"%1\")").arg(m_string);
    case VariantType::Array: {
        QStringList parts;
        for (const Variant& element : m_elements)
            parts << element.DebugString();
        return QStringLiteral("Array[%1..%2](%3)")
            .arg(LowBound())
            .arg(HighBound())
            .arg(parts.join(QLatin1String(", ")));
    }
    default:
        return QStringLiteral("%1(%2)").arg(TypeName(), ToString());
    }
}

bool Variant::operator==(const Variant& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case VariantType::Empty:
    case VariantType::Null:
        return true;
    case VariantType::Boolean:
        return m_bool == other.m_bool;
    case VariantType::Integer:
        return m_int == other.m_int;
    case VariantType::Double:
    case VariantType::DateTime:
        return m_double == other.m_double;
    case VariantType::Currency:
        return m_currency == other.m_currency;
    case VariantType::String:
        return m_string == other.m_string;
    case VariantType::Array:
        return m_lowBound == other.m_lowBound && m_elements == other.m_elements;
    }
    return false;
}

} // namespace mv
