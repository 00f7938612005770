/*
 * Wraps a recursive mutex with a depth count: the owner id is set on the first lock and cleared
 * when the outermost unlock runs.
 */
#include "hostlink/HostCallLock.h"

namespace mv {

ReentrantLock HostCallLock;

void ReentrantLock::lock()
{
    m_mutex.lock();
    if (m_depth++ == 0)
        m_owner = std::this_thread::get_id();
}

void ReentrantLock::unlock()
{
    if (--m_depth == 0)
        m_owner = std::thread::id{};
    m_mutex.unlock();
}

bool ReentrantLock::heldByCurrentThread() const
{
    return m_owner.load() == std::this_thread::get_id();
}

} // namespace mv
