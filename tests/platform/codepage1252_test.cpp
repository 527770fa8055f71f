/*
 * Checks the cp1252 functions that convert between QString and single-byte text. German letters
 * and typographic symbols are converted both ways, every byte value survives decode followed by
 * encode, and each character the code page lacks becomes one question mark.
 */
#include "platform/codepage1252.h"

#include <gtest/gtest.h>

namespace tpx {
namespace {

struct CodeCase {
    const char16_t *text;
    QByteArray bytes;
};

TEST(CodePage1252, encodesAndDecodesGermanTextAndSymbols)
{
    const CodeCase cases[] = {
        {u"", QByteArray()},
        {u"Test", QByteArray("Test")},
        {u"äöüÄÖÜß", QByteArray("\xE4\xF6\xFC\xC4\xD6\xDC\xDF")},
        {u"€§°²³µ", QByteArray("\x80\xA7\xB0\xB2\xB3\xB5")},
        {u"„“‚‘–—…", QByteArray("\x84\x93\x82\x91\x96\x97\x85")},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(cp1252::encode(text), c.bytes) << text.toStdString();
        EXPECT_EQ(cp1252::decode(c.bytes), text) << text.toStdString();
        EXPECT_TRUE(cp1252::canEncode(text));
    }
}

TEST(CodePage1252, everyByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
}

TEST(CodePage1252, charactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    // The emoji takes two UTF-16 units, a surrogate pair, yet gives a single question mark.
    const QString text = QString::fromUtf16(u"a\u0142b\U0001F600c");
    EXPECT_FALSE(cp1252::canEncode(text));
    EXPECT_EQ(cp1252::encode(text), QByteArray("a?b?c"));
}

} // namespace
} // namespace tpx
