#include "platform/soundeffectplayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tpx {
namespace {

// A silent 8 kHz mono 8-bit PCM sound of `ms` milliseconds.
QByteArray silentWav(int ms)
{
    const auto put = [](QByteArray &b, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    const QByteArray data(8 * ms, char(0x80));
    QByteArray w = "RIFF";
    put(w, 36 + quint32(data.size()), 4);
    w += "WAVEfmt ";
    put(w, 16, 4);
    put(w, 1, 2);
    put(w, 1, 2);
    put(w, 8000, 4);
    put(w, 8000, 4);
    put(w, 1, 2);
    put(w, 8, 2);
    w += "data";
    put(w, quint32(data.size()), 4);
    return w + data;
}

class SoundEffectPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile f(dir_.filePath("klick.wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(silentWav(100));
        QFile lang(dir_.filePath("lang.wav"));
        ASSERT_TRUE(lang.open(QIODevice::WriteOnly));
        lang.write(silentWav(3000));
    }
    QString folder() const { return dir_.path() + u'/'; }
    QTemporaryDir dir_;
};

// CI has no audio device, and there QSoundEffect never reports the end of a
// sound; the synchronous form must come back within the sound's bound.
TEST_F(SoundEffectPlayerTest, aSynchronousSoundReturnsWithinItsBoundEvenWithoutAudioDevice)
{
    SoundEffectPlayer player(folder(), SoundEffectPlayer::Output::Always);
    const qint64 bound = synchronousSoundBoundMs(folder() + "klick.wav");
    ASSERT_EQ(bound, 100 + kSyncSoundMarginMs);
    QElapsedTimer timer;
    timer.start();
    player.play("klick.wav", true);
    // Slack for a loaded machine running the sanitizers.
    EXPECT_LE(timer.elapsed(), bound + 1500);
}

TEST_F(SoundEffectPlayerTest, asynchronousSoundsAndMissingFilesReturnAtOnce)
{
    SoundEffectPlayer player(folder(), SoundEffectPlayer::Output::Always);
    player.preload({"lang.wav", "fehlt.wav"});
    QElapsedTimer timer;
    timer.start();
    player.play("lang.wav", false);
    player.play("lang.wav", false); // cuts the first one off
    player.play("fehlt.wav", true);
    // Far below the three seconds of the sound.
    EXPECT_LT(timer.elapsed(), 1500);
}

TEST_F(SoundEffectPlayerTest, worksAsTheCurrentPlayerOfKlangSpielen)
{
    SoundEffectPlayer player(folder());
    const ScopedSoundPlayer scope(player);
    QElapsedTimer timer;
    timer.start();
    KlangSpielen("klick.wav");
    KlangSpielenSynchron("klick.wav");
    EXPECT_LE(timer.elapsed(), synchronousSoundBoundMs(folder() + "klick.wav") + 1500);
}

} // namespace
} // namespace tpx
