#include "records/backgroundread.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

using namespace tpx;

namespace {

// The writer's clock in the test's hand, and a job that holds the writer
// as a write held by a share that stopped answering does.
class BackgroundReadTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        BackgroundWriter::setNow([this] {
            return BackgroundWriter::Clock::time_point(BackgroundWriter::Clock::duration(now_));
        });
    }
    void TearDown() override
    {
        answer();
        ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
        BackgroundWriter::setNow({});
        BackgroundWriter::setKeyWait(std::chrono::milliseconds::max());
    }

    void pass(std::chrono::milliseconds time)
    {
        now_ += std::chrono::duration_cast<BackgroundWriter::Clock::duration>(time).count();
    }
    // A write that stores `value` once the server answers.
    void heldWrite(int value)
    {
        BackgroundWriter::shared().submit([this, value] {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return answering_; });
            stored_ = value;
        });
    }
    void answer()
    {
        {
            const std::lock_guard lock(mutex_);
            answering_ = true;
        }
        changed_.notify_all();
    }

    std::atomic<BackgroundWriter::Clock::rep> now_{
        BackgroundWriter::Clock::now().time_since_epoch().count()};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool answering_ = false;
    std::atomic<int> stored_{0};
};

TEST_F(BackgroundReadTest, onALocalDiskTheReadIsThereWhenGivenAndSeesTheWritesBeforeIt)
{
    BackgroundWriter::setKeyWait(std::chrono::milliseconds::max());
    answer();
    heldWrite(7);
    BackgroundRead<int> read;
    read.start([this] { return stored_.load() * 10; });
    EXPECT_TRUE(read.ready());
    EXPECT_EQ(read.take(), 70);
    EXPECT_FALSE(read.running());
    EXPECT_EQ(read.take(), std::nullopt);
}

// A write held by a share that stopped answering holds the read behind it:
// the window's thread waits no longer than a key does, the read is overdue
// once it has waited two seconds, and once the server answers it gives what
// the write before it stored.
TEST_F(BackgroundReadTest, aReadBehindAHeldWriteIsOverdueAfterTwoSecondsAndThenSeesTheWrite)
{
    BackgroundWriter::setKeyWait(std::chrono::milliseconds(4));
    heldWrite(3);
    BackgroundRead<int> read;
    read.start([this] { return stored_.load(); });
    EXPECT_TRUE(read.running());
    EXPECT_FALSE(read.ready());
    EXPECT_EQ(read.take(), std::nullopt);
    EXPECT_TRUE(read.running());

    pass(kLesenBisAusfall - std::chrono::milliseconds(1));
    EXPECT_FALSE(read.overdue());
    pass(std::chrono::milliseconds(1));
    EXPECT_TRUE(read.overdue());

    answer();
    ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
    EXPECT_FALSE(read.overdue());
    EXPECT_EQ(read.take(), 3);
    EXPECT_FALSE(read.running());
}

// A window that unloads forgets its read: what the job gives later goes
// nowhere, and the next load's read gives its own result.
TEST_F(BackgroundReadTest, aDroppedReadGivesNothingAndTheNextGivesItsOwn)
{
    BackgroundWriter::setKeyWait(std::chrono::milliseconds(4));
    heldWrite(1);
    BackgroundRead<int> read;
    read.start([] { return 1; });
    read.drop();
    EXPECT_FALSE(read.running());
    EXPECT_FALSE(read.overdue());
    read.start([] { return 2; });
    answer();
    ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
    EXPECT_EQ(read.take(), 2);
}

} // namespace
