#pragma once

#include "records/backgroundwriter.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tpx {

// How long a window's reads may take before it says that the data folder
// does not answer: a share's client gives up only after 20 seconds or more.
inline constexpr std::chrono::milliseconds kLesenBisAusfall{2000};
// How often a window looks whether its reads have come.
inline constexpr int kLesenAbholenMs = 15;

// A read a window needs, done as a job of the run's writer rather than on
// the window's thread: a server that stops answering holds the writer's
// thread, never the window, which shows what it has and fills in once the
// read has come. Behind the writes given before it, the read sees what they
// stored (the course home opened after a level reads the advance that level
// stored). The job keeps its result in a slot of its own, so it may finish
// after the window has gone; the window takes the result on its own thread.
// `read` must take everything it uses by value: nothing of the run's shared
// state (`lauf()`) may be read on the writer's thread.
template <class T> class BackgroundRead final {
  public:
    // Gives `read` to the run's writer and waits for it as long as a key
    // waits for its write (BackgroundWriter::keyWait): on a local disk the
    // result is there when this returns. A read still on the way is
    // forgotten: its result goes nowhere.
    void start(std::function<T()> read)
    {
        auto slot = std::make_shared<Slot>();
        given_ = BackgroundWriter::now();
        BackgroundWriter &writer = BackgroundWriter::shared();
        ticket_ = writer.submit([slot, read = std::move(read)] {
            T result = read();
            const std::lock_guard lock(slot->mutex);
            slot->result = std::move(result);
        });
        slot_ = std::move(slot);
        (void)writer.waitFor(ticket_, BackgroundWriter::keyWait());
    }

    // A read has been given whose result has not been taken.
    bool running() const { return slot_ != nullptr; }
    // It has finished: take() gives its result.
    bool ready() const { return slot_ && BackgroundWriter::shared().finished(ticket_); }

    // The result, once the read has finished; taken once.
    std::optional<T> take()
    {
        if (!ready())
            return std::nullopt;
        std::optional<T> result;
        {
            const std::lock_guard lock(slot_->mutex);
            result = std::move(slot_->result);
        }
        slot_.reset();
        return result;
    }

    // The read has waited kLesenBisAusfall (by BackgroundWriter::now()) and
    // has not finished: time to say that the data folder does not answer.
    bool overdue() const
    {
        return slot_ && !ready() && BackgroundWriter::now() - given_ >= kLesenBisAusfall;
    }

    // Forgets the read on the way (the window unloads).
    void drop() { slot_.reset(); }

  private:
    struct Slot {
        std::mutex mutex;
        std::optional<T> result;
    };

    std::shared_ptr<Slot> slot_;
    BackgroundWriter::Ticket ticket_ = 0;
    BackgroundWriter::Clock::time_point given_{};
};

} // namespace tpx
