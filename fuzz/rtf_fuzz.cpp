#include "platform/rtf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Reads any bytes as a text document; every input must give a text without
// a crash, a hang or a text out of proportion to the input. A text that is
// read back must survive writing and reading unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView document(reinterpret_cast<const char *>(data),
                                  static_cast<qsizetype>(size));
    const QString text = tpx::rtf::readPlainText(document);
    if (text.size() > 2 * document.size() + 2)
        std::abort();
    if (tpx::rtf::readPlainText(tpx::rtf::writeDocument(text)) != text)
        std::abort();
    return 0;
}
