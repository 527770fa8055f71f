#include "records/satzspeicher.h"

#include "platform/codepage1252.h"
#include "records/safefiles.h"

#include <QtEndian>
#include <atomic>
#include <bit>
#include <cerrno>
#include <map>
#include <utility>

namespace tpx {
namespace {

// A record shorter than 128 bytes (the end of a truncated file) counts as
// if the missing bytes were zero.
QByteArray padded(QByteArrayView record)
{
    QByteArray bytes = record.first(std::min<qsizetype>(record.size(), Satzlaenge)).toByteArray();
    bytes.append(QByteArray(Satzlaenge - bytes.size(), '\0'));
    return bytes;
}

quint16 u16At(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32At(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint64 u64At(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint64>(b.constData() + at);
}

void putU16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void putU32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}
void putU64(QByteArray &b, int at, quint64 v)
{
    qToLittleEndian(v, b.data() + at);
}

qint64 offsetOf(int record)
{
    return qint64(record - 1) * Satzlaenge;
}

// Records that lie next to each other become one buffer, written by one
// call: another computer reading them then sees all of them or none (the
// lesson with its level, the texts with their keystrokes), never a new one
// beside an old one. The later of two values for one record wins.
std::vector<std::pair<int, QByteArray>>
adjoiningRuns(const std::vector<std::pair<int, QByteArray>> &records)
{
    std::map<int, QByteArray> byNumber;
    for (const auto &[record, bytes] : records)
        byNumber[record] = bytes;
    std::vector<std::pair<int, QByteArray>> runs;
    int next = 0; // the record right after the last run, while it is whole
    for (const auto &[record, bytes] : byNumber) {
        if (!runs.empty() && record == next)
            runs.back().second += bytes;
        else
            runs.emplace_back(record, bytes);
        next = bytes.size() == Satzlaenge ? record + 1 : 0;
    }
    return runs;
}

QString tooLongMessage(const QString &path, int max)
{
    return QStringLiteral("Der Text ist zu lang für die Datei '%1': Es passen höchstens %2 "
                          "Zeichen hinein. Es wurde nichts gespeichert.")
        .arg(path)
        .arg(max);
}

// Atomic: the start-up's write test runs on a thread of its own.
std::atomic<bool> &outageReported()
{
    static std::atomic<bool> reported = false;
    return reported;
}

std::atomic<bool> &missingRightReported()
{
    static std::atomic<bool> reported = false;
    return reported;
}

WriteResult badRecord(int record)
{
    return WriteResult::failure(WriteError::BadRecordNumber,
                                QStringLiteral("Den Datensatz %1 gibt es nicht.").arg(record));
}

} // namespace

QString ablageNichtErreichbarText()
{
    return QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Es wurde nichts "
                          "gespeichert; was vorher gespeichert war, ist nicht verloren. Bitte sag "
                          "deiner Lehrkraft Bescheid, wenn das wieder vorkommt.");
}

QString ablageNichtErreichbarLesenText()
{
    return QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Was dort gespeichert ist, "
                          "ist nicht verloren. Bitte sag deiner Lehrkraft Bescheid, wenn das "
                          "wieder vorkommt.");
}

namespace {
bool &anLehrkraft()
{
    static bool an = false;
    return an;
}
} // namespace

void rechteFehlerAnLehrkraft(bool an)
{
    anLehrkraft() = an;
}

bool rechteFehlerAnLehrkraft()
{
    return anLehrkraft();
}

