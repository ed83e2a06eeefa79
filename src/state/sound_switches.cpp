/*
 * Turns each switch into a volume: a source switched off is set to 0, not stopped.
 */
#include "state/sound_switches.h"

#include "platform/audio/audio_source.h"
#include "state/config.h"

namespace meadow {

void ApplySoundSwitches(AudioSource* music, AudioSource* voices) {
    if (music) music->set_volume(Config::MusicOn ? kMusicOnVolume : kSwitchedOffVolume);
    if (voices) voices->set_volume(Config::VoicesOn ? kVoicesOnVolume : kSwitchedOffVolume);
}

}  // namespace meadow
