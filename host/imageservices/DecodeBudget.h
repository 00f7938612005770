#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

namespace mv {

// The memory that picture decoders may hold at once. A progressive JPEG needs all its
// coefficients whatever size it is shown at, a few hundred megabytes for a photo whose file is a
// few hundred kilobytes; decoding one such photo per core would multiply that. Every decoding
// claims what it needs before it allocates it and gives it back when done: claims wait, in the
// order they came, until they fit beside those in flight, and a claim larger than the whole
// budget waits until nothing else is in flight and is then decoded alone.
class DecodeBudget
{
  public:
    // What the shared budget allows at once: two large progressive photos (300 MB each) never
    // decode together, dozens of camera photos shrunk while decoding do.
    static constexpr qint64 kSharedBytes = 256LL * 1024 * 1024;

    explicit DecodeBudget(qint64 bytes);
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // The one budget of the process, taken from by every thread of the host and the tools.
    static DecodeBudget& shared();

    // Memory taken from a budget, given back when the lease ends.
    class Lease
    {
      public:
        Lease() = default;
        ~Lease() { release(); }
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        bool granted() const { return m_budget != nullptr; }
        void release();

      private:
        friend class DecodeBudget;
        DecodeBudget* m_budget = nullptr;
        qint64 m_bytes = 0;
    };

    // Waits until bytes may be taken and takes them. When cancel is set while waiting, gives up
    // and returns a lease that was not granted.
    Lease claim(qint64 bytes, const std::atomic<bool>* cancel = nullptr);

    qint64 capacity() const { return m_capacity; }
    // What is taken now, and the most that was ever taken at once (for tests and measurements).
    qint64 inFlight() const;
    qint64 peak() const;

  private:
    void giveBack(qint64 bytes);
    bool fits(qint64 bytes) const;

    const qint64 m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<quint64> m_queue; // tickets of the claims waiting, oldest first
    quint64 m_nextTicket = 0;
    qint64 m_inFlight = 0;
    int m_leases = 0;
    qint64 m_peak = 0;
};

} // namespace mv
