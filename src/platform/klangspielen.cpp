/*
 * Sends every sound through one shared player pointer, using a silent player while it is null;
 * ScopedSoundPlayer swaps that pointer and restores it. SoundModulePlayer loads its module once,
 * on the first play or preload, and forwards to the player the module creates, staying silent if
 * that fails. waitWhile spins a nested event loop, polling a busy test until it clears or a
 * deadline fires.
 */
#include "platform/klangspielen.h"

#include "platform/programfolder.h"
#include "platform/wavfile.h"

#include <QEventLoop>
#include <QLibrary>
#include <QTimer>

namespace tpx {
namespace {

class SilentSoundPlayer final : public SoundPlayer {
public:
    void play(const QString &, bool) override {}
};

SilentSoundPlayer silent;
// Null until setSoundPlayer or ScopedSoundPlayer points it at a player.
SoundPlayer *current = nullptr;
QString &programFolderForSounds()
{
    static QString folder;
    return folder;
}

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

void setSoundProgramFolder(const QString &folder)
{
    programFolderForSounds() = folder;
}

QString soundFilePath(const QString &file)
{
    const QString &folder = programFolderForSounds();
    // Example: folder "P/" and "knopf.wav" give "P/wav/knopf.wav".
    return (folder.isEmpty() ? programFolder() : folder) + QStringLiteral("wav/") + file;
}

qint64 synchronousSoundBoundMs(const QString &path)
{
    const auto length = wavDurationMs(path).value_or(0);
    // A 1200 ms file is bounded at 1450, an unknown length at 250, and a 20000 ms file at 10000.
    return qMin(length + kSyncSoundMarginMs, kSyncSoundMaxMs);
}

void waitWhile(const std::function<bool()> &busy, qint64 boundMs)
{
    // With nothing to wait for, or no time allowed, it returns without starting a loop.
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
    // Keeps the int passed to the timer in range.
    deadline.start(int(qMin<qint64>(boundMs, kSyncSoundMaxMs)));
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

SoundModulePlayer::SoundModulePlayer(const QString &modulePath, const QString &soundFolder)
    : modulePath_(modulePath), soundFolder_(soundFolder)
{
}

// The module stays loaded for the rest of the run: its code has to outlive
// the player it made, and unloading Qt Multimedia at the end gains nothing.
SoundModulePlayer::~SoundModulePlayer() = default;

QString SoundModulePlayer::defaultModulePath()
{
    return programFolder() + QStringLiteral("tippomatix_sound.so");
}

void SoundModulePlayer::load()
{
    // One attempt per run: a module that failed once would fail on every key.
    if (tried_)
        return;
    tried_ = true;
    QLibrary module(modulePath_);
    // Null when the library can't be loaded or lacks the symbol; player_ then stays empty and
    // every sound is silent.
    const auto entry = reinterpret_cast<ModuleEntry>(module.resolve(kModuleEntry));
    if (!entry)
        return;
    // Resolved here rather than at construction, so a folder set later by setSoundProgramFolder
    // still counts.
    const QString folder = soundFolder_.isEmpty() ? soundFilePath(QString()) : soundFolder_;
    player_.reset(entry(folder));
}

void SoundModulePlayer::preload(const QStringList &files)
{
    load();
    if (player_)
        player_->preload(files);
}

void SoundModulePlayer::play(const QString &file, bool synchronous)
{
    load();
    if (player_)
        player_->play(file, synchronous);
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

// Keeps the pointer it replaces, null included, so nested scopes unwind in reverse.
ScopedSoundPlayer::ScopedSoundPlayer(SoundPlayer &player) : previous_(current)
{
    current = &player;
}

ScopedSoundPlayer::~ScopedSoundPlayer()
{
    current = previous_;
}

} // namespace tpx
