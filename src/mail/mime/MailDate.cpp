/*
 * Builds the Date value from fixed English name tables and the time's offset from UTC.
 */
#include "mail/mime/MailDate.h"

namespace mv {

QByteArray formatMailDate(const QDateTime& time)
{
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = time.date();
    // The offset in minutes, with the sign apart: -330 gives "-", then 05 and 30, so "-0530".
    const int offset = time.offsetFromUtc() / 60;
    const int absOffset = qAbs(offset);
    // dayOfWeek runs from 1 (Monday) to 7 and month from 1 to 12, hence the minus one.
    return QByteArray(kDays[d.dayOfWeek() - 1]) + ", " +
           QByteArray::number(d.day()).rightJustified(2, '0') + ' ' + kMonths[d.month() - 1] + ' ' +
           QByteArray::number(d.year()) + ' ' + time.toString(u"HH:mm:ss").toLatin1() + ' ' +
           (offset < 0 ? '-' : '+') + QByteArray::number(absOffset / 60).rightJustified(2, '0') +
           QByteArray::number(absOffset % 60).rightJustified(2, '0');
}

} // namespace mv
