/*
 * Runs a list of scaled JPEG copies on a pool of std::threads while the calling thread reports
 * progress, and turns a false answer from the progress callback into a shared cancel flag. Workers
 * claim job indices from an atomic counter and run writeJpegCopy() with that job's percent counter
 * and the cancel flag. Each worker records its outcome under a mutex and signals a condition
 * variable. The caller sums the percents and waits on that condition for at most one interval at a
 * time. It joins the workers once none is running and turns the per-job states into Statuses in
 * job order.
 */
#include "host/imageservices/ParallelJpegCopies.h"

#include "host/imageservices/ScaledJpegCopy.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mv {
namespace {

// Outcome recorded for each job. A job stays NotDone when no worker claimed it or when its copy
// returned cancelled, and the caller maps NotDone to Failure::cancelled().
enum class JpegCopyState
{
    NotDone, // not started, or stopped by a cancel
    Written,
    Failed
};

// State shared by the caller and every worker. next and cancel are atomics used without the lock,
// and percents are atomics that writeJpegCopy updates through LoadOptions while the caller reads
// them. states, failures and running are guarded by mutex, and changed is notified after each
// change to them.
struct Shared
{
    const QList<JpegCopyJob>* jobs = nullptr;
    QSize box;
    int quality = 0;
    bool keepLocation = false;
    std::atomic<int> next{0};
    std::atomic<bool> cancel{false};
    std::unique_ptr<std::atomic<int>[]> percents;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<JpegCopyState> states;
    std::vector<Failure> failures;
    // Workers still inside work(); the caller's loop ends when this reaches 0.
    int running = 0;
};

void work(Shared& shared)
{
    while (!shared.cancel.load()) {
        // fetch_add hands each index to exactly one worker, and an index past the end only ends
        // the loop: with 3 jobs and 4 workers, one worker stops at once.
        const int index = shared.next.fetch_add(1);
        if (index >= shared.jobs->size())
            break;
        const JpegCopyJob& job = (*shared.jobs)[index];
        LoadOptions options;
        options.cancel = &shared.cancel;
        options.percent = &shared.percents[size_t(index)];
        const Status written = writeJpegCopy(job.source, job.destination, shared.box,
                                             shared.quality, options, shared.keepLocation);
        std::lock_guard lock(shared.mutex);
        // A cancelled job goes back to 0 and stays NotDone, so its partial percent no longer
        // counts in the caller's sum.
        if (written.cancelled()) {
            shared.percents[size_t(index)].store(0);
        } else {
            shared.states[size_t(index)] = written ? JpegCopyState::Written : JpegCopyState::Failed;
            shared.failures[size_t(index)] = written.failure();
            // A finished job, written or failed, counts a full 100, so the sum reaches jobs x 100
            // when all are done.
            shared.percents[size_t(index)].store(100);
        }
        shared.changed.notify_all();
    }
    std::lock_guard lock(shared.mutex);
    --shared.running;
    shared.changed.notify_all();
}

} // namespace

QList<Status> writeJpegCopies(const QList<JpegCopyJob>& jobs, QSize box, int quality,
                              const std::function<bool(int position)>& progress, int threads,
                              bool keepLocation)
{
    Shared shared;
    shared.jobs = &jobs;
    shared.box = box;
    shared.quality = quality;
    shared.keepLocation = keepLocation;
    const size_t count = size_t(jobs.size());
    shared.percents = std::make_unique<std::atomic<int>[]>(count);
    shared.states.assign(count, JpegCopyState::NotDone);
    shared.failures.assign(count, Failure());
    // Uses threads, or the core count when threads is 0 or less, clamped to 1 .. job count: 8
    // cores and 3 jobs start 3 workers.
    const int workers =
        std::clamp(threads > 0 ? threads : QThread::idealThreadCount(), 1, std::max(1, int(count)));
    // An empty list starts no worker, so the loop below finds running at 0 on its first pass and
    // an empty list is returned.
    shared.running = count > 0 ? workers : 0;
    std::vector<std::thread> pool;
    for (int i = 0; i < shared.running; ++i)
        pool.emplace_back([&shared] { work(shared); });

    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(kCopyProgressIntervalMs);
    int reported = -1;
    Clock::time_point lastReport;
    std::unique_lock lock(shared.mutex);
    while (true) {
        const bool finished = shared.running == 0;
        int position = 0;
        for (size_t i = 0; i < count; ++i)
            position += shared.percents[i].load();
        // A job that was stopped by a cancel starts over at 0; the bar never goes back.
        position = std::max(position, reported);
        const auto now = Clock::now();
        // reported starts at -1, so the first pass always reports; after that a report is made on
        // any change, or again once an interval has gone by without one.
        if (position != reported || now - lastReport >= interval) {
            reported = position;
            lastReport = now;
            // The lock is released around the callback so that workers can record results while it
            // runs.
            lock.unlock();
            const bool goOn = progress ? progress(position) : true;
            lock.lock();
            // A false answer once every worker has finished changes nothing.
            if (!goOn && !finished)
                shared.cancel.store(true);
        }
        if (finished)
            break;
        // Wakes on any recorded change, or when the next report is due.
        shared.changed.wait_until(lock, lastReport + interval);
    }
    lock.unlock();
    for (std::thread& thread : pool)
        thread.join();

    QList<Status> copies;
    for (size_t i = 0; i < count; ++i) {
        switch (shared.states[i]) {
        case JpegCopyState::Written:
            copies.append(Status());
            break;
        case JpegCopyState::Failed:
            copies.append(shared.failures[i]);
            break;
        case JpegCopyState::NotDone:
            copies.append(Failure::cancelled());
            break;
        }
    }
    return copies;
}

bool anyCancelled(const QList<Status>& copies)
{
    return std::any_of(copies.begin(), copies.end(),
                       [](const Status& copy) { return copy.cancelled(); });
}

} // namespace mv
