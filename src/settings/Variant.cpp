#include "settings/Variant.h"

#include <QCoreApplication>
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

QDate dateEpoch()
{
    return QDate(1899, 12, 30);
}

[[noreturn]] void throwOverflow(VariantType from, VariantType to)
{
    throw VariantError(
        QCoreApplication::translate("mv::Variant",
                                    "Overflow while converting variant of type (%1) into type (%2)")
            .arg(Variant::typeName(from), Variant::typeName(to))
            .toStdString());
}

// Round half to even, as the platform's variant conversions do.
double roundEven(double value)
{
    // Under the default rounding mode, nearbyint takes 2.5 to 2, 3.5 to 4 and -2.5 to -2.
    return std::nearbyint(value);
}

qint32 roundToInt32(double value, VariantType from)
{
    const double rounded = roundEven(value);
    // Written as a negated range test so that NaN, which fails every comparison, also throws.
    if (!(rounded >= std::numeric_limits<qint32>::min() &&
          rounded <= std::numeric_limits<qint32>::max()))
        throwOverflow(from, VariantType::Integer);
    return qint32(rounded);
}

qint64 scaleToCurrency(double value, VariantType from)
{
    // For example, 1.23456 scales to 12345.6 and rounds to 12346; -2^63 itself is accepted.
    const double scaled = roundEven(value * kCurrencyScale);
    // 2^63 is exactly representable; anything from there on does not fit.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        throwOverflow(from, VariantType::Currency);
    return qint64(scaled);
}

std::optional<double> parseNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // Decimal integers are tried first so they convert exactly, then a $ prefix for hex ($1F gives
    // 31), then any C-locale number such as 1.5e3; surrounding blanks are ignored.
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

std::optional<double> parseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A full ISO date-time is tried first, then a date alone at midnight; 1900-01-01T12:00:00
    // gives 2 days plus 0.5.
    QDateTime stamp = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!stamp.isValid())
        stamp = QDateTime(QDate::fromString(trimmed, Qt::ISODate), QTime(0, 0));
    if (!stamp.isValid())
        return std::nullopt;
    const double days = double(dateEpoch().daysTo(stamp.date()));
    return days + stamp.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

QString formatDateTime(double days)
{
    // Days are rounded to whole milliseconds and added in UTC, so no daylight-saving shift changes
    // the clock time. A whole day prints as the date only, anything else to the second, so 2.5
    // gives 1900-01-01 12:00:00.
    const qint64 msecs = qint64(std::llround(days * kMsecsPerDay));
    const QDateTime stamp = QDateTime(dateEpoch(), QTime(0, 0), Qt::UTC).addMSecs(msecs);
    if (stamp.time() == QTime(0, 0))
        return stamp.date().toString(Qt::ISODate);
    return stamp.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString formatCurrency(qint64 scaled)
{
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic keeps the lowest qint64 from overflowing. For example,
    // -12500 gives 1 with fraction 2500, trimmed of trailing zeros to -1.25, while 30000 gives 3
    // with no point.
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
Variant::Variant(Currency value) : m_type(VariantType::Currency), m_currency(value.scaled) {}
Variant::Variant(DateTime value) : m_type(VariantType::DateTime), m_double(value.days) {}
Variant::Variant(const QString& value) : m_type(VariantType::String), m_string(value) {}
Variant::Variant(const char* utf8) : Variant(QString::fromUtf8(utf8)) {}

// The result starts as an Empty variant and only its kind changes, so every payload field keeps
// its zero value.
Variant Variant::null()
{
    Variant result;
    result.m_type = VariantType::Null;
    return result;
}

// An empty array has a highBound one below its lowBound.
Variant Variant::array(const QList<Variant>& elements, int lowBound)
{
    Variant result;
    result.m_type = VariantType::Array;
    result.m_elements = elements;
    result.m_lowBound = lowBound;
    return result;
}

QString Variant::typeName(VariantType type)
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
        // DateTime is shown as Date in messages.
        return QStringLiteral("Date");
    case VariantType::String:
        return QStringLiteral("String");
    case VariantType::Array:
        return QStringLiteral("Array Variant");
    }
    return QString();
}

void Variant::throwCastError(VariantType target) const
{
    throw VariantError(QCoreApplication::translate(
                           "mv::Variant", "Could not convert variant of type (%1) into type (%2)")
                           .arg(typeName(), typeName(target))
                           .toStdString());
}

