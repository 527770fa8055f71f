/*
 * Plays short sound files from a folder, making one QSoundEffect per file on first use and keeping
 * it for later plays. Both preload and play do nothing when no default audio output exists, unless
 * the output mode is Always. Only one effect sounds at a time, because play stops the last one
 * first; a synchronous play then waits for its end.
 */
#include "sound/soundeffectplayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace tpx {

SoundEffectPlayer::SoundEffectPlayer(const QString &soundFolder, Output output, QObject *parent)
    : QObject(parent), folder_(soundFolder), output_(output)
{
}

SoundEffectPlayer::~SoundEffectPlayer() = default;

QString SoundEffectPlayer::pathOf(const QString &file) const
{
    // With no folder, the name is resolved by soundFilePath; otherwise the file name is appended
    // as is, with no separator added.
    return folder_.isEmpty() ? soundFilePath(file) : folder_ + file;
}

bool SoundEffectPlayer::outputAvailable() const
{
    return output_ == Output::Always || !QMediaDevices::defaultAudioOutput().isNull();
}

QSoundEffect *SoundEffectPlayer::effectFor(const QString &file)
{
    if (QSoundEffect *effect = effects_.value(file))
        return effect;
    const QString path = pathOf(file);
    // A missing file is not cached, so each later call checks it again.
    if (!QFileInfo(path).isFile())
        return nullptr;
    auto *effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(path));
    effects_.insert(file, effect);
    return effect;
}

void SoundEffectPlayer::preload(const QStringList &files)
{
    if (!outputAvailable())
        return;
    for (const QString &file : files)
        effectFor(file);
}

void SoundEffectPlayer::play(const QString &file, bool synchronous)
{
    if (!outputAvailable())
        return;
    if (playing_)
        playing_->stop();
    QSoundEffect *effect = effectFor(file);
    // Set even when null, so after a missing file there is nothing left to stop.
    playing_ = effect;
    if (!effect)
        return;
    effect->play();
    if (!synchronous)
        return;
    // Without an audio device QSoundEffect never reports the end of a sound,
    // so the wait is bounded by the sound's own length.
    const QPointer<QSoundEffect> guard(effect);
    // The QPointer ends the wait if the effect is deleted meanwhile.
    waitWhile([guard] { return guard && guard->isPlaying(); },
              synchronousSoundBoundMs(pathOf(file)));
}

} // namespace tpx