bool fehltSchreibrecht(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

QString keinSchreibrechtText(const QString &path)
{
    return QStringLiteral("'%1' kann nicht gespeichert werden: Ihrem Benutzer fehlt das "
                          "Schreibrecht für die Datei oder für ihren Ordner (oder die "
                          "Datenablage ist nur lesbar eingebunden). Es wurde nichts gespeichert. "
                          "Eine Administratorin oder ein Administrator kann das Recht geben.")
        .arg(path);
}

QString ordnerSchreibrechtText(const QString &folder)
{
    return QStringLiteral("Ihrem Benutzer fehlt das Schreibrecht für den Ordner '%1' (oder die "
                          "Datenablage ist nur lesbar eingebunden). Eine Administratorin oder ein "
                          "Administrator kann das Recht geben.")
        .arg(folder);
}

QString kindKeinSchreibrechtText(const QString &path)
{
    return QStringLiteral("Tippomatix darf in die Datei '%1' nicht schreiben: Es fehlt das "
                          "Schreibrecht dafür. Es wurde nichts gespeichert; was vorher "
                          "gespeichert war, ist nicht verloren. Bitte sag deiner Lehrkraft "
                          "Bescheid.")
        .arg(path);
}

bool ausfallZuMelden()
{
    return !outageReported().exchange(true);
}

bool rechteFehlerZuMelden()
{
    return !missingRightReported().exchange(true);
}

Satzwert VariantSatz::decode(QByteArrayView record)
{
    const QByteArray b = padded(record);
    switch (u16At(b, 0)) {
    case 0:
        return Satzwert();
    case 2:
        return Satzwert::fromInteger(static_cast<qint16>(u16At(b, 2)));
    case 3:
        return Satzwert::fromLong(static_cast<qint32>(u32At(b, 2)));
    case 4:
        return Satzwert::fromSingle(std::bit_cast<float>(u32At(b, 2)));
    case 5:
        return Satzwert::fromDouble(std::bit_cast<double>(u64At(b, 2)));
    case 8: {
        const int length = u16At(b, 2);
        if (length > maxTextLength)
            return Satzwert();
        return Satzwert::fromText(cp1252::decode(QByteArrayView(b).sliced(4, length)));
    }
    default:
        return Satzwert();
    }
}

std::vector<Satzwert> VariantSatz::decodeRecords(QByteArrayView bytes, int count)
{
    std::vector<Satzwert> values;
    values.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(i) * Satzlaenge;
        values.push_back(at < bytes.size() ? decode(bytes.sliced(at)) : Satzwert());
    }
    return values;
}

std::optional<QByteArray> VariantSatz::encode(const Satzwert &value)
{
    QByteArray b(Satzlaenge, '\0');
    putU16(b, 0, static_cast<quint16>(value.kind()));
    switch (value.kind()) {
    case Satzwert::Kind::Empty:
        break;
    case Satzwert::Kind::Integer:
        putU16(b, 2, static_cast<quint16>(*value.integer()));
        break;
    case Satzwert::Kind::Long:
        putU32(b, 2, static_cast<quint32>(*value.longValue()));
        break;
    case Satzwert::Kind::Single:
        putU32(b, 2, std::bit_cast<quint32>(*value.single()));
        break;
    case Satzwert::Kind::Double:
        putU64(b, 2, std::bit_cast<quint64>(*value.doubleValue()));
        break;
    case Satzwert::Kind::Text: {
        const QByteArray text = cp1252::encode(*value.text());
        if (text.size() > maxTextLength)
            return std::nullopt;
        putU16(b, 2, static_cast<quint16>(text.size()));
        b.replace(4, text.size(), text);
        break;
    }
    }
    return b;
}

QString StringSatz::decode(QByteArrayView record)
{
    const QByteArray b = padded(record);
    const int length = u16At(b, 0);
    if (length > maxTextLength)
        return QString();
    return cp1252::decode(QByteArrayView(b).sliced(2, length));
}

std::optional<QByteArray> StringSatz::encode(const QString &text)
{
    const QByteArray bytes = cp1252::encode(text);
    if (bytes.size() > maxTextLength)
        return std::nullopt;
    QByteArray b(Satzlaenge, '\0');
    putU16(b, 0, static_cast<quint16>(bytes.size()));
    b.replace(2, bytes.size(), bytes);
    return b;
}

