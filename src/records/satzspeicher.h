#pragma once

#include "platform/result.h"
#include "records/safefiles.h"
#include "records/satzwert.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tpx {

// Every record of a record file is this long, whatever it holds.
inline constexpr int Satzlaenge = 128;

// Why a write did not happen.
enum class WriteError {
    None,            // not a failure
    FileMissing,     // the file must exist and does not (an account deleted elsewhere)
    FileExists,      // the file was to be new and is there already, in some spelling
    CannotWrite,     // folder missing, a link or a folder in the way, a text too long
    Unreachable,     // the data folder can't be reached or written just now (I/O error,
                     // timeout, server away, stale handle, disk full)
    NoRight,         // no right to write the file or its folder (see rechteFehlerAnLehrkraft)
    TextTooLong,     // the text does not fit its record
    BadRecordNumber, // records are numbered from 1
    WrongForm,       // the file is not of the form asked for (Satzspeicher::requireForm):
                     // another kind of file, perhaps anyone's, that is neither read nor written
    Linked,          // the same for a file that is a link or has a second (hard) name
    Moved,           // written through its held folder, but the file is no longer where
                     // its path from the data folder leads: its folder was moved out of
                     // the data folder, or the data folder renamed
};

// A file refused for what it is (WrongForm, Linked): unlike an outage, no
// wait brings it back, and nothing of it is shown or written.
inline bool formRefused(WriteError error)
{
    return error == WriteError::WrongForm || error == WriteError::Linked;
}

// The outcome of a write, with the kind of a failure.
using WriteResult = Result<void, WriteError>;

// Records as read, or Unreachable with its message: a file that can't be
// reached just now says nothing of what it holds, so no default may take the
// place of its values and nothing may be written from them.
using ReadResult = Result<std::vector<Satzwert>, WriteError>;

// The message of a write that failed because the data folder can't be
// reached or written just now; what was stored before is not lost.
QString ablageNichtErreichbarText();
// The same for a read: it stores nothing, so it says nothing of storing.
// (A game's high score may just have been stored through the folder held
// open when the data folder is moved away and the next read fails.)
QString ablageNichtErreichbarLesenText();

// How a write refused for a missing right (EACCES, EPERM, EROFS: a
// read-only account, group folder or settings file) is told. It is NoRight,
// never an outage: waiting does not bring the right. In a child's windows
// the message is kindKeinSchreibrechtText(), which asks the child to tell
// the teacher; the settings mode turns this on while it is open, and the
// message is then keinSchreibrechtText(), for the teacher who can mend it.
void rechteFehlerAnLehrkraft(bool an);
bool rechteFehlerAnLehrkraft();

// The teacher's message of a write refused for a missing right: which file
// (or folder, for a file to be created in it) and which right.
QString keinSchreibrechtText(const QString &path);
// The child's message of the same.
QString kindKeinSchreibrechtText(const QString &path);

// Whether a missing right in a child's window is yet to be told: a window
// that writes on every key tells it once, until a write succeeds again.
bool rechteFehlerZuMelden();

// The sentence that follows one saying a file could not be made or deleted
// for a missing right: that takes the right to write its folder `folder`.
QString ordnerSchreibrechtText(const QString &folder);
// Whether an errno value says the right to write is missing.
bool fehltSchreibrecht(int error);

// Whether an outage of the data folder is yet to be reported. While a share
// is away every key fails the same way: the user is told once per outage.
// The first call after an outage began says true; a write that succeeds ends
// the outage.
bool ausfallZuMelden();

// A record holding one tagged value: the 2-byte kind, then the value in
// little-endian order (a Text as a 2-byte length and its code page 1252 bytes).
struct VariantSatz final {
    static constexpr int maxTextLength = Satzlaenge - 4;

    // A record that can't be a value (unknown kind, a text longer than the
    // record) reads as empty, like a record never written. A short record
    // counts as if padded with zeros.
    static Satzwert decode(QByteArrayView record);
    // `count` records from the bytes read for them, the first at the start.
    // Records past the end of the bytes read as empty.
    static std::vector<Satzwert> decodeRecords(QByteArrayView bytes, int count);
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
// other write goes into a file that is already there. A new file is always
// created exclusively, so that an existing one (perhaps a case twin on a
// case-insensitive share) is never truncated.
enum class CreateMode {
    ExistingOnly,
    CreateIfMissing,
    NewOnly, // FileExists when the file is there; a new file that can't be
             // written whole is removed again
};

// A file of 128-byte records, numbered from 1. Each call opens the file,
// reads or writes and closes it again, so nothing stays open between two
// events and other computers can use the same file meanwhile.
//
// Reading never creates or extends a file: a missing file, a record past
// the end and a damaged record all read as empty. Only the checked read
// tells a file that can't be reached just now from one that is not there. A write puts whole
// records at their own offsets and touches no other byte of the file.
class Satzspeicher final {
  public:
    struct VariantRecord {
        int record;
        Satzwert value;
    };

    // What a file of one kind is as the program makes it: exactly `records`
    // records long, with the record `marker` not empty (an account).
    struct Form {
        int records;
        int marker;

