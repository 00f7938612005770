#include "mail/mime/MailDate.h"

namespace mv {

QByteArray formatMailDate(const QDateTime& time)
{
    static constexpr const char* Days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = time.date();
    const int offset = time.offsetFromUtc() / 60;
    const int absOffset = qAbs(offset);
    return QByteArray(Days[d.dayOfWeek() - 1]) + ", " +
           QByteArray::number(d.day()).rightJustified(2, '0') + ' ' + Months[d.month() - 1] + ' ' +
           QByteArray::number(d.year()) + ' ' + time.toString(u"HH:mm:ss").toLatin1() + ' ' +
           (offset < 0 ? '-' : '+') + QByteArray::number(absOffset / 60).rightJustified(2, '0') +
           QByteArray::number(absOffset % 60).rightJustified(2, '0');
}

} // namespace mv
