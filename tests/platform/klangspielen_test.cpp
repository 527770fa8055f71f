/*
 * Tests the sound layer: a recording fake that a scoped guard installs as the current player, the
 * lookup of sound files under the program folder, reading a WAV length from its header, the time
 * bound for synchronous sounds, and the wait loop that uses it. Small helpers build RIFF/WAVE
 * files byte by byte in little-endian order, so each header field can be set or damaged on
 * purpose. Tests that set the player or the program folder change state shared by later tests, so
 * each one restores it before it ends.
 */
#include "platform/klangspielen.h"
#include "platform/wavfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace tpx {
namespace {

// Appends the low byte first, as RIFF stores its 16-bit fields: 0x1234 becomes 0x34, 0x12.
void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

void put32(QByteArray &b, quint32 v)
{
    // Little-endian like put16: byte i holds bits 8*i to 8*i+7 of v.
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// Builds a RIFF chunk: four-byte id, size, body. A nonzero claimedSize replaces the real size in
// the header, so a test can make the header lie while the body stays as given.
QByteArray chunk(const QByteArray &id, const QByteArray &body, quint32 claimedSize = 0)
{
    QByteArray c = id;
    put32(c, claimedSize ? claimedSize : quint32(body.size()));
    c += body;
    // RIFF pads an odd-sized body to an even length; the pad byte is not counted in the size
    // field.
    if (body.size() % 2)
        c.append('\0');
    return c;
}

QByteArray fmtChunk(quint32 rate, quint16 channels, quint16 bits)
{
    QByteArray f;
    put16(f, 1); // PCM
    put16(f, channels);
    put32(f, rate);
    // Byte rate, the field a duration is divided by: 8000 * 1 * 8 / 8 = 8000 bytes a second.
    put32(f, rate * channels * bits / 8);
    put16(f, quint16(channels * bits / 8));
    put16(f, bits);
    return chunk("fmt ", f);
}

// The RIFF size counts "WAVE" (4 bytes) plus all chunks, not the 8 bytes of id and size before it.
QByteArray riff(const QByteArray &chunks)
{
    QByteArray w = "RIFF";
    put32(w, quint32(4 + chunks.size()));
    return w + "WAVE" + chunks;
}

// A silent PCM sound of `ms` milliseconds.
QByteArray silentWav(int ms, quint32 rate = 8000, quint16 channels = 1, quint16 bits = 8)
{
    // Computed in qint64 so 44100 * 2 * 16 / 8 * ms cannot overflow int; 100 ms at 8 kHz mono 8
    // bit gives 800 bytes. 0x80 is the silent midpoint of unsigned 8-bit PCM.
    const int bytes = int(qint64(rate) * channels * bits / 8 * ms / 1000);
    return riff(fmtChunk(rate, channels, bits) + chunk("data", QByteArray(bytes, char(0x80))));
}

// played() keeps each call with its synchronous flag and files() only the names, both in call
// order with repeats kept.
TEST(SoundRecording, theFakeRecordsEverySoundInOrderWithItsMode)
{
    RecordingSoundPlayer recorder;
    const ScopedSoundPlayer scope(recorder);
    KlangSpielen("knopf.wav");
    KlangSpielenSynchron("typewriterding.wav");
    KlangSpielen("knopf.wav");
    const QList<RecordingSoundPlayer::Played> expected = {
        {"knopf.wav", false}, {"typewriterding.wav", true}, {"knopf.wav", false}};
    EXPECT_EQ(recorder.played(), expected);
    EXPECT_EQ(recorder.files(), QStringList({"knopf.wav", "typewriterding.wav", "knopf.wav"}));
}

TEST(SoundRecording, aScopedPlayerPutsThePreviousOneBack)
{
    RecordingSoundPlayer outer;
    const ScopedSoundPlayer outerScope(outer);
    {
        RecordingSoundPlayer inner;
        const ScopedSoundPlayer innerScope(inner);
        KlangSpielen("falsch.wav");
        EXPECT_EQ(inner.files(), QStringList({"falsch.wav"}));
    }
    KlangSpielen("knopf.wav");
    EXPECT_EQ(outer.files(), QStringList({"knopf.wav"}));
}

// Setting null detaches the earlier player, so neither the asynchronous nor the synchronous call
// reaches it.
TEST(SoundRecording, withoutAPlayerNoEarlierPlayerIsPlayedTo)
{
    RecordingSoundPlayer earlier;
    setSoundPlayer(&earlier);
    setSoundPlayer(nullptr);
    KlangSpielen("knopf.wav");
    KlangSpielenSynchron("knopf.wav");
    EXPECT_TRUE(earlier.files().isEmpty());
}

TEST(SoundFile, soundsLieInTheProgramFoldersWavFolder)
{
    setSoundProgramFolder(QStringLiteral("/opt/tippomatix/"));
    EXPECT_EQ(soundFilePath("knopf.wav"), QStringLiteral("/opt/tippomatix/wav/knopf.wav"));
    setSoundProgramFolder(QString());
    EXPECT_TRUE(soundFilePath("knopf.wav").endsWith(QStringLiteral("/wav/knopf.wav")));
}

struct WavCase {
    const char *what;
    QByteArray file;
    std::optional<qint64> ms;
};

TEST(SoundFile, theLengthComesFromTheHeaderAndDamagedHeadersGiveNone)
{
    QByteArray noRate = fmtChunk(8000, 1, 8);
    // The byte-rate field starts 8 bytes into the fmt body, after the chunk's own 8-byte id and
    // size; zeroing it leaves a header whose length would divide by zero.
    noRate[8 + 8] = noRate[8 + 9] = noRate[8 + 10] = noRate[8 + 11] = 0;
    // Worked cases: 400 data bytes at 8000 bytes a second are 50 ms, and the odd "abc" LIST chunk
    // checks that its pad byte is skipped; one byte is 0.125 ms and rounds up to 1; a size
    // claiming 0x7fffffff bytes still gives 100 ms, the length of the 800 bytes actually present.
    const WavCase cases[] = {
        {"8 kHz mono", silentWav(100), 100},
        {"44.1 kHz stereo 16 bit", silentWav(250, 44100, 2, 16), 250},
        {"a chunk before the data",
         riff(fmtChunk(8000, 1, 8) + chunk("LIST", "abc") + chunk("data", QByteArray(400, 0))), 50},
        {"partial millisecond rounds up", riff(fmtChunk(8000, 1, 8) + chunk("data", "x")), 1},
        {"data size beyond the file",
         riff(fmtChunk(8000, 1, 8) + chunk("data", QByteArray(800, 0), 0x7fffffff)), 100},
        {"empty sound", riff(fmtChunk(8000, 1, 8) + chunk("data", {})), 0},
        {"no RIFF", QByteArray("RIFX") + silentWav(100).mid(4), std::nullopt},
        {"no fmt before data", riff(chunk("data", QByteArray(800, 0))), std::nullopt},
        {"zero bytes per second", riff(noRate + chunk("data", QByteArray(800, 0))), std::nullopt},
        {"short fmt", riff(chunk("fmt ", "abcd") + chunk("data", "x")), std::nullopt},
        {"truncated header", silentWav(100).left(20), std::nullopt},
        {"empty file", QByteArray(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wavDurationMs(c.file), c.ms) << c.what;
}

TEST(SoundFile, theSynchronousBoundIsTheLengthPlusAMarginAndCapped)
{
    // QTemporaryDir removes the folder and its files when the test ends.
    QTemporaryDir dir;
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    // Given a path, wavDurationMs reads the file and yields the same length as for the bytes.
    EXPECT_EQ(wavDurationMs(write("kurz.wav", silentWav(120))), 120);
    EXPECT_EQ(synchronousSoundBoundMs(write("kurz2.wav", silentWav(120))),
              120 + kSyncSoundMarginMs);
    // A header that claims a rate of one byte a second must not hold the game.
    const QByteArray slow = fmtChunk(1, 1, 8);
    // 100 bytes at one byte a second would be 100000 ms; the bound is cut to kSyncSoundMaxMs.
    EXPECT_EQ(
        synchronousSoundBoundMs(write("lang.wav", riff(slow + chunk("data", QByteArray(100, 0))))),
        kSyncSoundMaxMs);
    // A missing or unreadable file counts as zero length, so only the margin is waited.
    EXPECT_EQ(synchronousSoundBoundMs(dir.filePath("fehlt.wav")), kSyncSoundMarginMs);
    EXPECT_EQ(synchronousSoundBoundMs(write("kaputt.wav", "kein Klang")), kSyncSoundMarginMs);
}

TEST(SoundWait, aSoundThatNeverReportsItsEndIsWaitedForOnlyUntilTheBound)
{
    QElapsedTimer timer;
    timer.start();
    // The predicate never turns false, so only the 40 ms bound ends the wait.
    waitWhile([] { return true; }, 40);
    const qint64 elapsed = timer.elapsed();
    // 35 rather than 40 allows for a coarse timer; the upper limit only catches a wait that
    // ignores its bound.
    EXPECT_GE(elapsed, 35);
    EXPECT_LT(elapsed, 2000);
}

TEST(SoundWait, theWaitEndsWhenTheSoundEnds)
{
    bool playing = true;
    // This timer only fires if waitWhile lets Qt's events run while it waits.
    QTimer::singleShot(20, [&] { playing = false; });
    QElapsedTimer timer;
    timer.start();
    waitWhile([&] { return playing; }, 5000);
    EXPECT_FALSE(playing);
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(SoundWait, aSoundAlreadyOverIsNotWaitedFor)
{
    QElapsedTimer timer;
    timer.start();
    waitWhile([] { return false; }, 5000);
    // A zero bound returns at once, even while the sound still reports it is playing.
    waitWhile([] { return true; }, 0);
    EXPECT_LT(timer.elapsed(), 1000);
}

} // namespace
} // namespace tpx