        // Whether a file of `size` bytes whose record `marker` holds
        // `markerRecord` is of this form.
        bool matches(qint64 size, QByteArrayView markerRecord) const;
    };

    // `root` is the data folder the path lies in; no link below it is
    // followed. Without one, the run's data folder when the path lies in it,
    // else the path's own folder (see anchoredPath).
    explicit Satzspeicher(QString path, QString root = QString());

    const QString &path() const { return path_; }
    const QString &root() const { return root_; }
    bool exists() const;

    Satzwert readVariant(int record) const;
    // Records first..last in one opening of the file.
    std::vector<Satzwert> readVariants(int first, int last) const;
    // The same, but Unreachable when the data folder can't be reached just now.
    // `failure`, when given, says why the file could not be read (None when
    // it was): a missing file reads as empty records, but its reader may
    // want to look for it elsewhere.
    ReadResult readVariantsChecked(int first, int last, FileFailure *failure = nullptr) const;
    QString readString(int record) const;
    // The file's first `count` bytes (fewer where it ends), in one opening;
    // nothing when it can't be read, `error` then says why (an errno value).
    std::optional<QByteArray> readHead(qint64 count, int &error) const;

    WriteResult writeVariant(int record, const Satzwert &value, CreateMode mode) const;
    // All records in one opening; when one of them can't be encoded,
    // nothing is written.
    WriteResult writeVariants(std::span<const VariantRecord> records, CreateMode mode) const;
    WriteResult writeString(int record, const QString &text, CreateMode mode) const;

    // Reads one record of the existing file and writes back what `change`
    // makes of it, in one opening (a value updated on every key). A missing
    // file is FileMissing and is not created.
    using Change = std::function<Satzwert(const Satzwert &)>;
    WriteResult updateVariant(int record, const Change &change) const;
    // The same, with records `first` to `last` (which hold `record`) read
    // in the one read and given back in `read` as the file holds them after
    // the write, once it went through: a reader that comes right after needs
    // no opening of its own.
    WriteResult updateVariant(int record, const Change &change, int first, int last,
                              std::vector<Satzwert> *read) const;
    // Reads records `first` to `last` and writes back the records that
    // `change` returns, in one opening; `change` sees the values read and
    // may leave them all as they are (an empty list writes nothing). Every
    // record returned lies within `first` to `last`. `read` as above.
    using ChangeRecords =
        std::function<std::vector<VariantRecord>(const std::vector<Satzwert> &values)>;
    WriteResult updateVariants(int first, int last, const ChangeRecords &change,
                               std::vector<Satzwert> *read) const;

    // Opens the file's folder now, link-free as always, and keeps it open
    // (copies share it): every later access opens the file by name in it,
    // without walking the path, so a file used on every key or tick costs one
    // open, on a share as on a local disk. The folder is given up when the
    // file is no longer in it, the folder went stale, or a write finds the
    // file no longer where its path from the data folder leads (Moved); the
    // access after that walks the path again. Without a folder that can be
    // opened nothing changes.
    void holdFolder();
    // The same with `folder`, the file's folder as its caller has just
    // opened it (link-free, found as the path names it): no second walk.
    void holdFolder(FileHandle folder);
    bool holdsFolder() const { return held_ != nullptr; }

    // From now on, every write into the existing file first looks at what
    // it opened: a file not of the form `form` is WrongForm, a link or a
    // file with a second name Linked, and nothing is written. The size comes
    // with the open; the marker record comes with the read of a change, and
    // costs a read of its own in a write of records. The checked read reads
    // a file of another length for its records, as always, but gives
    // WrongForm or Linked for one it can't open (a folder, a link, a second
    // name) rather than empty records. A missing file stays missing.
    void requireForm(Form form) { form_ = form; }

  private:
    struct HeldFolder {
        FileHandle folder;
        QString name;
    };

    Opened open(OpenFor purpose) const;
    // Nothing when the records can't be read; `error` says why (an errno
    // value, 0 for a record number that does not exist).
    std::optional<QByteArray> readRecords(int first, int count, int &error) const;
    WriteResult writeEncoded(const std::vector<std::pair<int, QByteArray>> &records,
                             CreateMode mode) const;
    WriteResult cannotWrite() const;
    WriteResult writeFailed(int error) const;
    WriteResult openFailed(const Opened &file, CreateMode mode) const;
    WriteResult written() const;
    // After a write, through the still open file: whether its path from the
    // data folder still leads to it, as its only name; the failure that says
    // why when not.
    std::optional<WriteResult> notWhereItsPathLeads(const Opened &file) const;

    // The form of the file as opened for a write, when one is required: 0,
    // or the error (kWrongForm) that refuses it. `markerRecord`: the bytes
    // of the marker record, when the access read them already.
    int formError(const Opened &file, std::optional<QByteArrayView> markerRecord) const;
    WriteResult refusedForm(int error) const;
    // The failure for formError's error: refusedForm, or the read's failure.
    WriteResult formFailed(int error) const;

    QString path_;
    QString root_;
    std::optional<Form> form_;
    // Given up on a failed open, hence mutable.
    mutable std::shared_ptr<const HeldFolder> held_;
};

} // namespace tpx
