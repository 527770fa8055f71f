#include "platform/klangspielen.h"

#include "platform/programfolder.h"
#include "platform/wavfile.h"
#include "shell/sharedstate.h"

#include <QEventLoop>
#include <QTimer>

namespace tpx {
namespace {

class SilentSoundPlayer final : public SoundPlayer {
public:
    void play(const QString &, bool) override {}
};

SilentSoundPlayer silent;
SoundPlayer *current = nullptr;

} // namespace

SoundPlayer &soundPlayer()
{
    return current ? *current : silent;
}

void setSoundPlayer(SoundPlayer *player)
{
    current = player;
}

void KlangSpielen(const QString &file)
{
    soundPlayer().play(file, false);
}

void KlangSpielenSynchron(const QString &file)
{
    soundPlayer().play(file, true);
}

QString soundFilePath(const QString &file)
{
    const QString &folder = lauf().Programmordner;
    return (folder.isEmpty() ? programFolder() : folder) + QStringLiteral("wav/") + file;
}

qint64 synchronousSoundBoundMs(const QString &path)
{
    const auto length = wavDurationMs(path).value_or(0);
    return qMin(length + kSyncSoundMarginMs, kSyncSoundMaxMs);
}

void waitWhile(const std::function<bool()> &busy, qint64 boundMs)
{
    if (!busy() || boundMs <= 0)
        return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Asking is enough: the wait only has to end within a tick of the sound.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!busy())
            loop.quit();
    });
    deadline.start(int(qMin<qint64>(boundMs, kSyncSoundMaxMs)));
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void RecordingSoundPlayer::play(const QString &file, bool synchronous)
{
    played_.append({file, synchronous});
}

QStringList RecordingSoundPlayer::files() const
{
    QStringList names;
    for (const auto &p : played_)
        names.append(p.file);
    return names;
}

ScopedSoundPlayer::ScopedSoundPlayer(SoundPlayer &player) : previous_(current)
{
    current = &player;
}

ScopedSoundPlayer::~ScopedSoundPlayer()
{
    current = previous_;
}

} // namespace tpx
