/*
 * Exercises rtf::writeDocument and rtf::readPlainText. It checks that written text reads back
 * unchanged, that characters outside code page 1252 come back as their fallback and are named
 * through the optional out-parameter, and the exact bytes the writer emits. It also covers which
 * RTF control words and groups the reader understands, how input without the RTF magic is read as
 * UTF-8 or code page 1252, what damaged documents give, and a size bound on the output for random
 * bytes. The helpers turn table literals into QStrings, make line ends visible in failure messages
 * and load fixture files.
 */
#include "platform/codepage1252.h"
#include "platform/rtf.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tpx {
namespace {

// Lets the tables hold null-terminated u"" literals and still compare against QString.
QString fromUtf16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Shows control characters, so that a failing row says where a CR LF is.
std::string visible(const QString &text)
{
    // Works on a copy because the argument is const; a literal backslash in the text is left as it
    // is.
    QString shown = text;
    shown.replace(u'\r', QLatin1String("\\r"))
        .replace(u'\n', QLatin1String("\\n"))
        .replace(u'\t', QLatin1String("\\t"));
    // Converts to UTF-8 for gtest to print, so umlauts stay readable in a failing row.
    return shown.toStdString();
}

// Reads a file from the folder named by the fixtures macro. It gives an empty array when the file
// cannot be opened, and a test that needs the fixture asserts it is non-empty, so a file that
// cannot be read fails the test rather than testing empty text.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(TIPPOMATIX_RTF_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

TEST(Rtf, writtenDocumentReadsBackAsExactlyTheSameText)
{
    // Covers the empty text, trailing and lone CR LF, the RTF specials { } and \, and a tab, digit
    // or blank that follows a control word and could be taken as its parameter or delimiter. The
    // last row is text that looks like RTF.
    const char16_t *texts[] = {
        u"",
        u"a",
        u"a\r\nb",
        u"a\r\n",
        u"\r\n",
        u"a\r\n\r\n",
        u"\u00e4\u00f6\u00fc\u00df\u20ac{}\\",
        u"a\tb",
        u"\t1",
        u"1 fing an",
        u" zwei  Blanks ",
        u"\\par{\\b nicht fett}",
    };
    for (const char16_t *t : texts) {
        const QString text = fromUtf16(t);
        const QByteArray document = rtf::writeDocument(text);
        // On failure, prints the text with its line ends visible, followed by the raw document.
        EXPECT_EQ(rtf::readPlainText(document), text) << visible(text) << "\n" << document.data();
        // A byte that is non-negative as signed char is below 0x80, so every written document must
        // be pure ASCII.
        for (char b : document)
            ASSERT_GE(static_cast<signed char>(b), 0) << "not ASCII: " << document.data();
    }
}

// A character without a key in code page 1252 is written with its fallback,
// and the fallback is what comes back; the reader names the characters it
// replaced, whole, in their order.
TEST(Rtf, aCharacterOutsideTheCodePageReadsBackAsItsFallback)
{
    // Each row holds the text written, the text expected back and the characters expected in the
    // replaced list.
    const struct {
        const char16_t *text;
        const char16_t *read;
        const char16_t *replaced;
    } cases[] = {
        {u"Gda\u0144sk, \u0142\u00f3d\u017a", u"Gda?sk, ?\u00f3d?", u"\u0144\u0142\u017a"},
        {u"\U0001F600 und \uFB01", u"?? und ?", u"\U0001F600\uFB01"},
        {u"Grüße, 5 €", u"Grüße, 5 €", u""},
    };
    for (const auto &c : cases) {
        const QByteArray document = rtf::writeDocument(fromUtf16(c.text));
        // Preset to a non-empty value so the third row proves the reader overwrites it, even with
        // an empty string when nothing was replaced.
        QString replaced = QStringLiteral("vorher");
        EXPECT_EQ(rtf::readPlainText(document, &replaced), fromUtf16(c.read)) << document.data();
        EXPECT_EQ(replaced, fromUtf16(c.replaced)) << document.data();
    }
    // Nothing is named from a group the reader skips.
    QString replaced;
    EXPECT_EQ(rtf::readPlainText("{\\rtf1{\\*\\x \\u937?}a}", &replaced), QStringLiteral("a"));
    EXPECT_TRUE(replaced.isEmpty());
}

TEST(Rtf, writerGivesOneCourierNewTenPointDocumentInCodePage1252)
{
    const QByteArray document = rtf::writeDocument(fromUtf16(u"B\u00e4r \u20ac \u0142\r\n\t{x}"));
    EXPECT_TRUE(document.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << document.data();
    EXPECT_TRUE(document.contains("Courier New;")) << document.data();
    EXPECT_TRUE(
        document.contains("\\f0\\fs20 B\\'e4r \\'80 \\u322?\\par\r\n\\tab \\{x\\}\\par\r\n}"))
        << document.data();
}

TEST(Rtf, lineEndsOtherThanCrLfAreWrittenAsParagraphEnds)
{
    // LF alone and CR alone each become a paragraph end. "c\r\n" is written as c\par followed by
    // the closing \par, and only the closing one is dropped, so the final CR LF comes back.
    EXPECT_EQ(rtf::readPlainText(rtf::writeDocument(QStringLiteral("a\nb\rc\r\n"))),
              QLatin1String("a\r\nb\r\nc\r\n"));
}

TEST(Rtf, controlCharactersThatCannotBeTypedAreLeftOut)
{
    // The length 7 is passed explicitly because the literal holds U+0000, which would end a
    // null-terminated read.
    EXPECT_EQ(
        rtf::readPlainText(rtf::writeDocument(QString::fromUtf16(u"a\u0000b\u0007c\u0081d", 7))),
        QLatin1String("abcd"));
    EXPECT_EQ(rtf::readPlainText("{\\rtf1 a\\'00b\\'07c\\'81d\\u1?e}"), QLatin1String("abcde"));
}

TEST(Rtf, documentOfAnOlderWordProcessorGivesItsPlainText)
{
    // A document saved by another program; the expected text has curly quotes, the euro sign, a
    // tab, braces and a backslash.
    const QByteArray document = fixture("older-word-processor.rtf");
    ASSERT_FALSE(document.isEmpty());
    EXPECT_EQ(rtf::readPlainText(document),
              fromUtf16(u"Der B\u00e4r kauft f\u00fcr 5 \u20ac ein \u201cGl\u00e4schen\u201d "
                        u"Honig.\r\nZweite\tZeile mit {Klammern} und C:\\Daten."));
}

// A row shared by three tables: a name for the failure message, the input bytes and the expected
// text.
struct ReadCase {
    const char *name;
    QByteArray document;
    const char16_t *text;
};

TEST(Rtf, readerUnderstandsTheControlWordsOfPlainText)
{
    const ReadCase cases[] = {
        {"closing paragraph end gives no line break", "{\\rtf1 a\\par}", u"a"},
        {"paragraph end before the closing one stays", "{\\rtf1 a\\par\\par}", u"a\r\n"},
        {"empty document", "{\\rtf1\\par}", u""},
        {"no paragraph end at all", "{\\rtf1 a}", u"a"},
        {"line break is a CR LF", "{\\rtf1 a\\line b}", u"a\r\nb"},
        {"line break at the end stays", "{\\rtf1 a\\line}", u"a\r\n"},
        {"backslash before a source line break", "{\\rtf1 a\\\r\nb}", u"a\r\nb"},
        {"source line breaks are ignored", "{\\rtf1 a\r\nb\nc\rd}", u"abcd"},
        {"space after a control word is swallowed", "{\\rtf1\\fs24 a}", u"a"},
        {"second space is text", "{\\rtf1\\fs24  a}", u" a"},
        {"parameter ends at a non-digit", "{\\rtf1\\fs24a}", u"a"},
        {"negative parameter", "{\\rtf1\\fi-360 a}", u"a"},
        {"hyphen without digits is text", "{\\rtf1\\b-a}", u"-a"},
        {"unknown word is ignored", "{\\rtf1\\plain\\qc\\sl240\\slmult1 a}", u"a"},
        {"formatting groups keep their text", "{\\rtf1 a{\\b b}{\\i{\\ul c}}d}", u"abcd"},
        {"escaped characters", "{\\rtf1 \\\\\\{\\}}", u"\\{}"},
        {"tab", "{\\rtf1 a\\tab b}", u"a\tb"},
        {"hex escape in 1252", "{\\rtf1 \\'e4\\'C4\\'80\\'84}", u"\u00e4\u00c4\u20ac\u201e"},
        {"unicode with one fallback", "{\\rtf1 \\u8364?x}", u"\u20acx"},
        {"unicode fallback as hex escape", "{\\rtf1 \\u8364\\'80x}", u"\u20acx"},
        {"two fallback characters", "{\\rtf1\\uc2 \\u322\\'6c\\'3fx}", u"l?x"},
        {"no fallback characters", "{\\rtf1\\uc0 \\u322 x}", u"x"},
        {"fallback length ends with its group", "{\\rtf1{\\uc3 a}\\u8364??}", u"a\u20ac?"},
        {"fallback ends at a brace", "{\\rtf1\\uc3 \\u8364{\\b x}}", u"\u20acx"},
        {"negative unicode above 32767", "{\\rtf1\\uc2 \\u-1279 fi}", u"fi"},
        // A character no key can type gives way to its fallback: the text
        // can always be finished.
        {"omega and arrow outside the code page", "{\\rtf1 \\u937?\\u8594?x}", u"??x"},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", u"??"},
        {"typographic words", "{\\rtf1 \\ldblquote a\\rdblquote\\endash\\bullet}",
         u"\u201ca\u201d\u2013\u2022"},
        {"non-breaking space", "{\\rtf1 a\\~b}", u"a\u00a0b"},
        {"font colour style and info groups are skipped",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1;}{\\stylesheet{Normal;}}"
         "{\\info{\\title T}}a}",
         u"a"},
        {"starred groups are skipped", "{\\rtf1{\\*\\foo{b}c}{\\*\\generator X;}a}", u"a"},
        {"picture data is skipped", "{\\rtf1 a{\\pict\\wmetafile8 0102ff}b}", u"ab"},
        {"binary data may hold braces", "{\\rtf1 a{\\*\\blob\\bin4 }}{\\}b}", u"ab"},
        {"paragraph end inside a skipped group", "{\\rtf1 a{\\*\\x\\par}}", u"a"},
        {"content after the document is not read", "{\\rtf1 a}b", u"a"},
    };
    for (const auto &c : cases) {
        const QString read = rtf::readPlainText(c.document);
        EXPECT_EQ(visible(read), visible(fromUtf16(c.text))) << c.name;
        // Whatever the reader gives must be encodable in code page 1252, so every character can be
        // typed.
        EXPECT_TRUE(cp1252::canEncode(read)) << c.name << ": every character has a key";
    }
}

TEST(Rtf, fileThatIsNotRtfIsReadAsPlainCodePage1252Text)
{
    // The cases show that uppercase {\RTF or a blank before {\rtf does not count as RTF. Such
    // input is read byte by byte in code page 1252, with every line end turned into CR LF.
    const ReadCase cases[] = {
        {"empty file", "", u""},
        {"umlauts and euro", "B\xe4r \x80", u"B\u00e4r \u20ac"},
        {"line ends become CR LF", "a\r\nb\nc\rd\r\n", u"a\r\nb\r\nc\r\nd\r\n"},
        {"tab stays", "a\tb", u"a\tb"},
        {"braces are text", "{a}\\par", u"{a}\\par"},
        {"rtf in other case is no rtf", "{\\RTF1 a}", u"{\\RTF1 a}"},
        {"leading blank before rtf", " {\\rtf1 a}", u" {\\rtf1 a}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(visible(rtf::readPlainText(c.document)), visible(fromUtf16(c.text))) << c.name;
}

// Editors of today save plain text as UTF-8; read as code page 1252 its
// umlauts would come out as two letters each ("Grüße" as "GrÃ¼ÃŸe").
TEST(Rtf, fileThatIsNotRtfIsReadAsUtf8WhereItIsValidUtf8)
{
    // The replaced column is empty for each row read as code page 1252, and for valid UTF-8 that
    // has a code in the code page.
    const struct {
        const char *name;
        QByteArray document;
        const char16_t *text;
        const char16_t *replaced;
    } cases[] = {
        {"umlauts and euro",
         "Gr\xc3\xbc\xc3\x9f"
         "e, 5 \xe2\x82\xac",
         u"Grüße, 5 €", u""},
        {"byte order mark is dropped", "\xef\xbb\xbf\xc3\x84pfel\r\n", u"Äpfel\r\n", u""},
        {"line ends become CR LF", "\xc3\xa4\nb\rc", u"ä\r\nb\r\nc", u""},
        {"control characters are left out", "\xc3\xa4\x01\xc2\x85x\ty", u"äx\ty", u""},
        {"character without a key is a named stand-in",
         "\xc5\x81\xc3\xb3"
         "d\xc5\xba",
         u"?ód?", u"\u0141\u017a"},
        {"character beyond 16 bits is one stand-in",
         "a\xf0\x9f\x98\x80"
         "b",
         u"a?b", u"\U0001F600"},
        {"one byte that is no UTF-8 makes it code page 1252", "\xc3\xbc \xfc", u"Ã¼ ü", u""},
        {"cut-off UTF-8 sequence at the end", "Gr\xc3", u"GrÃ", u""},
        {"encoded surrogate is no UTF-8", "\xed\xa0\x80", u"\u00ed\u00a0\u20ac", u""},
    };
    for (const auto &c : cases) {
        // Preset to a non-empty value so that an empty result proves the reader cleared it.
        QString replaced = QStringLiteral("vorher");
        EXPECT_EQ(visible(rtf::readPlainText(c.document, &replaced)), visible(fromUtf16(c.text)))
            << c.name;
        EXPECT_EQ(replaced, fromUtf16(c.replaced)) << c.name;
    }
}

TEST(Rtf, damagedDocumentGivesTheTextThatCanBeRead)
{
    // Inputs of 100000 bytes of word length, parameter length and nesting depth; the reader must
    // still give the text around them.
    const QByteArray longWord = "{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}";
    const QByteArray longParameter = "{\\rtf1 a\\fs" + QByteArray(100000, '9') + " b}";
    const QByteArray deepNesting =
        "{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + "c}";
    const QByteArray neverClosedDeep = "{\\rtf1 a" + QByteArray(100000, '{') + "b\\par";
    const ReadCase cases[] = {
        {"only the magic", "{\\rtf", u""},
        {"too many closing braces", "{\\rtf1 a}} b}", u"a"},
        {"closing brace inside the text ends the document", "{\\rtf1 a} b}", u"a"},
        {"never closed", "{\\rtf1{\\b a\\par b", u"a\r\nb"},
        {"never closed after a paragraph end", "{\\rtf1 a\\par", u"a"},
        {"never closed inside a skipped group", "{\\rtf1 a{\\fonttbl b", u"a"},
        {"unterminated hex escape", "{\\rtf1 a\\'", u"a"},
        {"hex escape with one digit", "{\\rtf1 a\\'4", u"a"},
        {"hex escape with one digit then text", "{\\rtf1 a\\'4z}", u"az"},
        {"hex escape without digits", "{\\rtf1 a\\'zzb}", u"azzb"},
        {"trailing backslash", "{\\rtf1 a\\", u"a"},
        {"huge unicode shows its fallback", "{\\rtf1 \\u99999999999999999999?x}", u"?x"},
        {"too negative unicode shows its fallback", "{\\rtf1 \\u-99999?x}", u"?x"},
        {"unicode without value", "{\\rtf1 \\u?x}", u"?x"},
        {"lone surrogate shows its fallback", "{\\rtf1 \\u-10179?a}", u"?a"},
        {"huge fallback length", "{\\rtf1\\uc99999999999 \\u8364 abc}", u"\u20ac"},
        {"negative fallback length", "{\\rtf1\\uc-5 \\u8364 abc}", u"\u20acabc"},
        {"control word of absurd length", longWord, u"ab"},
        {"parameter of absurd length", longParameter, u"ab"},
        {"deep nesting", deepNesting, u"abc"},
        {"deep nesting never closed", neverClosedDeep, u"ab"},
        {"binary data longer than the file", "{\\rtf1 a\\bin999999999 xyz}", u"a"},
        {"binary data of absurd length", "{\\rtf1 a\\bin" + QByteArray(5000, '9') + " xyz}", u"a"},
        {"negative binary length", "{\\rtf1 a\\bin-5 b}", u"ab"},
        {"binary length missing", "{\\rtf1 a\\bin b}", u"ab"},
        {"nul bytes in the text", QByteArray("{\\rtf1 a\0b}", 10), u"ab"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(visible(rtf::readPlainText(c.document)), visible(fromUtf16(c.text))) << c.name;
}

// Checks that the reader's output has at most two UTF-16 units per input byte, whatever the bytes.
TEST(Rtf, randomBytesNeverGiveMoreThanTwoCharactersPerByte)
{
    // A fixed generator, so that a failure can be replayed.
    quint32 state = 12345;
    for (int round = 0; round < 200; ++round) {
        QByteArray document = "{\\rtf1 ";
        for (int i = 0; i < 2000; ++i) {
            // A linear congruential step with fixed constants, so every run sees the same bytes.
            state = state * 1664525u + 1013904223u;
            // Each byte is taken from the top 8 bits of the state.
            document.append(static_cast<char>(state >> 24));
        }
        const QString text = rtf::readPlainText(document);
        // The size includes the 7-byte header, so each 2007-byte document may give at most 4014
        // units.
        EXPECT_LE(text.size(), 2 * document.size());
    }
}

} // namespace
} // namespace tpx
