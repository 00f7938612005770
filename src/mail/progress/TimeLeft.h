#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace mv {

// How long an upload still needs, from what has gone in how long: the mean rate so far applied
// to what is left. Nothing for the first seconds (too little to go by, and a send that short
// needs no forecast) or while nothing has gone.
class TimeLeft
{
    Q_DECLARE_TR_FUNCTIONS(TimeLeft)

  public:
    static constexpr qint64 kFirstForecastMs = 3000;

    static std::optional<qint64> seconds(qint64 sent, qint64 total, qint64 elapsedMs);
    // "About 40 s left", "About 3 min 5 s left", "About 2 h 10 min left".
    static QString text(qint64 seconds);
};

} // namespace mv