double Variant::toDouble() const
{
    switch (m_type) {
    case VariantType::Empty:
        return 0;
    case VariantType::Boolean:
        // True is -1, so toInteger and toCurrency give -1 and -10000 for it.
        return m_bool ? -1 : 0;
    case VariantType::Integer:
        return m_int;
    case VariantType::Double:
    case VariantType::DateTime:
        return m_double;
    case VariantType::Currency:
        // Scaled 125000 gives 12.5.
        return double(m_currency) / kCurrencyScale;
    case VariantType::String:
        if (const auto number = parseNumber(m_string))
            return *number;
        break;
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    // Reached for Null, Array and unparsable strings; Empty gives 0 above rather than failing.
    throwCastError(VariantType::Double);
}

qint32 Variant::toInteger() const
{
    switch (m_type) {
    case VariantType::Integer:
        return m_int;
    case VariantType::Empty:
    case VariantType::Boolean:
    case VariantType::Double:
    case VariantType::DateTime:
    case VariantType::Currency:
        // The source kind is passed so an overflow message names it; for example, Double 3e10
        // fails as Double into Integer.
        return roundToInt32(toDouble(), m_type);
    case VariantType::String:
        if (const auto number = parseNumber(m_string))
            return roundToInt32(*number, m_type);
        break;
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    throwCastError(VariantType::Integer);
}

Currency Variant::toCurrency() const
{
    switch (m_type) {
    case VariantType::Currency:
        return {m_currency};
    case VariantType::Integer:
        // Exact: the largest qint32 times 10000 fits easily in 64 bits.
        return {qint64(m_int) * kCurrencyScale};
    case VariantType::Empty:
    case VariantType::Boolean:
    case VariantType::Double:
    case VariantType::DateTime:
        // Doubles, dates, booleans and Empty are scaled by 10000 and rounded half to even.
        return {scaleToCurrency(toDouble(), m_type)};
    case VariantType::String:
        if (const auto number = parseNumber(m_string))
            return {scaleToCurrency(*number, m_type)};
        break;
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    throwCastError(VariantType::Currency);
}

DateTime Variant::toDateTime() const
{
    switch (m_type) {
    case VariantType::DateTime:
        return {m_double};
    case VariantType::Empty:
    case VariantType::Boolean:
    case VariantType::Integer:
    case VariantType::Double:
    case VariantType::Currency:
        return {toDouble()};
    case VariantType::String:
        // A date string is tried before a number, so a numeric string such as 2.5 is taken as a
        // day count.
        if (const auto days = parseDateTime(m_string))
            return {*days};
        if (const auto number = parseNumber(m_string))
            return {*number};
        break;
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    throwCastError(VariantType::DateTime);
}

bool Variant::toBoolean() const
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
        // Besides true and false in any case, a number is accepted: 0 is false and any other value
        // is true; yes throws.
        if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (const auto number = parseNumber(trimmed))
            return *number != 0;
        break;
    }
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    throwCastError(VariantType::Boolean);
}

QString Variant::toString() const
{
    switch (m_type) {
    case VariantType::String:
        return m_string;
    case VariantType::Empty:
        return QString();
    case VariantType::Boolean:
        // These capitalized forms read back through toBoolean, which ignores case.
        return m_bool ? QStringLiteral("True") : QStringLiteral("False");
    case VariantType::Integer:
        return QString::number(m_int);
    case VariantType::Double:
        // Gives the shortest text that reads back to the same double, with a dot whatever the
        // user's locale.
        return QLocale::c().toString(m_double, 'g', QLocale::FloatingPointShortest);
    case VariantType::Currency:
        return formatCurrency(m_currency);
    case VariantType::DateTime:
        return formatDateTime(m_double);
    case VariantType::Null:
    case VariantType::Array:
        break;
    }
    throwCastError(VariantType::String);
}

Variant Variant::convertTo(VariantType type) const
{
    switch (type) {
    case VariantType::Empty:
        // Converting to Empty or Null drops the source value whatever its kind.
        return Variant();
    case VariantType::Null:
        return null();
    case VariantType::Boolean:
        return toBoolean();
    case VariantType::Integer:
        return toInteger();
    case VariantType::Double:
        return toDouble();
    case VariantType::Currency:
        return toCurrency();
    case VariantType::DateTime:
        return toDateTime();
    case VariantType::String:
        return toString();
    case VariantType::Array:
        // An array converts only to Array; a scalar asked for Array throws.
        if (m_type == VariantType::Array)
            return *this;
        break;
    }
    throwCastError(type);
}

QString Variant::debugString() const
{
    switch (m_type) {
    case VariantType::Empty:
    case VariantType::Null:
        return typeName();
    case VariantType::String:
        return QStringLiteral("String(\"%1\")").arg(m_string);
    case VariantType::Array: {
        QStringList parts;
        for (const Variant& element : m_elements)
            parts << element.debugString();
        return QStringLiteral("Array[%1..%2](%3)")
            .arg(lowBound())
            .arg(highBound())
            .arg(parts.join(QLatin1String(", ")));
    }
    default:
        // Other kinds print their type name and toString text, such as Currency(12.5) or
        // Boolean(True).
        return QStringLiteral("%1(%2)").arg(typeName(), toString());
    }
}

bool Variant::operator==(const Variant& other) const
{
    // Different kinds are never equal, so Integer 1 differs from Double 1.0.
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
        // Plain double comparison, so a NaN never equals itself.
        return m_double == other.m_double;
    case VariantType::Currency:
        return m_currency == other.m_currency;
    case VariantType::String:
        return m_string == other.m_string;
    case VariantType::Array:
        // Elements are compared recursively through this operator.
        return m_lowBound == other.m_lowBound && m_elements == other.m_elements;
    }
    return false;
}

} // namespace mv
