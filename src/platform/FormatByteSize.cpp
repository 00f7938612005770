#include "platform/FormatByteSize.h"

#include <QLocale>

namespace mv {

namespace {

// Only the decimal separator comes from the locale: a group separator would make "1.024,00"
// read as a little over one.
QString twoDecimals(double value, const char* unit)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(unit);
}

} // namespace

QString formatByteSize(qint64 bytes)
{
    if (bytes >= 0 && bytes <= 1023)
        return QString::number(bytes) + QStringLiteral(" bytes");
    if (bytes >= 1024 && bytes <= 1048574)
        return twoDecimals(double(bytes) / 1024.0, "KBytes");
    if (bytes >= 1048575 && bytes <= 1073741824)
        return twoDecimals(double(bytes) / 1048576.0, "MBytes");
    return twoDecimals(double(bytes) / 1073741824.0, "GBytes");
}

} // namespace mv
