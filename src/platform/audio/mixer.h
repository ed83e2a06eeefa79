#pragma once
// What every audio backend offers: independent channels, one per long-lived
// source, so the music never cuts off a click and a spoken name never cuts
// off the music.

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_levels.h"

namespace meadow {

class Mixer {
public:
    using Channel = int;

    virtual ~Mixer() = default;

    virtual Channel OpenChannel() = 0;
    // Silences the channel; its id is not handed out again.
    virtual void CloseChannel(Channel channel) = 0;

    // Starts the clip from its beginning, cutting off whatever the channel
    // was playing.
    virtual void Play(Channel channel, const ClipRef& clip, float volume, bool loop) = 0;
    virtual void Stop(Channel channel) = 0;
    // Takes effect at once on a sound that is already playing.
    virtual void SetVolume(Channel channel, float volume) = 0;
    // A muted sound (volume 0) still counts as playing.
    virtual bool IsPlaying(Channel channel) const = 0;
    // How loud every channel of one kind plays, 0..1, over each channel's
    // own volume; takes effect at once on sounds already playing.
    virtual void SetKindVolume(SoundKind kind, float volume) = 0;
    // Which kind of sound a channel plays; every channel opens as an effect.
    virtual void SetChannelKind(Channel channel, SoundKind kind) = 0;
    // Names the channel after the object carrying its source, for logs and
    // records; a backend may ignore it.
    virtual void NameChannel(Channel /*channel*/, std::string /*name*/) {}
};

}  // namespace meadow
