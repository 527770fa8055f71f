#include "platform/rtf.h"

#include "platform/codepage1252.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace tpx::rtf {
namespace {

using namespace std::string_view_literals;

// RTF control words have at most 32 letters; a longer one is damage and
// matches nothing, however long it runs.
constexpr std::size_t maxWordLength = 32;
// Parameters are meant to be 16- or 32-bit; larger ones saturate so that a
// run of digits can never overflow.
constexpr qint64 maxParameter = 1'000'000'000;
// Nesting beyond this depth shares the state of the deepest tracked group,
// so that a file of opening braces costs no memory per brace.
constexpr std::size_t maxTrackedDepth = 256;
constexpr int maxFallbackLength = 255;

// Destinations that hold no body text. Any "{\*\..." group is skipped too.
constexpr std::array skippedDestinations = {
    "fonttbl"sv, "filetbl"sv,           "colortbl"sv, "stylesheet"sv, "listtable"sv,
    "info"sv,    "listoverridetable"sv, "revtbl"sv,   "pict"sv,       "object"sv,
};

// Typographic characters that older writers give as control words.
constexpr std::array<std::pair<std::string_view, char16_t>, 7> symbolWords = {{
    {"lquote"sv, u'\u2018'},
    {"rquote"sv, u'\u2019'},
    {"ldblquote"sv, u'\u201C'},
    {"rdblquote"sv, u'\u201D'},
    {"bullet"sv, u'\u2022'},
    {"endash"sv, u'\u2013'},
    {"emdash"sv, u'\u2014'},
}};

// Control characters can't be typed; the only ones a text keeps are the tab
// and the CR LF pairs that the reader makes itself for paragraph ends.
bool isDroppedControl(char16_t u)
{
    return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The characters of a plain text file. Editors of today save plain text as
// UTF-8 (Notepad with a byte order mark, most others without); bytes that
// are no valid UTF-8 come from an older Windows editor and are code page
// 1252. Text in code page 1252 that happens to be valid UTF-8 needs two or
// more letters such as "Ã¼" in a row, which no German text has.
QString plainFileCharacters(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return cp1252::decode(bytes);
    return text;
}

QString readPlainFile(QByteArrayView bytes, QString &replaced)
{
    const QString characters = plainFileCharacters(bytes);
    QString out;
    out.reserve(characters.size());
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QChar c = characters[i];
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n') {
            if (u == u'\r' && i + 1 < characters.size() && characters[i + 1] == u'\n')
                ++i;
            out.append(u"\r\n");
        } else if (isDroppedControl(u)) {
            continue;
        } else if (cp1252::toByte(c)) {
            out.append(c);
        } else {
            // No key types it: "?" keeps its place, as a \uN character's
            // usual fallback does, and the reader names it. A character
            // beyond 16 bits is one place, named whole.
            const bool pair = c.isHighSurrogate() && i + 1 < characters.size() &&
                              characters[i + 1].isLowSurrogate();
            replaced.append(characters.mid(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
            out.append(u'?');
        }
    }
    return out;
}

// One pass over the bytes; every step consumes input, so the reader ends
// after at most one step per byte, and the text it builds is never longer
// than twice the input.
class Reader final {
  public:
    explicit Reader(QByteArrayView in) : in_(in) { out_.reserve(in.size()); }
    QString run();
    const QString &replaced() const { return replaced_; }

  private:
    struct Group {
        bool skipped = false;
        int fallbackLength = 1;
    };

    void openGroup();
    bool closeGroup();
    void controlSequence();
    void controlWord(std::string_view name, bool hasParameter, qint64 parameter);
    void controlSymbol(char c);
    void hexCharacter();
    void unicodeCharacter(bool hasParameter, qint64 parameter);
    void text(QChar c);
    void appendText(QChar c);
    void paragraphEnd();
    void lineBreak();
    bool skipping() const { return groups_.empty() || groups_.back().skipped; }

    QByteArrayView in_;
    qsizetype pos_ = 0;
    QString out_;
    QString replaced_;
    std::vector<Group> groups_;
    std::size_t untrackedDepth_ = 0;
    // Fallback characters still to pass over after a \uN.
    int pendingFallback_ = 0;
    qsizetype lastParagraphEnd_ = -1;
};

QString Reader::run()
{
    while (pos_ < in_.size()) {
        const char c = in_[pos_++];
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            if (!closeGroup())
                break;
        } else if (c == '\\') {
            controlSequence();
        } else if (c != '\r' && c != '\n') {
            text(cp1252::fromByte(static_cast<unsigned char>(c)));
        }
    }
    // The paragraph end that closes the document is no line break of the
    // text; a file cut off after it counts as closed there.
    if (lastParagraphEnd_ == out_.size())
        out_.chop(2);
    return out_;
}

void Reader::openGroup()
{
    pendingFallback_ = 0;
    if (groups_.size() >= maxTrackedDepth) {
        ++untrackedDepth_;
        return;
    }
    groups_.push_back(groups_.empty() ? Group{} : groups_.back());
}

// False when the document's own group has closed: what follows it is not
// part of the document, also when the file holds stray closing braces.
bool Reader::closeGroup()
{
    pendingFallback_ = 0;
    if (untrackedDepth_ > 0) {
        --untrackedDepth_;
        return true;
    }
    groups_.pop_back();
    return !groups_.empty();
}

void Reader::controlSequence()
{
    if (pos_ >= in_.size())
        return;
    if (!isLetter(in_[pos_])) {
        controlSymbol(in_[pos_++]);
        return;
    }
    const qsizetype start = pos_;
    while (pos_ < in_.size() && isLetter(in_[pos_]))
        ++pos_;
    const auto length = static_cast<std::size_t>(pos_ - start);
    const std::string_view name =
        length <= maxWordLength ? std::string_view(in_.data() + start, length) : std::string_view();

    bool hasParameter = false;
    qint64 parameter = 0;
    const bool negative = pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1]);
    if (negative)
        ++pos_;
    while (pos_ < in_.size() && isDigit(in_[pos_])) {
        hasParameter = true;
        parameter = std::min(parameter * 10 + (in_[pos_] - '0'), maxParameter);
        ++pos_;
    }
    if (negative)
        parameter = -parameter;
    // A space only delimits the word; any other character is content.
    if (pos_ < in_.size() && in_[pos_] == ' ')
        ++pos_;
    controlWord(name, hasParameter, parameter);
}

