#pragma once

#include "platform/result.h"

#include "records/satzwert.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tpx {

// Every record of a record file is this long, whatever it holds.
inline constexpr int Satzlaenge = 128;

// Why a write did not happen.
enum class WriteError {
    None, // not a failure
    FileMissing,     // the file must exist and does not (an account deleted elsewhere)
    CannotWrite,     // folder missing, no right to write, disk full, a folder in the way
    TextTooLong,     // the text does not fit its record
    BadRecordNumber, // records are numbered from 1
};

// The outcome of a write, with the kind of a failure.
using WriteResult = Result<void, WriteError>;

// A record holding one tagged value: the 2-byte kind, then the value in
// little-endian order (a Text as a 2-byte length and its code page 1252 bytes).
struct VariantSatz final {
    static constexpr int maxTextLength = Satzlaenge - 4;

    // A record that can't be a value (unknown kind, a text longer than the
    // record) reads as empty, like a record never written. A short record
    // counts as if padded with zeros.
    static Satzwert decode(QByteArrayView record);
    // The whole record, zero after the value; nothing when a text is too long.
    // Characters outside code page 1252 are written as "?".
    static std::optional<QByteArray> encode(const Satzwert &value);
};

// A record holding a text only: a 2-byte length and the bytes.
struct StringSatz final {
    static constexpr int maxTextLength = Satzlaenge - 2;

    static QString decode(QByteArrayView record);
    static std::optional<QByteArray> encode(const QString &text);
};

// Whether a write may bring a missing file into being. Only the creation of
// an account, a group's settings and the start-up's write test do; every
// other write goes into a file that is already there.
enum class CreateMode { ExistingOnly, CreateIfMissing };

// A file of 128-byte records, numbered from 1. Each call opens the file,
// reads or writes and closes it again, so nothing stays open between two
// events and other computers can use the same file meanwhile.
//
// Reading never creates or extends a file: a missing file, a record past
// the end and a damaged record all read as empty. A write puts whole
// records at their own offsets and touches no other byte of the file.
class Satzspeicher final {
  public:
    struct VariantRecord {
        int record;
        Satzwert value;
    };

    explicit Satzspeicher(QString path);

    const QString &path() const { return path_; }
    bool exists() const;

    Satzwert readVariant(int record) const;
    // Records first..last in one opening of the file.
    std::vector<Satzwert> readVariants(int first, int last) const;
    QString readString(int record) const;

    WriteResult writeVariant(int record, const Satzwert &value, CreateMode mode) const;
    // All records in one opening; when one of them can't be encoded,
    // nothing is written.
    WriteResult writeVariants(std::span<const VariantRecord> records, CreateMode mode) const;
    WriteResult writeString(int record, const QString &text, CreateMode mode) const;

    // Reads one record of the existing file and writes back what `change`
    // makes of it, in one opening: open, read, write, close and nothing else,
    // so a value updated on every key costs the same on a share as on a local
    // disk. A missing file is FileMissing and is not created.
    using Change = std::function<Satzwert(const Satzwert &)>;
    WriteResult updateVariant(int record, const Change &change) const;

  private:
    std::optional<QByteArray> readRecords(int first, int count) const;
    WriteResult cannotWrite() const;
    WriteResult fileMissing() const;
    WriteResult writeEncoded(const std::vector<std::pair<int, QByteArray>> &records,
                             CreateMode mode) const;

    QString path_;
};

} // namespace tpx
