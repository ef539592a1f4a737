#pragma once

#include <pthread.h>

namespace pellix {

/// One POSIX mutex with default attributes.
class Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    /// True when the lock was taken without waiting, false when it was held.
    bool TryLock();

private:
    pthread_mutex_t m_mutex;
};

/// Holds a mutex for a scope.
class ScopedLock {
public:
    explicit ScopedLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~ScopedLock() { m_mutex.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex& m_mutex;
};

} // namespace pellix
