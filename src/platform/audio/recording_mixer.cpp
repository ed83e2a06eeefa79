/*
 * Simulates playback by arithmetic: Play stores the clip and its start time, and IsPlaying works
 * out from the clock whether it would still be running, so nothing has to tick or expire. Channel
 * state lives in channels_, while levels_ holds the own volume a second time to multiply it by the
 * kind's; Play and SetVolume therefore update both. Calls that go through Find with a channel that
 * is not open log a warning and otherwise do nothing.
 */
#include "platform/audio/recording_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace meadow {

RecordingMixer::RecordingMixer(Clock clock, Log& log) : clock_(std::move(clock)), log_(log) {
    // Calling an empty std::function throws, so a substitute is put in and the other methods call
    // clock_ unchecked. With time standing still, a clip of positive length counts as playing
    // until it is stopped or replaced.
    if (!clock_) {
        log_.Error("RecordingMixer: no clock given; audio time stays at 0");
        clock_ = [] { return 0.0; };
    }
}

Mixer::Channel RecordingMixer::OpenChannel() {
    // Ids are never reused, so a source that outlived its channel cannot
    // disturb a newer one.
    Channel channel = next_channel_++;
    channels_.emplace(channel, ChannelState{});
    return channel;
}

void RecordingMixer::CloseChannel(Channel channel) {
    // The levels are a separate map keyed by the same id; without this, the entry of a closed
    // channel would stay behind.
    levels_.Forget(channel);
    if (channels_.erase(channel) == 0)
        log_.Warning("RecordingMixer: close of unknown channel " + std::to_string(channel));
}

void RecordingMixer::Play(Channel channel, const ClipRef& clip, float volume, bool loop) {
    ChannelState* state = Find(channel, "play on");
    if (!state) return;
    if (!clip) {
        log_.Warning("RecordingMixer: play without a clip on channel " + std::to_string(channel));
        return;
    }
    // Written as a negation so that a NaN duration, which fails every comparison, is caught along
    // with negative ones. A duration of 0 passes without a warning.
    if (!(clip->duration_seconds >= 0))
        log_.Warning("RecordingMixer: clip '" + clip->name +
                     "' has a bad duration; it counts as finished at once");
    state->clip = clip;
    state->start_time = clock_();
    state->volume = CheckedVolume(volume);
    state->loop = loop;
    // Has to precede the record entry, which asks for the heard volume: an own volume of 0.5 with
    // the kind at 0.4 is recorded as 0.5 and heard as 0.2.
    levels_.SetOwn(channel, state->volume);
    if (!recording_) return;
    record_.push_back(
        {state->start_time, channel, state->name, clip->name, state->volume, loop, levels_.Heard(channel), clip->file});
}

void RecordingMixer::Stop(Channel channel) {
    // A null clip is the whole mark of a stopped channel; its name and volume stay for the next
    // Play.
    if (ChannelState* state = Find(channel, "stop of")) state->clip = nullptr;
}

void RecordingMixer::SetVolume(Channel channel, float volume) {
    if (ChannelState* state = Find(channel, "volume on")) {
        state->volume = CheckedVolume(volume);
        levels_.SetOwn(channel, state->volume);
    }
}

void RecordingMixer::SetKindVolume(SoundKind kind, float volume) {
    const float checked = CheckedVolume(volume);
    levels_.SetKindVolume(kind, checked);
    // The recording_ switch governs only starts, so this change is noted even while it is off.
    kind_volume_record_.push_back({clock_(), kind, checked});
}

void RecordingMixer::SetChannelKind(Channel channel, SoundKind kind) {
    // Find serves only as the check that the channel is open; SetKind alone would create an entry
    // for an unknown id.
    if (Find(channel, "kind of")) levels_.SetKind(channel, kind);
}

bool RecordingMixer::IsPlaying(Channel channel) const {
    const ChannelState* state = Find(channel, "query of");
    if (!state || !state->clip) return false;
    double duration = state->clip->duration_seconds;
    // An empty (or broken) clip ends as it starts, looping or not.
    if (!(duration > 0)) return false;
    if (state->loop) return true;
    // The end is exclusive: a 2 second clip started at 10 still plays at 11.9 but not at 12.
    return clock_() < state->start_time + duration;
}

void RecordingMixer::NameChannel(Channel channel, std::string name) {
    if (ChannelState* state = Find(channel, "naming of")) state->name = std::move(name);
}

float RecordingMixer::CurrentVolume(Channel channel) const {
    const ChannelState* state = Find(channel, "volume query of");
    return state ? state->volume : 0.0f;
}

// Compares the name the channel had when each sound started, so sounds begun before NameChannel
// are not found under the later name.
std::vector<std::string> RecordingMixer::ClipsHeard(std::string_view source_name) const {
    std::vector<std::string> clips;
    for (const AudioStart& start : record_)
        if (start.source_name == source_name) clips.push_back(start.clip);
    return clips;
}

RecordingMixer::ChannelState* RecordingMixer::Find(Channel channel, std::string_view action) {
    auto it = channels_.find(channel);
    if (it != channels_.end()) return &it->second;
    WarnUnknown(channel, action);
    return nullptr;
}

const RecordingMixer::ChannelState* RecordingMixer::Find(Channel channel,
                                                       std::string_view action) const {
    auto it = channels_.find(channel);
    if (it != channels_.end()) return &it->second;
    WarnUnknown(channel, action);
    return nullptr;
}

void RecordingMixer::WarnUnknown(Channel channel, std::string_view action) const {
    log_.Warning("RecordingMixer: " + std::string(action) + " unknown channel " +
                 std::to_string(channel));
}

float RecordingMixer::CheckedVolume(float volume) const {
    // NaN fails both range comparisons and would pass through the clamp unchanged, so it is turned
    // into silence first.
    if (std::isnan(volume)) {
        log_.Warning("RecordingMixer: volume is not a number; using 0");
        return 0.0f;
    }
    if (volume < 0.0f || volume > 1.0f)
        log_.Warning("RecordingMixer: volume " + std::to_string(volume) + " clamped to 0..1");
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace meadow
