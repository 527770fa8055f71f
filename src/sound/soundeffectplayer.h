#pragma once

#include "platform/klangspielen.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QSoundEffect;

namespace tpx {

// Plays the program's sounds through QSoundEffect, one effect per file, kept
// loaded for the run. Where there is no audio output (a server, CI) it plays
// nothing and reports nothing.
class SoundEffectPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoundEffectPlayer)

public:
    enum class Output {
        WhenAvailable, // the normal case
        Always,        // also without an audio device (tests of the wait bound)
    };

    // `soundFolder` ends in "/"; empty means the program folder's "wav/".
    explicit SoundEffectPlayer(const QString &soundFolder = QString(),
                               Output output = Output::WhenAvailable, QObject *parent = nullptr);
    ~SoundEffectPlayer() override;

    void preload(const QStringList &files) override;
    void play(const QString &file, bool synchronous) override;

private:
    QString pathOf(const QString &file) const;
    bool outputAvailable() const;
    QSoundEffect *effectFor(const QString &file);

    QString folder_;
    Output output_;
    QHash<QString, QSoundEffect *> effects_;
    QPointer<QSoundEffect> playing_;
};

} // namespace tpx
