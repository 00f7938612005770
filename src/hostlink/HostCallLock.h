#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace mv {

// A re-entrant lock that can tell whether the calling thread holds it. The host's list and
// copy functions may call back into the plug-in (progress) while the lock is held.
class ReentrantLock
{
  public:
    void lock();
    void unlock();
    bool heldByCurrentThread() const;

  private:
    std::recursive_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;
};

// The module-wide lock around the host calls that touch the host's item lists: created when the
// plug-in is loaded and destroyed when it is unloaded.
extern ReentrantLock HostCallLock;

} // namespace mv
