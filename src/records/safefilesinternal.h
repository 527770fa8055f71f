#pragma once

#include "records/fileopens.h"
#include "records/fileseams.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>
#include <optional>
#include <sys/types.h>

// What the files of the file layer share, included by them alone.
namespace tpx {

// The calls into the file system and their seams (fileseams.cpp): every
// call is counted and held up by fileCall, every operation that can fail
// asks faulted first.
void fileCall();
bool faulted();
bool faultedWithoutCall();
std::function<void(const QString &)> &openHook();
std::function<ino_t(const QByteArray &, ino_t)> &entryNumberHook();
std::function<void(ReplaceStep)> &replaceStepHook();
std::function<void(int)> &operationHook();
// The error injectCloseFault left for the next close, taken: 0 for none.
int takeCloseFault();

// The opens of one name and what they share (fileopens.cpp).
int closeDescriptor(int fd, bool second = false);
QByteArray encoded(const QString &name);
FileHandle openAt(int folderFd, const QString &name, int flags, mode_t mode, int &error);
int readUpTo(const Opened &file, qint64 limit, QByteArray &all);

// Retries a call interrupted by a signal, as every blocking call may be on a
// network file system.
template <typename Call> auto retrying(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

// The folders the run walked to, kept open (keptreads.cpp): the one kept
// for `key` while a look by its whole path finds it still there, `root`
// for the data folder itself, which may be a link.
std::optional<FileHandle> keptFolder(const QString &key, const QByteArray &whole, bool root);
void keepFolder(const QString &key, const FileHandle &folder);
void forgetKeptFolders();

} // namespace tpx
