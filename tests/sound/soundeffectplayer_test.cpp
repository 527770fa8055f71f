#include "sound/soundeffectplayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
    // Thirty seconds of sound, so that a play that waited for its end stands
    // apart from a machine that is merely slow.
    QFile endlos(dir_.filePath("endlos.wav"));
    ASSERT_TRUE(endlos.open(QIODevice::WriteOnly));
    endlos.write(silentWav(30000));
    endlos.close();
    SoundEffectPlayer player(folder(), SoundEffectPlayer::Output::Always);
    player.preload({"endlos.wav", "fehlt.wav"});
    QElapsedTimer timer;
    timer.start();
    player.play("endlos.wav", false);
    player.play("endlos.wav", false); // cuts the first one off
    player.play("fehlt.wav", true);
    EXPECT_LT(timer.elapsed(), 10000);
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

// The program itself plays through the module built beside it.
TEST_F(SoundEffectPlayerTest, theBuiltModuleLoadsOnTheFirstSoundAndPlaysWithinItsBound)
{
    SoundModulePlayer player(TIPPOMATIX_SOUND_MODULE, folder());
    EXPECT_FALSE(player.isLoaded());
    const ScopedSoundPlayer scope(player);
    QElapsedTimer timer;
    timer.start();
    KlangSpielen("klick.wav");
    EXPECT_TRUE(player.isLoaded());
    KlangSpielenSynchron("klick.wav");
    KlangSpielen("fehlt.wav");
    EXPECT_LE(timer.elapsed(), synchronousSoundBoundMs(folder() + "klick.wav") + 1500);
}

TEST_F(SoundEffectPlayerTest, preloadLoadsTheModuleAheadOfTheFirstSound)
{
    SoundModulePlayer player(TIPPOMATIX_SOUND_MODULE, folder());
    player.preload({"klick.wav", "fehlt.wav"});
    EXPECT_TRUE(player.isLoaded());
    player.preload({"lang.wav"}); // once loaded, only the sounds are added
    player.play("lang.wav", false);
    EXPECT_TRUE(player.isLoaded());
}

TEST_F(SoundEffectPlayerTest, theProgramLooksForTheModuleBesideItself)
{
    // Test programs are built into the program's own folder.
    EXPECT_EQ(QFileInfo(SoundModulePlayer::defaultModulePath()).canonicalFilePath(),
              QFileInfo(TIPPOMATIX_SOUND_MODULE).canonicalFilePath());
}

// Without its module the program goes on, silent: no message, no crash, no wait.
TEST_F(SoundEffectPlayerTest, aModuleThatCannotBeLoadedLeavesEverySoundSilent)
{
    QFile broken(dir_.filePath("kaputt.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("kein Modul");
    broken.close();
    const struct {
        const char *what;
        QString path;
    } cases[] = {
        {"missing", dir_.filePath("fehlt.so")},
        {"not a library", broken.fileName()},
        {"a library without the entry", QStringLiteral("libm.so.6")},
    };
    for (const auto &c : cases) {
        SoundModulePlayer player(c.path, folder());
        const ScopedSoundPlayer scope(player);
        QElapsedTimer timer;
        timer.start();
        player.preload({"klick.wav"});
        KlangSpielen("klick.wav");
        KlangSpielenSynchron("lang.wav");
        EXPECT_FALSE(player.isLoaded()) << c.what;
        EXPECT_LT(timer.elapsed(), 1500) << c.what;
    }
}

} // namespace
} // namespace tpx
