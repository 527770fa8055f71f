#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace tpx {

// The playing time of a RIFF WAVE sound in milliseconds (rounded up), taken
// from its header: the data chunk's size over the format's bytes per second.
// Nothing for a file that is missing or not such a sound. A data size that
// claims more than the file holds counts only what is there.
std::optional<qint64> wavDurationMs(const QString &path);
std::optional<qint64> wavDurationMs(const QByteArray &file);

} // namespace tpx
