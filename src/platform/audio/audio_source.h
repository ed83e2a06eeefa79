#pragma once
// One long-lived voice of the game (interface sounds, music, spoken names),
// holding the clip, volume and loop flag it plays with. It owns one mixer
// channel for its whole life, so it can neither be copied nor moved.

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

#include <utility>

namespace meadow {

class AudioSource {
public:
    explicit AudioSource(Mixer& mixer);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const ClipRef& clip() const { return clip_; }
    // Only the next Play uses the new clip; a sound already playing goes on.
    void set_clip(ClipRef clip) { clip_ = std::move(clip); }

    float volume() const { return volume_; }
    // Clamped to 0..1 and sent to the mixer at once, so the music switch
    // mutes a tune mid-play. A value that is not a number is ignored.
    void set_volume(float volume);

    bool loop() const { return loop_; }
    // Only the next Play uses the new flag.
    void set_loop(bool loop) { loop_ = loop; }

    // Whether the source starts by itself once its scene has started (the
    // music of the start-up scene).
    bool play_on_start() const { return play_on_start_; }
    void set_play_on_start(bool play) { play_on_start_ = play; }

    // Restarts the current clip from its beginning; without a clip, nothing.
    void Play();
    void Stop();
    bool IsPlaying() const;

    Mixer::Channel channel() const { return channel_; }

private:
    Mixer& mixer_;
    Mixer::Channel channel_;
    ClipRef clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool play_on_start_ = false;
};

}  // namespace meadow
