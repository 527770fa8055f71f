#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace tpx {

// Plays the program's sounds. `file` is a name in the program folder's
// "wav/", such as "knopf.wav". A new sound cuts off one still playing. The
// synchronous form returns when the sound has ended, and never later than
// synchronousSoundBoundMs() of its file.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &file, bool synchronous) = 0;
};

// The player KlangSpielen uses. Until one is set, sounds are silent. The
// player is not owned; whoever sets it keeps it alive while it is set.
SoundPlayer &soundPlayer();
void setSoundPlayer(SoundPlayer *player);

// Plays the sound and returns at once.
void KlangSpielen(const QString &file);
// Plays the sound and returns when it has ended.
void KlangSpielenSynchron(const QString &file);

// `Programmordner` & "wav/" & file; before the start-up has set
// `Programmordner`, the folder of the program file.
QString soundFilePath(const QString &file);

// The longest a synchronous sound may hold the program: its own length from
// the WAV header plus a margin for the start of the output, at most
// kSyncSoundMaxMs. A file of unknown length gets the margin only.
inline constexpr qint64 kSyncSoundMarginMs = 250;
inline constexpr qint64 kSyncSoundMaxMs = 10000;
qint64 synchronousSoundBoundMs(const QString &path);

// Runs an event loop without user input (keys and clicks wait in the queue,
// as they do while a sound blocks the original) until `busy` turns false or
// `boundMs` has passed, whichever comes first.
void waitWhile(const std::function<bool()> &busy, qint64 boundMs);

// A player for tests: it only records what was played, in order.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    struct Played {
        QString file;
        bool synchronous = false;
        friend bool operator==(const Played &, const Played &) = default;
    };

    void play(const QString &file, bool synchronous) override;
    const QList<Played> &played() const { return played_; }
    QStringList files() const;
    void clear() { played_.clear(); }

private:
    QList<Played> played_;
};

// Sets a player for the lifetime of this object and puts the one before back.
class ScopedSoundPlayer final {
public:
    explicit ScopedSoundPlayer(SoundPlayer &player);
    ~ScopedSoundPlayer();
    ScopedSoundPlayer(const ScopedSoundPlayer &) = delete;
    ScopedSoundPlayer &operator=(const ScopedSoundPlayer &) = delete;

private:
    SoundPlayer *previous_;
};

} // namespace tpx
