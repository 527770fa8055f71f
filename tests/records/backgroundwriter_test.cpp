#include "records/backgroundwriter.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace tpx;
using namespace std::chrono_literals;

namespace {

// What the jobs of one writer did, in the order they did it.
struct Journal {
    std::mutex mutex;
    std::vector<QString> entries;

    void add(const QString &entry)
    {
        const std::lock_guard lock(mutex);
        entries.push_back(entry);
    }
    std::vector<QString> taken()
    {
        const std::lock_guard lock(mutex);
        return entries;
    }
};

// A kept write the share does not take keeps its place at the head: the
// writes behind it wait, the writer tries it again when told to (or at its
// time), and once the share answers everything is stored in the order given.
TEST(BackgroundWriterTest, aKeptWriteTheShareRefusesHoldsItsPlaceUntilItIsStored)
{
    BackgroundWriter writer;
    Journal journal;
    std::atomic<bool> answering = false;
    std::atomic<int> tries = 0;
    const auto first = writer.submitKept(QStringLiteral("die Tasten"), [&] {
        ++tries;
        if (!answering)
            return false;
        journal.add(QStringLiteral("keys"));
        return true;
    });
    const auto second = writer.submit([&] { journal.add(QStringLiteral("read")); });
    writer.submitKept(QStringLiteral("der High-Score"), [&] {
        journal.add(QStringLiteral("score"));
        return true;
    });

    // The waits end as soon as the queue waits for the share, not at their bound.
    EXPECT_FALSE(writer.waitFor(second, 60s));
    EXPECT_FALSE(writer.waitForAll(60s));
    EXPECT_TRUE(writer.waitsForShare());
    EXPECT_FALSE(writer.finished(first));
    EXPECT_TRUE(journal.taken().empty());
    EXPECT_EQ(writer.unstored(),
              (QStringList{QStringLiteral("die Tasten"), QStringLiteral("der High-Score")}));
    ASSERT_TRUE(writer.busySince().has_value());

    // Still away: told to try again, it tries once more and waits again.
    const int before = tries;
    writer.againNow();
    EXPECT_FALSE(writer.waitForAll(60s));
    EXPECT_EQ(tries, before + 1);

    answering = true;
    writer.againNow();
    ASSERT_TRUE(writer.waitForAll(60s));
    EXPECT_EQ(journal.taken(), (std::vector<QString>{QStringLiteral("keys"), QStringLiteral("read"),
                                                     QStringLiteral("score")}));
    EXPECT_FALSE(writer.waitsForShare());
    EXPECT_TRUE(writer.unstored().isEmpty());
    EXPECT_FALSE(writer.busySince().has_value());
}

// A kept write given behind one that waits for the share makes that one try
// again at once: the share is asked anyway, and the order holds.
TEST(BackgroundWriterTest, aNewWriteBehindAWaitingOneMakesItTryAgainFirst)
{
    BackgroundWriter writer;
    Journal journal;
    std::atomic<bool> answering = false;
    writer.submitKept(QStringLiteral("a"), [&] {
        if (!answering)
            return false;
        journal.add(QStringLiteral("a"));
        return true;
    });
    ASSERT_FALSE(writer.waitForAll(60s));
    answering = true;
    const auto b = writer.submitKept(QStringLiteral("b"), [&] {
        journal.add(QStringLiteral("b"));
        return true;
    });
    // Well before the writer's own next try.
    EXPECT_TRUE(writer.waitFor(b, BackgroundWriter::kAgainAfter / 2));
    EXPECT_EQ(journal.taken(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
}

// Without being told, the writer tries a refused write again at its time:
// a child who left the window types nothing that would ask it to.
TEST(BackgroundWriterTest, aRefusedWriteIsTriedAgainOnItsOwn)
{
    BackgroundWriter writer;
    std::atomic<int> tries = 0;
    const auto ticket = writer.submitKept(QStringLiteral("x"), [&] { return ++tries >= 2; });
    EXPECT_FALSE(writer.waitFor(ticket, 60s));
    EXPECT_EQ(tries, 1);
    const auto deadline = std::chrono::steady_clock::now() + BackgroundWriter::kAgainAfter * 10;
    while (!writer.finished(ticket) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(writer.finished(ticket));
    EXPECT_EQ(tries, 2);
}

// The end of the run waits for the writes on their way, gives a kept one
// that waits for the share one more try, and then lets it go: a share that
// does not answer never holds the program's end.
TEST(BackgroundWriterTest, theEndOfTheRunLetsAWriteTheShareRefusesGo)
{
    std::atomic<int> tries = 0;
    const auto started = std::chrono::steady_clock::now();
    {
        BackgroundWriter writer;
        writer.submitKept(QStringLiteral("x"), [&] {
            ++tries;
            return false;
        });
        ASSERT_FALSE(writer.waitForAll(60s));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, BackgroundWriter::kAgainAfter);
    EXPECT_EQ(tries, 2);
}

} // namespace
