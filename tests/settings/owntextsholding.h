#pragma once

// A share whose server stops answering, for the own texts' tests: file work
// that reaches a seam's hook on another thread than the window's waits there
// until the test lets it go, as a call on a share waits for its server. Work
// that reaches the hook on the window's thread is not held (the test would
// wait for itself): it is counted, as the fault it is.

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tpx::test {

class HeldFileWork final {
  public:
    // For the hook: waits until release(), off the window's thread.
    void hold()
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            const std::lock_guard lock(mutex_);
            ++onWindowThread_;
            return;
        }
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    // Whether work is held, waiting for it at most ten seconds (a loaded
    // machine's writer may take that long to come to it).
    bool waitUntilHeld()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return held_ > 0; });
    }
    // Lets the held work go, and all that comes after.
    void release()
    {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    int held() const
    {
        const std::lock_guard lock(mutex_);
        return held_;
    }
    // How often the hook was reached on the window's thread.
    int onWindowThread() const
    {
        const std::lock_guard lock(mutex_);
        return onWindowThread_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    int held_ = 0;
    int onWindowThread_ = 0;
};

} // namespace tpx::test
