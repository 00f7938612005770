#pragma once

#include "platform/Result.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

namespace mv {

struct JpegCopyJob
{
    QString source;
    QString destination;
};

// How often progress is called at least while copies are running.
inline constexpr int kCopyProgressIntervalMs = 50;

// Writes the JPEG copies of writeJpegCopy() for every job, several at once on all cores
// (threads 0) or on the given number of threads. progress is called on the calling thread only:
// at least every CopyProgressIntervalMs while copies run, with a position from 0 to jobs x 100
// that never goes down (each job counts 0 to 100 as it advances), and once at the end with the
// final position. When it returns false, no further job starts, running ones stop as soon as
// they can, and the call returns once every worker has stopped. Destinations must differ.
// keepLocation: as writeJpegCopy().
//
// Returns one Status per job, in job order: done, failed with what went wrong, or cancelled
// (not started, or stopped by the cancel).
QList<Status> writeJpegCopies(const QList<JpegCopyJob>& jobs, QSize box, int quality,
                              const std::function<bool(int position)>& progress, int threads = 0,
                              bool keepLocation = false);

// Some job of writeJpegCopies() was stopped by a cancel.
bool anyCancelled(const QList<Status>& copies);

} // namespace mv