void Reader::controlWord(std::string_view name, bool hasParameter, qint64 parameter)
{
    pendingFallback_ = 0;
    if (name == "bin") {
        // Raw bytes follow; they may hold braces and backslashes.
        const qint64 length = hasParameter ? std::max<qint64>(parameter, 0) : 0;
        pos_ += std::min<qint64>(length, in_.size() - pos_);
        return;
    }
    if (skipping())
        return;
    if (std::find(skippedDestinations.begin(), skippedDestinations.end(), name) !=
        skippedDestinations.end()) {
        groups_.back().skipped = true;
    } else if (name == "par") {
        paragraphEnd();
    } else if (name == "line") {
        lineBreak();
    } else if (name == "tab") {
        appendText(QChar(u'\t'));
    } else if (name == "u") {
        unicodeCharacter(hasParameter, parameter);
    } else if (name == "uc") {
        if (hasParameter)
            groups_.back().fallbackLength =
                static_cast<int>(std::clamp<qint64>(parameter, 0, maxFallbackLength));
    } else {
        for (const auto &[word, character] : symbolWords) {
            if (name == word) {
                appendText(QChar(character));
                break;
            }
        }
    }
}

void Reader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        text(QChar(char16_t(c)));
        return;
    case '\'':
        hexCharacter();
        return;
    default:
        break;
    }
    pendingFallback_ = 0;
    if (c == '*') {
        if (!groups_.empty())
            groups_.back().skipped = true;
    } else if (c == '~') {
        appendText(QChar(u'\u00A0'));
    } else if (c == '\r' || c == '\n') {
        // A backslash before a line break of the source is a paragraph end.
        paragraphEnd();
    }
}

