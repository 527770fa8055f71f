#include "platform/wavfile.h"

#include <QFile>

namespace tpx {
namespace {

quint32 le32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
           quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}

// `file` holds the start of a file of `totalSize` bytes.
std::optional<qint64> durationOf(const QByteArray &file, qint64 totalSize)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<quint32> bytesPerSecond;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const qint64 size = le32(file, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > file.size())
                return std::nullopt;
            bytesPerSecond = le32(file, body + 8);
        } else if (id == "data") {
            if (!bytesPerSecond || *bytesPerSecond == 0)
                return std::nullopt;
            const qint64 present = qMin<qint64>(size, totalSize - body);
            return (present * 1000 + *bytesPerSecond - 1) / *bytesPerSecond;
        }
        // Chunks are padded to an even length.
        const qint64 next = body + size + (size & 1);
        if (next > file.size())
            break;
        at = qsizetype(next);
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> wavDurationMs(const QByteArray &file)
{
    return durationOf(file, file.size());
}

std::optional<qint64> wavDurationMs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The chunks before the sound data are small; the data itself isn't read.
    return durationOf(file.read(64 * 1024), file.size());
}

} // namespace tpx