Satzspeicher::Satzspeicher(QString path, QString root)
    : path_(std::move(path)), root_(std::move(root))
{
}

bool Satzspeicher::exists() const
{
    const auto anchored = anchoredPath(path_, root_);
    return anchored && isFile(*anchored);
}

bool Satzspeicher::Form::matches(qint64 size, QByteArrayView markerRecord) const
{
    return size == qint64(records) * Satzlaenge && markerRecord.size() == Satzlaenge &&
           !VariantSatz::decode(markerRecord).isEmpty();
}

int Satzspeicher::formError(const Opened &file,
                            std::optional<QByteArrayView> markerRecord) const
{
    if (!form_)
        return 0;
    const qint64 size = qint64(file.status.st_size);
    // The size comes with the open: a file of another size is refused
    // without a read.
    if (size != qint64(form_->records) * Satzlaenge)
        return kWrongForm;
    QByteArray read;
    if (!markerRecord) {
        int error = 0;
        const auto bytes = readAt(file.file, offsetOf(form_->marker), Satzlaenge, &error);
        if (!bytes)
            return error;
        read = *bytes;
        markerRecord = QByteArrayView(read);
    }
    return form_->matches(size, *markerRecord) ? 0 : kWrongForm;
}

WriteResult Satzspeicher::refusedForm(int error) const
{
    if (error == ELOOP)
        return WriteResult::failure(
            WriteError::Linked,
            QStringLiteral("Die Datei '%1' ist eine Verknüpfung oder hat einen zweiten Namen. "
                           "Sie wird weder gelesen noch geschrieben.")
                .arg(path_));
    return WriteResult::failure(
        WriteError::WrongForm,
        QStringLiteral("Die Datei '%1' ist keine Datei der Art, die hier stehen muss. Sie wird "
                       "weder gelesen noch geschrieben.")
            .arg(path_));
}

WriteResult Satzspeicher::formFailed(int error) const
{
    // A read that failed on its way says so as a write would.
    return failureOf(error) == FileFailure::Refused ? refusedForm(error) : writeFailed(error);
}

std::optional<QByteArray> Satzspeicher::readRecords(int first, int count, int &error) const
{
    // A read open never creates the file. Only the records asked for are read.
    error = 0;
    if (first < 1 || count < 1)
        return std::nullopt;
    const Opened file = open(OpenFor::Read);
    if (!file.ok()) {
        error = file.error;
    } else if (auto bytes =
                   readAt(file.file, offsetOf(first), qint64(count) * Satzlaenge, &error)) {
        return bytes;
    }
    noteOutcome(error, false);
    return std::nullopt;
}

Satzwert Satzspeicher::readVariant(int record) const
{
    return readVariants(record, record).front();
}

std::vector<Satzwert> Satzspeicher::readVariants(int first, int last) const
{
    // A missing, unreadable or refused file reads as empty records.
    ReadResult read = readVariantsChecked(first, last);
    if (read)
        return std::move(read.value());
    return std::vector<Satzwert>(std::size_t(std::max(last - first + 1, 0)));
}

ReadResult Satzspeicher::readVariantsChecked(int first, int last, FileFailure *failure) const
{
    if (failure)
        *failure = FileFailure::None;
    if (last < first)
        return std::vector<Satzwert>();
    int error = 0;
    const auto bytes = readRecords(first, last - first + 1, error);
    if (failure && !bytes && error != 0)
        *failure = failureOf(error);
    if (!bytes && failureOf(error) == FileFailure::Unreachable)
        return ReadResult::failure(ablageNichtErreichbarLesenText(), WriteError::Unreachable);
    // A file is read by its records whatever its length; but what can't be
    // opened at all (a link, a second name, a folder) holds none of them, and
    // its empty records would pass for a new one's.
    if (!bytes && form_ && failureOf(error) == FileFailure::Refused) {
        const WriteResult refused = refusedForm(error);
        return ReadResult::failure(refused.message(), refused.error());
    }
    return VariantSatz::decodeRecords(bytes ? QByteArrayView(*bytes) : QByteArrayView(),
                                      last - first + 1);
}

