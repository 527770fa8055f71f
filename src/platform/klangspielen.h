#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace tpx {

// Plays the program's sounds. `file` is a name in the program folder's
// "wav/", such as "knopf.wav". A new sound cuts off one still playing. The
// synchronous form returns when the sound has ended, and never later than
// synchronousSoundBoundMs() of its file.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &file, bool synchronous) = 0;
    // Loads these sounds ahead where the player can, so that the first click
    // is not late.
    virtual void preload(const QStringList &) {}
};

// The player KlangSpielen uses. Until one is set, sounds are silent. The
// player is not owned; whoever sets it keeps it alive while it is set.
SoundPlayer &soundPlayer();
void setSoundPlayer(SoundPlayer *player);

// Plays the sound and returns at once.
void KlangSpielen(const QString &file);
// Plays the sound and returns when it has ended.
void KlangSpielenSynchron(const QString &file);

// The program folder the sounds are played from (`Programmordner`, ending
// in "/"); the start-up sets it. Empty: the folder of the program file.
void setSoundProgramFolder(const QString &folder);
// `Programmordner` & "wav/" & file.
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

// The program's player. The QSoundEffect player lives in a module of its own
// beside the program, so that Qt Multimedia and the audio libraries it pulls
// in cost the start-up nothing: the module is loaded by the first sound or by
// preload(). Where it can't be loaded (missing, broken), every sound is silent.
class SoundModulePlayer final : public SoundPlayer {
public:
    // `soundFolder` ends in "/"; empty means the program folder's "wav/" as
    // it is when the module is loaded.
    explicit SoundModulePlayer(const QString &modulePath = defaultModulePath(),
                               const QString &soundFolder = QString());
    ~SoundModulePlayer() override;
    SoundModulePlayer(const SoundModulePlayer &) = delete;
    SoundModulePlayer &operator=(const SoundModulePlayer &) = delete;

    // Loads the module now, and these sounds with it.
    void preload(const QStringList &files) override;
    void play(const QString &file, bool synchronous) override;
    // Whether the module has been loaded and gave a player.
    bool isLoaded() const { return player_ != nullptr; }

    // "tippomatix_sound.so" in the program folder.
    static QString defaultModulePath();

    // What the module exports under kModuleEntry: a new player for the sound
    // folder; the caller owns it.
    using ModuleEntry = SoundPlayer *(*)(const QString &soundFolder);
    static constexpr const char *kModuleEntry = "tippomatix_create_sound_player";

private:
    void load();

    QString modulePath_;
    QString soundFolder_;
    bool tried_ = false;
    std::unique_ptr<SoundPlayer> player_;
};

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
