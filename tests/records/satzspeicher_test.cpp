/*
 * Tests the fixed-length record layer. VariantSatz and StringSatz turn a Satzwert or a string into
 * one record and back, and Satzspeicher reads and writes numbered records in a file. The helpers
 * build expected records from hex text padded with zeros to a full record, and read a file's raw
 * bytes, so each test compares files byte for byte. Every file test gets its own temporary folder.
 * Several tests fill a file with random bytes to show that a write touches only its own records,
 * and fileseams supplies the operation counter and fault injection.
 */
#include "records/satzspeicher.h"

#include "records/fileseams.h"
#include "records/safefiles.h"

#include "support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace tpx {
namespace {

using Kind = Satzwert::Kind;

QByteArray hex(const char *text)
{
    // Spaces are dropped before decoding, so "02 00 03 00" becomes exactly four bytes.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray record(const char *text)
{
    QByteArray bytes = hex(text);
    // Pads with zeros to a whole record: "02 00 03 00" gives 4 bytes and then 124 zeros, which is
    // the form encode returns.
    bytes.append(QByteArray(Satzlaenge - bytes.size(), '\0'));
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing file compares like an empty
    // one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

using test::putFile;

struct VariantCase {
    Satzwert value;
    const char *bytes;
};

TEST(VariantSatz, encodesAndDecodesTheDocumentedBytes)
{
    // Each variant record starts with a two-byte little-endian kind code (0 empty, 2 Integer, 3
    // Long, 4 Single, 5 Double, 8 text), then the value in little-endian. A text has a two-byte
    // length, then one byte per character, as e4 for "ä" shows.
    const VariantCase cases[] = {
        {Satzwert(), "00 00"},
        {Satzwert::fromInteger(3), "02 00 03 00"},
        {Satzwert::fromInteger(0), "02 00 00 00"},
        {Satzwert::fromInteger(-2), "02 00 fe ff"},
        {Satzwert::fromLong(5), "03 00 05 00 00 00"},
        {Satzwert::fromSingle(12.5f), "04 00 00 00 48 41"},
        {Satzwert::fromDouble(100), "05 00 00 00 00 00 00 00 59 40"},
        {Satzwert::fromDouble(97.5), "05 00 00 00 00 00 00 60 58 40"},
        {Satzwert::fromText(QStringLiteral("87")), "08 00 02 00 38 37"},
        {Satzwert::fromText(QStringLiteral("Bär")), "08 00 03 00 42 e4 72"},
    };
    for (const auto &c : cases) {
        const auto encoded = VariantSatz::encode(c.value);
        ASSERT_TRUE(encoded) << c.bytes;
        // Comparing hex text makes a failing case print readable bytes.
        EXPECT_EQ(encoded->toHex(' '), record(c.bytes).toHex(' '));
        // sameAs also checks the kind, so a decode that gave Long 3 for Integer 3 would fail here.
        EXPECT_TRUE(VariantSatz::decode(record(c.bytes)).sameAs(c.value)) << c.bytes;
    }
}

TEST(StringSatz, encodesAndDecodesTheDocumentedBytes)
{
    // A string record has no kind code, only a two-byte length followed by the characters.
    EXPECT_EQ(*StringSatz::encode(QStringLiteral("Test")), record("04 00 54 65 73 74"));
    EXPECT_EQ(*StringSatz::encode(QString()), record("00 00"));
    EXPECT_EQ(StringSatz::decode(record("04 00 54 65 73 74")), QStringLiteral("Test"));
    EXPECT_EQ(StringSatz::decode(record("")), QString());
}

TEST(VariantSatz, longestTextsFitAndOneMoreIsRefused)
{
    // Kind, length and 124 characters fill a 128-byte variant record exactly (2 + 2 + 124), and
    // one more character overflows it. A string record has no kind code, so it holds 126.
    EXPECT_TRUE(VariantSatz::encode(Satzwert::fromText(QString(124, 'x'))));
    EXPECT_FALSE(VariantSatz::encode(Satzwert::fromText(QString(125, 'x'))));
    EXPECT_TRUE(StringSatz::encode(QString(126, 'x')));
    EXPECT_FALSE(StringSatz::encode(QString(127, 'x')));
    EXPECT_EQ(VariantSatz::decode(*VariantSatz::encode(Satzwert::fromText(QString(124, 'x'))))
                  .text()
                  ->size(),
              124);
}

TEST(VariantSatz, charactersOutsideTheCodePageAreWrittenAsQuestionMarks)
{
    // U+0142 has no byte in the code page, so it is stored as "?" and reads back that way.
    const auto encoded = VariantSatz::encode(Satzwert::fromText(QString::fromUtf16(u"a\u0142b")));
    EXPECT_EQ(VariantSatz::decode(*encoded).text(), QStringLiteral("a?b"));
}

TEST(VariantSatz, damagedRecordsReadAsEmpty)
{
    // Each of these must decode as a wholly empty value, never a partial one. Both lengths, 0x7d
    // and 0xFFFF, exceed the 124 bytes of room.
    const char *damaged[] = {
        "01 00 05 00",          // a kind that no writer uses
        "09 00 01 00",          // an unknown kind
        "08 20 00 00",          // an array flag
        "08 00 7d 00 41",       // a text of 125 bytes runs past its record
        "08 00 ff ff 41 42 43", // a text of 0xFFFF bytes
    };
    for (const char *bytes : damaged)
        EXPECT_TRUE(VariantSatz::decode(record(bytes)).isEmpty()) << bytes;
    // Lengths 0xFFFF and 0x7f (127) exceed the 126 bytes a string record can hold, so both read as
    // an empty string.
    EXPECT_EQ(StringSatz::decode(record("ff ff 41 42")), QString());
    EXPECT_EQ(StringSatz::decode(record("7f 00 41 42")), QString());
}

TEST(VariantSatz, shortRecordsCountAsPaddedWithZeros)
{
    // Missing bytes count as zeros: "02 00 03" lacks its high byte and still reads as Integer 3,
    // and "02" alone is an Integer of 0.
    EXPECT_TRUE(VariantSatz::decode(hex("02 00 03")) == 3);
    EXPECT_EQ(VariantSatz::decode(hex("02")).kind(), Kind::Integer);
    EXPECT_TRUE(VariantSatz::decode(QByteArray()).isEmpty());
    // The text claims two bytes but only one is present, so the second character reads as a NUL.
    EXPECT_EQ(VariantSatz::decode(hex("08 00 02 00 38")).text(),
              QString(QStringLiteral("8") + QChar(0)));
}

// The temporary folder is removed after each test, and path() joins a file name into it.
class SatzspeicherTest : public ::testing::Test {
  protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(SatzspeicherTest, readingAMissingFileGivesEmptyRecordsAndCreatesNothing)
{
    // Reading never creates the file. Any record of a missing file is empty, and readVariants
    // still returns one value per record asked for.
    const Satzspeicher file(path("Anna._"));
    for (int n = 32; n <= 41; ++n)
        EXPECT_TRUE(file.readVariant(n).isEmpty());
    EXPECT_EQ(file.readString(106), QString());
    EXPECT_EQ(file.readVariants(1, 100).size(), 100u);
    EXPECT_FALSE(QFile::exists(path("Anna._")));
}

TEST_F(SatzspeicherTest, recordsLieAtTheirOffsetsAndReadBackInTheirKinds)
{
    const Satzspeicher file(path("konto._"));
    // Record n lies at byte (n - 1) * 128, so record 34 starts at 33 * 128 and the records before
    // it are filled with zeros.
    ASSERT_TRUE(file.writeVariant(34, Satzwert::fromInteger(3), CreateMode::CreateIfMissing));
    ASSERT_TRUE(file.writeVariant(36, Satzwert::fromDouble(100), CreateMode::ExistingOnly));
    const QByteArray bytes = fileBytes(path("konto._"));
    // The file ends at the end of the highest record written, here record 36.
    ASSERT_EQ(bytes.size(), 36 * Satzlaenge);
    EXPECT_EQ(bytes.mid(33 * 128, 128), record("02 00 03 00"));
    EXPECT_EQ(bytes.left(33 * 128), QByteArray(33 * 128, '\0'));
    const Satzwert genau = file.readVariant(36);
    EXPECT_EQ(genau.kind(), Kind::Double);
    EXPECT_TRUE(genau == 100);
    // Record 35 is a zero-filled gap and record 37 lies past the end; both read as empty.
    EXPECT_TRUE(file.readVariant(35).isEmpty());
    EXPECT_TRUE(file.readVariant(37).isEmpty());
}

TEST_F(SatzspeicherTest, writingOneRecordLeavesEveryOtherByteAsItWas)
{
    // Random contents in 110 records make any stray change to a neighbouring byte show.
    QByteArray before(110 * Satzlaenge, '\0');
    for (qsizetype i = 0; i < before.size(); ++i)
        before[i] = char(QRandomGenerator::global()->bounded(256));
    putFile(path("f"), before);
    const Satzspeicher file(path("f"));
    ASSERT_TRUE(file.writeVariant(34, Satzwert::fromLong(5), CreateMode::ExistingOnly));
    const QByteArray after = fileBytes(path("f"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(33 * 128), before.left(33 * 128));
    EXPECT_EQ(after.mid(33 * 128, 128), record("03 00 05 00 00 00"));
    // Everything from record 35 to the end is unchanged.
    EXPECT_EQ(after.mid(34 * 128), before.mid(34 * 128));
}

// Records written together that lie next to each other go out in one
// write, so another computer never reads a new one beside an old one: a
// fault at any operation of the write leaves all of them as they were, and
// the write takes the operations of a single record. Apart ones are written
// each at its own place, every other byte untouched.
TEST_F(SatzspeicherTest, adjoiningRecordsAreWrittenAsOneOrNotAtAll)
{
    QByteArray before(50 * Satzlaenge, '\0');
    for (qsizetype i = 0; i < before.size(); ++i)
        before[i] = char(QRandomGenerator::global()->bounded(256));
    putFile(path("f"), before);
    const Satzspeicher file(path("f"));
    // Counts the file operations that one write performs, from the difference of the counter
    // before and after it.
    const auto operationsOf = [](const std::function<void()> &write) {
        const int start = fileOperations();
        write();
        return fileOperations() - start;
    };
    // A single-record write sets the baseline. The file is then restored, because this write
    // changed record 38.
    const int single = operationsOf(
        [&] { ASSERT_TRUE(file.writeVariant(38, Satzwert::fromInteger(7), CreateMode::ExistingOnly)); });
    putFile(path("f"), before);

    // Records 33 and 32 are given out of order but still adjoin, so they form one block starting
    // at record 32 (offset 31 * 128).
    const Satzspeicher::VariantRecord pair[] = {{33, Satzwert::fromInteger(1)},
                                                {32, Satzwert::fromInteger(2)}};
    // A fault is injected at each operation index in turn. The pair write must report Unreachable
    // and leave every byte of the file as it was.
    for (int at = 0; at < single; ++at) {
        SCOPED_TRACE(at);
        injectFileFault(EIO, 1, at);
        EXPECT_EQ(file.writeVariants(pair, CreateMode::ExistingOnly).error(),
                  WriteError::Unreachable);
        // The fault is cleared before reading the file back, so that the check itself is not
        // disturbed.
        clearFileFault();
        EXPECT_EQ(fileBytes(path("f")), before);
    }
    // Two adjoining records cost exactly the operations of one.
    EXPECT_EQ(operationsOf([&] {
                  ASSERT_TRUE(file.writeVariants(pair, CreateMode::ExistingOnly));
              }),
              single);
    const QByteArray after = fileBytes(path("f"));
    EXPECT_EQ(after.mid(31 * 128, 256), record("02 00 02 00") + record("02 00 01 00"));

    // Records 40 and 42 have record 41 between them, and record 41 must keep its bytes (the slice
    // at 40 * 128).
    const Satzspeicher::VariantRecord apart[] = {{40, Satzwert::fromInteger(3)},
                                                 {42, Satzwert::fromInteger(4)}};
    ASSERT_TRUE(file.writeVariants(apart, CreateMode::ExistingOnly));
    const QByteArray later = fileBytes(path("f"));
    EXPECT_EQ(later.left(39 * 128), after.left(39 * 128));
    EXPECT_EQ(later.mid(39 * 128, 128), record("02 00 03 00"));
    EXPECT_EQ(later.mid(40 * 128, 128), after.mid(40 * 128, 128));
    EXPECT_EQ(later.mid(41 * 128, 128), record("02 00 04 00"));
    EXPECT_EQ(later.mid(42 * 128), after.mid(42 * 128));
}

TEST_F(SatzspeicherTest, writeIntoAMissingFileFailsAndCreatesNothingUnlessAskedTo)
{
    const Satzspeicher file(path("Ben._"));
    // With ExistingOnly a missing file gives FileMissing with a message and creates nothing.
    // CreateIfMissing then makes a file holding only record 1.
    const WriteResult result =
        file.writeVariant(32, Satzwert::fromLong(2), CreateMode::ExistingOnly);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), WriteError::FileMissing);
    EXPECT_FALSE(result.message().isEmpty());
    EXPECT_FALSE(QFile::exists(path("Ben._")));
    EXPECT_TRUE(file.writeString(1, QStringLiteral("Test"), CreateMode::CreateIfMissing));
    EXPECT_EQ(fileBytes(path("Ben._")), record("04 00 54 65 73 74"));
}

TEST_F(SatzspeicherTest, aTextTooLongIsRefusedAndTheRecordKeepsItsValue)
{
    const Satzspeicher file(path("TPX.ein"));
    ASSERT_TRUE(file.writeString(106, QStringLiteral("Text_001.txt"), CreateMode::CreateIfMissing));
    const QByteArray before = fileBytes(path("TPX.ein"));
    // 127 characters exceed the 126 that fit, so the write is refused and the earlier value stays.
    const WriteResult result =
        file.writeString(106, QString(127, 'x'), CreateMode::CreateIfMissing);
    EXPECT_EQ(result.error(), WriteError::TextTooLong);
    EXPECT_EQ(fileBytes(path("TPX.ein")), before);
    EXPECT_EQ(file.readString(106), QStringLiteral("Text_001.txt"));

    // One overlong text refuses the whole batch, so record 1, which would fit, is not written
    // either.
    const std::vector<Satzspeicher::VariantRecord> batch = {
        {1, Satzwert::fromInteger(7)}, {2, Satzwert::fromText(QString(125, 'x'))}};
    EXPECT_EQ(file.writeVariants(batch, CreateMode::ExistingOnly).error(), WriteError::TextTooLong);
    EXPECT_EQ(fileBytes(path("TPX.ein")), before);
}

TEST_F(SatzspeicherTest, unwritablePlacesGiveAFailureValue)
{
    putFile(path("datei"), "x");
    QDir(dir.path()).mkdir("ordner");
    // Each of these places cannot hold a file. The write must give CannotWrite, a read must give
    // an empty value, and the blocking file "datei" must keep its content.
    const QString places[] = {
        path("datei/konto._"), // the parent is a regular file
        path("ordner"),        // a folder stands where the file should be
        path("fehlt/konto._"), // the folder is missing
    };
    for (const QString &place : places) {
        const Satzspeicher file(place);
        const WriteResult result =
            file.writeVariant(1, Satzwert::fromInteger(1), CreateMode::CreateIfMissing);
        EXPECT_EQ(result.error(), WriteError::CannotWrite) << place.toStdString();
        EXPECT_TRUE(file.readVariant(1).isEmpty());
    }
    EXPECT_EQ(fileBytes(path("datei")), QByteArray("x"));
}

TEST_F(SatzspeicherTest, recordNumbersStartAtOne)
{
    const Satzspeicher file(path("f"));
    // Record 0 is refused before any file is created, and record numbers of 0 or below read as
    // empty.
    EXPECT_EQ(file.writeVariant(0, Satzwert(), CreateMode::CreateIfMissing).error(),
              WriteError::BadRecordNumber);
    EXPECT_FALSE(QFile::exists(path("f")));
    EXPECT_TRUE(file.readVariant(0).isEmpty());
    EXPECT_TRUE(file.readVariant(-5).isEmpty());
}

TEST_F(SatzspeicherTest, badFilesReadAsEmptyRecordsWithoutChangingThem)
{
    // Three whole records plus 50 random bytes, so the last record is cut short.
    QByteArray random(3 * Satzlaenge + 50, '\0');
    for (qsizetype i = 0; i < random.size(); ++i)
        random[i] = char(QRandomGenerator::global()->bounded(256));
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"leer", QByteArray()},
        {"kurz", hex("02 00 03")},
        {"zufall", random},
        {"ffff", hex("08 00 ff ff 41 42")},
        {"halb", record("02 00 09 00") + hex("05 00 00 00")},
    };
    for (const auto &c : cases) {
        putFile(path(c.name), c.bytes);
        const Satzspeicher file(path(c.name));
        // Every record from 1 to 110 is read both ways, and turned into text as well. The file
        // must come out unchanged, so reading never writes.
        for (int n = 1; n <= 110; ++n) {
            (void)file.readVariant(n).toText(QLocale::c());
            (void)file.readString(n);
        }
        EXPECT_EQ(fileBytes(path(c.name)), c.bytes) << c.name;
    }
    EXPECT_TRUE(Satzspeicher(path("ffff")).readVariant(1).isEmpty());
    EXPECT_TRUE(Satzspeicher(path("kurz")).readVariant(1) == 3);
    EXPECT_TRUE(Satzspeicher(path("halb")).readVariant(1) == 9);
    // The broken record at the end reads as a Double of its bytes, padded with zeros.
    EXPECT_TRUE(Satzspeicher(path("halb")).readVariant(2) == 0);
}

TEST_F(SatzspeicherTest, writingPastTheEndOfATruncatedFileKeepsItsBytes)
{
    // The file holds three bytes, a short first record. Writing record 3 extends it to three whole
    // records and keeps those bytes, so record 1 still reads as 3 and record 2 is a zero gap.
    putFile(path("f"), hex("02 00 03"));
    const Satzspeicher file(path("f"));
    ASSERT_TRUE(file.writeVariant(3, Satzwert::fromInteger(1), CreateMode::ExistingOnly));
    const QByteArray bytes = fileBytes(path("f"));
    ASSERT_EQ(bytes.size(), 3 * Satzlaenge);
    EXPECT_EQ(bytes.left(3), hex("02 00 03"));
    EXPECT_TRUE(file.readVariant(1) == 3);
    EXPECT_TRUE(file.readVariant(2).isEmpty());
}

} // namespace
} // namespace tpx
