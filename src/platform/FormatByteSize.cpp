#include "platform/FormatByteSize.h"

#include <QCoreApplication>
#include <QLocale>

namespace mv {

namespace {

// Only the decimal separator comes from the locale: a group separator would make "1.024,00"
// read as a little over one.
// `unit` is marked for translation where it is given; %1 is the number.
QString twoDecimals(double value, const char* unit)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return QCoreApplication::translate("mv::FormatByteSize", unit)
        .arg(locale.toString(value, 'f', 2));
}

} // namespace

QString formatByteSize(qint64 bytes)
{
    if (bytes >= 0 && bytes <= 1023)
        return QCoreApplication::translate("mv::FormatByteSize", "%1 bytes").arg(bytes);
    if (bytes >= 1024 && bytes <= 1048574)
        return twoDecimals(double(bytes) / 1024.0,
                           QT_TRANSLATE_NOOP("mv::FormatByteSize", "%1 KBytes"));
    if (bytes >= 1048575 && bytes <= 1073741824)
        return twoDecimals(double(bytes) / 1048576.0,
                           QT_TRANSLATE_NOOP("mv::FormatByteSize", "%1 MBytes"));
    return twoDecimals(double(bytes) / 1073741824.0,
                       QT_TRANSLATE_NOOP("mv::FormatByteSize", "%1 GBytes"));
}

} // namespace mv
