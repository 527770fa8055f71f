// Reads arbitrary bytes as a sound file's header. A duration, when there is
// one, is never negative and never more than the bytes could play at one
// byte per second.
#include "platform/wavfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<qint64> ms = tpx::wavDurationMs(file);
    if (ms && (*ms < 0 || *ms > qint64(size) * 1000))
        std::abort();
    return 0;
}