std::optional<QByteArray> Satzspeicher::readHead(qint64 count, int &error) const
{
    error = 0;
    const Opened file = open(OpenFor::Read);
    if (!file.ok()) {
        error = file.error;
    } else if (auto bytes = readAt(file.file, 0, count, &error)) {
        return bytes;
    }
    noteOutcome(error, false);
    return std::nullopt;
}

QString Satzspeicher::readString(int record) const
{
    int error = 0;
    const auto bytes = readRecords(record, 1, error);
    return bytes ? StringSatz::decode(*bytes) : QString();
}

WriteResult Satzspeicher::writeVariant(int record, const Satzwert &value, CreateMode mode) const
{
    const VariantRecord one{record, value};
    return writeVariants(std::span(&one, 1), mode);
}

WriteResult Satzspeicher::writeVariants(std::span<const VariantRecord> records,
                                        CreateMode mode) const
{
    // Everything is encoded first, so a text that does not fit leaves the
    // file exactly as it was.
    std::vector<std::pair<int, QByteArray>> encoded;
    encoded.reserve(records.size());
    for (const auto &r : records) {
        if (r.record < 1)
            return badRecord(r.record);
        auto bytes = VariantSatz::encode(r.value);
        if (!bytes)
            return WriteResult::failure(WriteError::TextTooLong,
                                        tooLongMessage(path_, VariantSatz::maxTextLength));
        encoded.emplace_back(r.record, std::move(*bytes));
    }
    return writeEncoded(encoded, mode);
}

WriteResult Satzspeicher::writeString(int record, const QString &text, CreateMode mode) const
{
    if (record < 1)
        return badRecord(record);
    auto bytes = StringSatz::encode(text);
    if (!bytes)
        return WriteResult::failure(WriteError::TextTooLong,
                                    tooLongMessage(path_, StringSatz::maxTextLength));
    return writeEncoded({{record, std::move(*bytes)}}, mode);
}

WriteResult Satzspeicher::cannotWrite() const
{
    return WriteResult::failure(
        WriteError::CannotWrite,
        QStringLiteral("Die Datei '%1' kann nicht geschrieben werden. Vielleicht fehlt der "
                       "Ordner, das Schreibrecht oder Platz auf dem Datenträger.")
            .arg(path_));
}

WriteResult Satzspeicher::writeFailed(int error) const
{
    // Not there (ENOENT) is told apart from not reachable just now (an I/O
    // error, a timeout, a server that is away): the data of the latter is
    // still there, and the next write may well succeed.
    if (fehltSchreibrecht(error))
        return WriteResult::failure(WriteError::NoRight, anLehrkraft()
                                                             ? keinSchreibrechtText(path_)
                                                             : kindKeinSchreibrechtText(path_));
    noteOutcome(error, true);
    if (failureOf(error) != FileFailure::Unreachable)
        return cannotWrite();
    return WriteResult::failure(WriteError::Unreachable, ablageNichtErreichbarText());
}

WriteResult Satzspeicher::openFailed(const Opened &file, CreateMode mode) const
{
    if (mode == CreateMode::ExistingOnly && file.failure() == FileFailure::Missing)
        return WriteResult::failure(
            WriteError::FileMissing,
            QStringLiteral("Die Datei '%1' ist nicht mehr vorhanden. Es wurde nichts "
                           "gespeichert.")
                .arg(path_));
    if (mode == CreateMode::NewOnly && file.error == EEXIST)
        return WriteResult::failure(WriteError::FileExists,
                                    QStringLiteral("Die Datei '%1' gibt es schon.").arg(path_));
    if (mode == CreateMode::ExistingOnly && form_ && file.failure() == FileFailure::Refused)
        return refusedForm(file.error);
    return writeFailed(file.error);
}

