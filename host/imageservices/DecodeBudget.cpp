/*
 * Implements the budget as a mutex-guarded count of bytes in flight plus a queue of tickets.
 * claim() takes a ticket and waits on the condition variable until its ticket is the oldest and
 * its bytes fit. It then adds the bytes to the count and returns a Lease that points back at this
 * budget. The Lease returns its bytes through giveBack() when it is released, destroyed or
 * overwritten by a move. Each change wakes every waiter so that the new head of the queue checks
 * again.
 */
#include "host/imageservices/DecodeBudget.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace mv {
namespace {

// How often a waiting claim looks at its cancel flag.
constexpr std::chrono::milliseconds kCancelCheckInterval(20);

} // namespace

DecodeBudget::DecodeBudget(qint64 bytes) : m_capacity(bytes) {}

DecodeBudget& DecodeBudget::shared()
{
    // A function-local static is built on first use, and the language makes that construction
    // thread-safe.
    static DecodeBudget budget(kSharedBytes);
    return budget;
}

DecodeBudget::Lease::Lease(Lease&& other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr)), m_bytes(std::exchange(other.m_bytes, 0))
{
}

DecodeBudget::Lease& DecodeBudget::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        release();
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void DecodeBudget::Lease::release()
{
    // Clearing m_budget before giving back makes a second release(), or the destructor after one,
    // do nothing.
    if (m_budget)
        std::exchange(m_budget, nullptr)->giveBack(std::exchange(m_bytes, 0));
}

bool DecodeBudget::fits(qint64 bytes) const
{
    if (m_leases == 0)
        return true; // alone, whatever it needs
    // With 256 MB capacity and 200 MB in flight, a 56 MB claim goes and a 60 MB claim waits.
    return m_inFlight + bytes <= m_capacity;
}

DecodeBudget::Lease DecodeBudget::claim(qint64 bytes, const std::atomic<bool>* cancel)
{
    // Negative sizes count as 0, so a lease can never add bytes back to the budget.
    bytes = std::max<qint64>(bytes, 0);
    std::unique_lock lock(m_mutex);
    const quint64 ticket = m_nextTicket++;
    m_queue.insert(ticket);
    // First come, first served: a large claim waiting for the others to finish is not overtaken
    // by small ones for ever.
    const auto mayGo = [&] { return *m_queue.begin() == ticket && fits(bytes); };
    while (!mayGo()) {
        // Without a cancel flag the wait has no time limit; with one, the claim wakes every 20 ms
        // to look at the flag.
        if (!cancel) {
            m_changed.wait(lock);
            continue;
        }
        if (cancel->load(std::memory_order_relaxed)) {
            // The dropped ticket may have been the head blocking the others, so they are woken to
            // check again.
            m_queue.erase(ticket);
            m_changed.notify_all();
            return {};
        }
        m_changed.wait_for(lock, kCancelCheckInterval);
    }
    m_queue.erase(ticket);
    m_inFlight += bytes;
    ++m_leases;
    m_peak = std::max(m_peak, m_inFlight);
    // The next in line may fit too.
    m_changed.notify_all();
    Lease lease;
    lease.m_budget = this;
    lease.m_bytes = bytes;
    return lease;
}

void DecodeBudget::giveBack(qint64 bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_inFlight -= bytes;
        --m_leases;
    }
    // Notified after the lock is released so that woken claims can take the mutex at once.
    m_changed.notify_all();
}

qint64 DecodeBudget::inFlight() const
{
    std::lock_guard lock(m_mutex);
    return m_inFlight;
}

qint64 DecodeBudget::peak() const
{
    std::lock_guard lock(m_mutex);
    return m_peak;
}

} // namespace mv
