#include "records/satzspeicher.h"

#include "platform/codepage1252.h"
#include "records/sharedrights.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

QString tooLongMessage(const QString &path, int max)
{
    return QStringLiteral("Der Text ist zu lang für die Datei '%1': Es passen höchstens %2 "
                          "Zeichen hinein. Es wurde nichts gespeichert.")
        .arg(path)
        .arg(max);
}

WriteResult badRecord(int record)
{
    return WriteResult::failure(WriteError::BadRecordNumber,
                                QStringLiteral("Den Datensatz %1 gibt es nicht.").arg(record));
}

} // namespace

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

Satzspeicher::Satzspeicher(QString path) : path_(std::move(path)) {}

bool Satzspeicher::exists() const
{
    return QFileInfo(path_).isFile();
}

std::optional<QByteArray> Satzspeicher::readRecords(int first, int count) const
{
    // ReadOnly never creates the file; a missing or unreadable file reads as empty.
    QFile file(path_);
    if (first < 1 || count < 1 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (!file.seek(offsetOf(first)))
        return std::nullopt;
    return file.read(qint64(count) * Satzlaenge);
}

Satzwert Satzspeicher::readVariant(int record) const
{
    const auto bytes = readRecords(record, 1);
    return bytes ? VariantSatz::decode(*bytes) : Satzwert();
}

std::vector<Satzwert> Satzspeicher::readVariants(int first, int last) const
{
    std::vector<Satzwert> values;
    if (last < first)
        return values;
    const auto bytes = readRecords(first, last - first + 1);
    const QByteArrayView all = bytes ? QByteArrayView(*bytes) : QByteArrayView();
    for (int i = 0; i <= last - first; ++i) {
        const qsizetype at = qsizetype(i) * Satzlaenge;
        values.push_back(at < all.size() ? VariantSatz::decode(all.sliced(at)) : Satzwert());
    }
    return values;
}

QString Satzspeicher::readString(int record) const
{
    const auto bytes = readRecords(record, 1);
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

WriteResult Satzspeicher::fileMissing() const
{
    return WriteResult::failure(
        WriteError::FileMissing,
        QStringLiteral("Die Datei '%1' ist nicht mehr vorhanden. Es wurde nichts gespeichert.")
            .arg(path_));
}

WriteResult Satzspeicher::updateVariant(int record, const Change &change) const
{
    if (record < 1)
        return badRecord(record);
    // Plain descriptors rather than QFile, whose opening adds a stat and
    // whose seeks add a call each: this runs on every judged key.
    const QByteArray name = QFile::encodeName(path_);
    // A link planted in place of the account is refused (ELOOP), never followed.
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? fileMissing() : cannotWrite();
    QByteArray bytes(Satzlaenge, '\0');
    if (::pread(fd, bytes.data(), Satzlaenge, offsetOf(record)) < 0) {
        ::close(fd);
        return cannotWrite();
    }
    // A record past the end, or short at the end, reads as its zero padding.
    const std::optional<QByteArray> encoded = VariantSatz::encode(change(VariantSatz::decode(bytes)));
    if (!encoded) {
        ::close(fd);
        return WriteResult::failure(WriteError::TextTooLong,
                                    tooLongMessage(path_, VariantSatz::maxTextLength));
    }
    const bool written =
        ::pwrite(fd, encoded->constData(), Satzlaenge, offsetOf(record)) == Satzlaenge;
    // A failed close can be a write the share never took.
    const bool closed = ::close(fd) == 0;
    return written && closed ? WriteResult::success() : cannotWrite();
}

WriteResult Satzspeicher::writeEncoded(const std::vector<std::pair<int, QByteArray>> &records,
                                       CreateMode mode) const
{
    QIODevice::OpenMode flags = QIODevice::ReadWrite | QIODevice::Unbuffered;
    if (mode == CreateMode::ExistingOnly) {
        if (!QFileInfo::exists(path_))
            return fileMissing();
        // Guards against the file vanishing between the test and the opening.
        flags |= QIODevice::ExistingOnly;
    }

    const bool created = !QFileInfo::exists(path_);
    QFile file(path_);
    if (!file.open(flags))
        return cannotWrite();
    if (created)
        shareLikeParentFolder(path_);
    for (const auto &[record, bytes] : records) {
        // A record past the end extends the file; the gap reads as zero bytes,
        // which is empty records. The gap is not written explicitly, so that
        // a record another computer wrote there meanwhile is not wiped out.
        if (!file.seek(offsetOf(record)) || file.write(bytes) != bytes.size())
            return cannotWrite();
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return cannotWrite();
    return WriteResult::success();
}

} // namespace tpx
