#pragma once

#include "records/backgroundwriter.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tpx::test {

// A share whose server stops answering, as the windows' reads meet it: from
// now on every file opened off the test's thread (on the run's writer) waits
// until answer(), as smbnetfs holds a call for 20 seconds and more. A file
// the test's thread opens, the window's thread, goes through and is counted:
// a window that opens reads nothing there. The writer's clock is the test's,
// moved by pass(); the key's wait is the program's, so that a window waits
// for its reads no longer than it does on a share. The destructor answers,
// waits for the writer's jobs and puts everything back.
class DeadShare final {
  public:
    DeadShare();
    ~DeadShare();
    DeadShare(const DeadShare &) = delete;
    DeadShare &operator=(const DeadShare &) = delete;

    // Moves the writer's clock (BackgroundWriter::now) on.
    void pass(std::chrono::milliseconds time);
    // The server answers again: what waited goes on, and this returns once
    // every job given to the writer has ended.
    void answer();
    // Files the window's thread opened since the share stopped or the last
    // call.
    int opensOnTheWindowThread();
    // Whether a job of the writer waits for the server just now.
    bool holding() const { return waiting_ > 0; }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool answering_ = false;
    std::atomic<int> waiting_{0};
    std::atomic<int> windowOpens_{0};
    std::atomic<BackgroundWriter::Clock::rep> now_;
    const std::thread::id window_ = std::this_thread::get_id();
};

} // namespace tpx::test
