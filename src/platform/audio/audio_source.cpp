#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace meadow {

AudioSource::AudioSource(Mixer& mixer) : mixer_(mixer), channel_(mixer.OpenChannel()) {}

AudioSource::~AudioSource() { mixer_.CloseChannel(channel_); }

void AudioSource::set_volume(float volume) {
    // Keeping the old volume is safer than guessing silence or full blast.
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    mixer_.SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    if (!clip_) return;
    mixer_.Play(channel_, clip_, volume_, loop_);
}

void AudioSource::Stop() { mixer_.Stop(channel_); }

bool AudioSource::IsPlaying() const { return mixer_.IsPlaying(channel_); }

}  // namespace meadow
