#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace tpx::test {

// Counts what the program does in a few folders, as the kernel reports it
// (inotify): how often each folder was listed and opened, and how often
// each file in them was opened, read and written. Nothing in the program is
// changed for it. Two identical events in a row are reported once, so a count
// of repeats is a lower bound; a count of 0 is exact.
class FileAccessCount final {
  public:
    struct File {
        int opens = 0;
        int reads = 0;
        int writes = 0;
    };

    explicit FileAccessCount(const QStringList &folders);
    ~FileAccessCount();
    FileAccessCount(const FileAccessCount &) = delete;
    FileAccessCount &operator=(const FileAccessCount &) = delete;

    bool ok() const { return fd_ >= 0 && watches_.size() == std::size_t(folders_.size()); }

    // Takes the events that came since the last call.
    void collect();
    // Readings of the watched folders themselves (listings).
    int listings() const;
    // Openings of the watched folders themselves, listed or walked through.
    int folderOpens() const;
    File file(const QString &name) const { return files_.count(name) ? files_.at(name) : File{}; }
    void clear();

  private:
    int fd_ = -1;
    QStringList folders_;
    std::map<int, QString> watches_;
    std::map<QString, int> listings_;
    std::map<QString, int> folderOpens_;
    std::map<QString, File> files_;
};

} // namespace tpx::test