WriteResult Satzspeicher::written() const
{
    noteOutcome(0, true);
    outageReported() = false;
    missingRightReported() = false;
    return WriteResult::success();
}

void Satzspeicher::holdFolder()
{
    const auto anchored = anchoredPath(path_, root_);
    if (!anchored || anchored->parts.isEmpty())
        return;
    Opened folder = openFolder(anchored->parent());
    if (folder.ok())
        held_ = std::make_shared<const HeldFolder>(
            HeldFolder{std::move(folder.file), anchored->name()});
}

void Satzspeicher::holdFolder(FileHandle folder)
{
    const auto anchored = anchoredPath(path_, root_);
    if (!folder.valid() || !anchored || anchored->parts.isEmpty())
        return;
    held_ = std::make_shared<const HeldFolder>(HeldFolder{std::move(folder), anchored->name()});
}

std::optional<WriteResult> Satzspeicher::notWhereItsPathLeads(const Opened &file) const
{
    // One look by the whole path, from the data folder as the run names it.
    // The open refuses a file with a second name, but in a folder without
    // the sticky bit another user may swap the name between the open and
    // this look, so that the write lands in another file. And a held folder
    // keeps the file whatever becomes of the folder's path: its owner may
    // move it out of the data folder (a pupil, into a folder only the pupil
    // can enter), or the data folder may be renamed, and the writes would
    // go on there unseen. Each of them may happen in any folder, so the look
    // is never spared; on a share it is the one call it always was.
    const auto anchored = anchoredPath(path_, root_);
    if (!anchored || stillReachedByPath(*anchored, file) == 0)
        return std::nullopt;
    const auto held = held_;
    if (held && stillItsOnlyName(held->folder, held->name, file) == 0) {
        // The next access walks the path again, as after a file that is gone.
        held_.reset();
        return WriteResult::failure(
            WriteError::Moved,
            QStringLiteral("Die Datei '%1' ist nicht mehr in der Datenablage: Ihr Ordner wurde "
                           "aus der Datenablage verschoben, oder die Datenablage wurde "
                           "umbenannt. Was eben gespeichert werden sollte, steht deshalb nicht "
                           "in der Datenablage.")
                .arg(path_));
    }
    return WriteResult::failure(
        WriteError::CannotWrite,
        QStringLiteral("Die Datei '%1' wurde beim Speichern gegen eine andere Datei oder eine "
                       "Verknüpfung ausgetauscht. Was eben gespeichert werden sollte, steht "
                       "deshalb nicht in ihr.")
            .arg(path_));
}

Opened Satzspeicher::open(OpenFor purpose) const
{
    if (held_) {
        Opened file = openFileIn(held_->folder, held_->name, purpose);
        // Gone from the folder, or the folder itself gone stale on a share:
        // the next access walks the path again.
        if (!file.ok() && heldFolderOutdated(file.error))
            held_.reset();
        return file;
    }
    const auto anchored = anchoredPath(path_, root_);
    if (!anchored)
        return Opened{FileHandle(), ENOENT, false};
    return openFile(*anchored, purpose);
}

WriteResult Satzspeicher::updateVariant(int record, const Change &change) const
{
    return updateVariant(record, change, record, record, nullptr);
}

WriteResult Satzspeicher::updateVariant(int record, const Change &change, int first, int last,
                                        std::vector<Satzwert> *read) const
{
    if (record < 1)
        return badRecord(record);
    if (first < 1 || first > record || last < record)
        first = last = record;
    return updateVariants(
        first, last,
        [&](const std::vector<Satzwert> &values) {
            return std::vector<VariantRecord>{
                {record, change(values[std::size_t(record - first)])}};
        },
        read);
}

