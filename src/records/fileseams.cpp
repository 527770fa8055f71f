#include "records/fileseams.h"

#include "records/safefilesinternal.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>

namespace tpx {

namespace {

struct Fault {
    int error = 0;
    int remaining = 0; // -1: until cleared
    int skip = 0;
};

// The start-up checks run on a thread of their own, so the seams and counts
// are shared between threads.
struct Seams {
    std::mutex mutex;
    Fault fault;
    std::atomic<int> operations{0};
    std::atomic<int> calls{0};
    std::atomic<long long> delayMicros{0};
    std::atomic<int> closeFault{0};
};

Seams &seams()
{
    static Seams s;
    return s;
}

} // namespace

// Every call into the file system passes here: counted, and held up by the
// injected delay, as each call is by the round trip to a share's server.
void fileCall()
{
    Seams &s = seams();
    ++s.calls;
    if (const long long delay = s.delayMicros.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
}

// The seam: true (with errno set) when the next operation is to fail. Every
// operation that can report a failure to its caller is one.
// The seam for an operation that a kept result spares: it counts, and may
// fail as the operation would, but takes no call. So the operations a test
// counts are the same whether a folder was kept or walked to.
bool faultedWithoutCall()
{
    Seams &s = seams();
    const int operation = ++s.operations;
    if (const auto &hook = operationHook())
        hook(operation);
    const std::lock_guard lock(s.mutex);
    Fault &f = s.fault;
    if (f.error == 0 || f.remaining == 0)
        return false;
    if (f.skip > 0) {
        --f.skip;
        return false;
    }
    if (f.remaining > 0)
        --f.remaining;
    errno = f.error;
    return true;
}

bool faulted()
{
    fileCall();
    return faultedWithoutCall();
}

std::function<void(const QString &)> &openHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

std::function<ino_t(const QByteArray &, ino_t)> &entryNumberHook()
{
    static std::function<ino_t(const QByteArray &, ino_t)> hook;
    return hook;
}

std::function<void(int)> &operationHook()
{
    static std::function<void(int)> hook;
    return hook;
}

std::function<void(ReplaceStep)> &replaceStepHook()
{
    static std::function<void(ReplaceStep)> hook;
    return hook;
}

int takeCloseFault()
{
    return seams().closeFault.exchange(0);
}

void injectFileFault(int error, int operations, int skip)
{
    const std::lock_guard lock(seams().mutex);
    seams().fault = Fault{error, operations, skip};
}

void clearFileFault()
{
    const std::lock_guard lock(seams().mutex);
    seams().fault = Fault{};
}

int fileOperations()
{
    return seams().operations;
}

void injectCloseFault(int error)
{
    seams().closeFault = error;
}

void injectFileDelay(std::chrono::microseconds delay)
{
    seams().delayMicros = delay.count();
}

int fileSystemCalls()
{
    return seams().calls;
}

void setOpenHook(std::function<void(const QString &)> hook)
{
    openHook() = std::move(hook);
}

void setEntryNumberHook(std::function<ino_t(const QByteArray &, ino_t)> hook)
{
    entryNumberHook() = std::move(hook);
}

void setOperationHook(std::function<void(int)> hook)
{
    operationHook() = std::move(hook);
}

void setReplaceStepHook(std::function<void(ReplaceStep)> hook)
{
    replaceStepHook() = std::move(hook);
}

} // namespace tpx
