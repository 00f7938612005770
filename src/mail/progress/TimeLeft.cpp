/*
 * Forecasts an upload's remaining time from the mean rate so far and phrases it as rough text.
 */
#include "mail/progress/TimeLeft.h"

#include <cmath>

namespace mv {

std::optional<qint64> TimeLeft::seconds(qint64 sent, qint64 total, qint64 elapsedMs)
{
    if (elapsedMs < kFirstForecastMs || sent <= 0 || total <= 0)
        return std::nullopt;
    const qint64 left = std::max<qint64>(0, total - sent);
    // E.g. 1 of 10 bytes sent in 4000 ms: ceil(9 * 4000 / 1 / 1000) = 36 s left.
    return qint64(std::ceil(double(left) * double(elapsedMs) / double(sent) / 1000.0));
}

QString TimeLeft::text(qint64 seconds)
{
    if (seconds < 60)
        return tr("About %1 s left").arg(seconds);
    if (seconds < 3600)
        return tr("About %1 min %2 s left").arg(seconds / 60).arg(seconds % 60);
    return tr("About %1 h %2 min left").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

} // namespace mv
