#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <sys/types.h>

// The seams of the file layer: faults, delays and hooks that let tests and
// benchmarks make a file operation fail, wait or meet a swapped name as on a
// share, and the counts of its operations and calls. Only tests, benchmarks
// and the layer's own files include this; the program never sets a seam.
namespace tpx {

// A seam for tests: after `skip` file operations of this layer have passed,
// the next `operations` (every one until cleared for -1) fail with `error`,
// as they would with the data folder on a share that is away.
void injectFileFault(int error, int operations = -1, int skip = 0);
void clearFileFault();
// The file operations of this layer so far, to aim a fault at one of them.
int fileOperations();
// A seam for tests: the next FileHandle::close() fails with `error`, as on
// a share whose server refuses the written data when the file is closed.
// It is no operation of the count above.
void injectCloseFault(int error);
// A seam for benchmarks: every call of this layer into the file system
// (opens, reads, writes, stats, folder reads, renames, removals and closes)
// waits `delay` first, as each waits for the server of a network share;
// zero for none.
void injectFileDelay(std::chrono::microseconds delay);
// Every such call so far, operations above or not.
int fileSystemCalls();

// A seam for tests: `hook` runs in openFileIn between the open of a file
// and its checks, with the file's name (say, to swap the name meanwhile);
// an empty function takes it away.
void setOpenHook(std::function<void(const QString &)> hook);
// A seam for tests: `hook` gives the file number a folder read reports for
// an entry (its raw name, the number read), as a share's client that has no
// numbers, or repeats them, would; an empty function takes it away.
void setEntryNumberHook(std::function<ino_t(const QByteArray &, ino_t)> hook);

// A seam for tests: `hook` runs at the start of every file operation of this
// layer (those injectFileFault counts), with its number as fileOperations()
// gives it, before the operation touches the file system: say, for another
// user's step between two of a maker's operations. It uses plain system
// calls, not this layer; an empty function takes it away.
void setOperationHook(std::function<void(int operation)> hook);

// The steps of replaceFileContent, for a test's hook.
enum class ReplaceStep {
    TargetOpened,  // the existing file was found, nothing written yet
    TempCreated,   // the hidden file exists, still empty
    TempWritten,   // it holds the bytes
    TempClosed,    // flushed and closed; the look and the rename come next
    Renamed,       // renamed over the file; the look at the name comes next
    InPlaceComing, // the rename was refused; the file is opened next
    InPlaceOpened, // the file is open for the write in place
};

// A seam for tests: `hook` runs at each step of every replaceFileContent
// (say, to swap a link in); an empty function takes it away.
void setReplaceStepHook(std::function<void(ReplaceStep)> hook);

} // namespace tpx
