#include "platform/codepage1252.h"

#include <array>

namespace tpx::cp1252 {
namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to the C1
// control character of the same number, as Windows decodes them, so that
// every byte survives a round trip.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

} // namespace

QChar fromByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QChar(high[b - 0x80]);
    return QChar(char16_t(b));
}

std::optional<unsigned char> toByte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (std::size_t i = 0; i < high.size(); ++i) {
        if (high[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

QString decode(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(fromByte(static_cast<unsigned char>(b)));
    return out;
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the basic plane is one "?", not two.
        if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
            continue;
        const auto b = toByte(text[i]);
        out.append(b ? static_cast<char>(*b) : '?');
    }
    return out;
}

bool canEncode(QStringView text)
{
    for (QChar c : text) {
        if (!toByte(c))
            return false;
    }
    return true;
}

} // namespace tpx::cp1252