WriteResult Satzspeicher::updateVariants(int first, int last, const ChangeRecords &change,
                                         std::vector<Satzwert> *read) const
{
    if (first < 1 || last < first)
        return badRecord(first);
    Opened file = open(OpenFor::Write);
    if (!file.ok())
        return openFailed(file, CreateMode::ExistingOnly);
    int error = 0;
    const int count = last - first + 1;
    // With a form required, the marker record comes in the same read.
    const int from = form_ ? std::min(first, form_->marker) : first;
    const int to = form_ ? std::max(last, form_->marker) : last;
    const auto bytes = readAt(file.file, offsetOf(from), qint64(to - from + 1) * Satzlaenge, &error);
    if (!bytes)
        return writeFailed(error);
    const QByteArrayView all(*bytes);
    if (form_) {
        const qsizetype at = qsizetype(offsetOf(form_->marker) - offsetOf(from));
        if (const int wrong = formError(file, at + Satzlaenge <= all.size()
                                                  ? all.sliced(at, Satzlaenge)
                                                  : QByteArrayView());
            wrong != 0)
            return formFailed(wrong);
    }
    const qsizetype skip = std::min<qsizetype>(all.size(), offsetOf(first) - offsetOf(from));
    // A record past the end, or short at the end, reads as its zero padding.
    std::vector<Satzwert> values = VariantSatz::decodeRecords(all.sliced(skip), count);
    std::vector<std::pair<int, QByteArray>> encoded;
    for (const VariantRecord &changed : change(values)) {
        if (changed.record < first || changed.record > last)
            return badRecord(changed.record);
        const std::optional<QByteArray> bytes = VariantSatz::encode(changed.value);
        if (!bytes)
            return WriteResult::failure(WriteError::TextTooLong,
                                        tooLongMessage(path_, VariantSatz::maxTextLength));
        // What is read back is what the record holds once written.
        values[std::size_t(changed.record - first)] = VariantSatz::decode(*bytes);
        encoded.emplace_back(changed.record, *bytes);
    }
    for (const auto &[record, run] : adjoiningRuns(encoded))
        if (const int failed = writeAt(file.file, offsetOf(record), run); failed != 0)
            return writeFailed(failed);
    if (auto elsewhere = notWhereItsPathLeads(file))
        return *elsewhere;
    if (const int failed = file.file.close(); failed != 0)
        return writeFailed(failed);
    if (read)
        *read = std::move(values);
    return written();
}

WriteResult Satzspeicher::writeEncoded(const std::vector<std::pair<int, QByteArray>> &records,
                                       CreateMode mode) const
{
    const OpenFor purpose = mode == CreateMode::ExistingOnly ? OpenFor::Write
                            : mode == CreateMode::NewOnly    ? OpenFor::CreateExclusive
                                                             : OpenFor::WriteOrCreate;
    Opened file = open(purpose);
    if (!file.ok())
        return openFailed(file, mode);
    // Only a file that is there has a form to keep: a new one is made whole.
    if (mode == CreateMode::ExistingOnly) {
        if (const int wrong = formError(file, std::nullopt); wrong != 0)
            return formFailed(wrong);
    }
    // Half a new account would pass for a whole one (record 11 set) the next
    // time; without it, the next attempt starts afresh. The sticky folder
    // keeps anyone else from having replaced it.
    const auto withdraw = [&] {
        if (mode == CreateMode::NewOnly)
            if (const auto anchored = anchoredPath(path_, root_))
                (void)removeEntry(*anchored, false);
    };
    for (const auto &[record, bytes] : adjoiningRuns(records)) {
        // A record past the end extends the file; the gap reads as zero bytes,
        // which is empty records. The gap is not written explicitly, so that
        // a record another computer wrote there meanwhile is not wiped out.
        if (const int error = writeAt(file.file, offsetOf(record), bytes); error != 0) {
            withdraw();
            return writeFailed(error);
        }
    }
    // What stands under the name now is not this file: it is not withdrawn.
    if (auto elsewhere = notWhereItsPathLeads(file))
        return *elsewhere;
    if (const int error = file.file.close(); error != 0) {
        withdraw();
        return writeFailed(error);
    }
    return written();
}

} // namespace tpx
