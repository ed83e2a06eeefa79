/*
 * Marks the channels of two named scene objects as music and voices, then gives the mixer one
 * volume for each kind of sound.
 */
#include "state/sound_volumes.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "state/config.h"

namespace meadow {

namespace {

// The cast comes first because both numbers are ints: 35 gives 0.35, where whole division would
// give 0.
float Fraction(int percent) { return static_cast<float>(percent) / kFullVolume; }

void SetKindOf(Engine& engine, const char* carrier, SoundKind kind) {
    SceneObject* object = engine.scenes().Find(carrier);
    // An object that is absent or has no audio source is passed over.
    if (AudioSource* source = object ? object->audio() : nullptr) engine.mixer().SetChannelKind(source->channel(), kind);
}

}  // namespace

void ApplySoundVolumes(Engine& engine) {
    SetKindOf(engine, "BgMusic", SoundKind::Music);
    SetKindOf(engine, "ObjectAudio", SoundKind::Voices);
    Mixer& mixer = engine.mixer();
    mixer.SetKindVolume(SoundKind::Music, Fraction(Config::MusicVolume));
    mixer.SetKindVolume(SoundKind::Voices, Fraction(Config::VoicesVolume));
    mixer.SetKindVolume(SoundKind::Effects, Fraction(Config::EffectsVolume));
}

}  // namespace meadow