void Reader::hexCharacter()
{
    int value = 0;
    int digits = 0;
    while (digits < 2 && pos_ < in_.size() && hexValue(in_[pos_]) >= 0) {
        value = value * 16 + hexValue(in_[pos_++]);
        ++digits;
    }
    // An incomplete escape stands for no character.
    if (digits == 2)
        text(cp1252::fromByte(static_cast<unsigned char>(value)));
}

void Reader::unicodeCharacter(bool hasParameter, qint64 parameter)
{
    // Values above 32767 are written as negative 16-bit numbers. A value
    // outside 16 bits is damage: its fallback text is then the best reading.
    if (!hasParameter || parameter < -32768 || parameter > 0xFFFF || parameter == 0)
        return;
    const auto unit = static_cast<char16_t>(parameter < 0 ? parameter + 0x10000 : parameter);
    // A character that code page 1252 lacks has no key: a child could never
    // type past it. It gives way to the fallback text its author's program
    // wrote for readers without it (often a near letter, "l" for "ł"; with
    // \uc0 nothing), so the text keeps its places and can be finished.
    if (!cp1252::toByte(QChar(unit))) {
        if (!skipping())
            replaced_.append(QChar(unit));
        return;
    }
    appendText(QChar(unit));
    pendingFallback_ = groups_.back().fallbackLength;
}

void Reader::text(QChar c)
{
    if (pendingFallback_ > 0) {
        --pendingFallback_;
        return;
    }
    appendText(c);
}

void Reader::appendText(QChar c)
{
    if (!skipping() && !isDroppedControl(c.unicode()))
        out_.append(c);
}

void Reader::paragraphEnd()
{
    if (skipping())
        return;
    out_.append(u"\r\n");
    lastParagraphEnd_ = out_.size();
}

void Reader::lineBreak()
{
    if (!skipping())
        out_.append(u"\r\n");
}

constexpr char header[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031"
                          "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}\r\n"
                          "\\viewkind4\\uc1\\pard\\f0\\fs20 ";

void appendHexEscape(QByteArray &out, unsigned char b)
{
    constexpr char digits[] = "0123456789abcdef";
    out.append("\\'");
    out.append(digits[b >> 4]);
    out.append(digits[b & 0x0F]);
}

void appendUnicodeEscape(QByteArray &out, char16_t unit)
{
    out.append("\\u");
    out.append(QByteArray::number(static_cast<qint16>(unit)));
    out.append('?');
}

} // namespace

QString readPlainText(QByteArrayView document, QString *replaced)
{
    if (replaced)
        replaced->clear();
    if (!document.startsWith("{\\rtf")) {
        QString standIns;
        QString text = readPlainFile(document, standIns);
        if (replaced)
            *replaced = standIns;
        return text;
    }
    Reader reader(document);
    QString text = reader.run();
    if (replaced)
        *replaced = reader.replaced();
    return text;
}

QByteArray writeDocument(QStringView text)
{
    QByteArray out(header);
    out.reserve(out.size() + text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n') {
            if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out.append("\\par\r\n");
        } else if (u == u'\t') {
            out.append("\\tab ");
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            out.append('\\');
            out.append(static_cast<char>(u));
        } else if (u >= 0x20 && u < 0x7F) {
            out.append(static_cast<char>(u));
        } else if (isDroppedControl(u)) {
            continue;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendUnicodeEscape(out, u);
            appendUnicodeEscape(out, text[++i].unicode());
        } else if (c.isSurrogate()) {
            out.append('?');
        } else if (const auto b = cp1252::toByte(c)) {
            appendHexEscape(out, *b);
        } else {
            appendUnicodeEscape(out, u);
        }
    }
    // The closing paragraph end, as every rich-text control writes it.
    out.append("\\par\r\n}\r\n");
    return out;
}

} // namespace tpx::rtf
