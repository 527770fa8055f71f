// The entry of the sound module, which the program loads by name on its first
// sound (SoundModulePlayer): the only place that links Qt Multimedia.
#include "sound/soundeffectplayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT tpx::SoundPlayer *
tippomatix_create_sound_player(const QString &soundFolder)
{
    return new tpx::SoundEffectPlayer(soundFolder);
}
