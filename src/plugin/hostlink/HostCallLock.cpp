/*
 * Defines the process-wide lock around host calls and tracks which thread holds it.
 */
#include "plugin/hostlink/HostCallLock.h"

namespace mv {

ReentrantLock HostCallLock;

void ReentrantLock::lock()
{
    mutex_.lock();
    // depth_ counts nested lock calls, and only the first one records the owner.
    if (depth_++ == 0)
        owner_ = std::this_thread::get_id();
}

void ReentrantLock::unlock()
{
    if (--depth_ == 0)
        owner_ = std::thread::id{};
    mutex_.unlock();
}

bool ReentrantLock::HeldByCurrentThread() const
{
    // Reads owner_ with an atomic load, so any thread may ask without holding the mutex.
    return owner_.load() == std::this_thread::get_id();
}

} // namespace mv
