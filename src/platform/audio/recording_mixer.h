#pragma once
// The mixer of the headless game and of tests, and the window's stand-in
// when there is no sound device: it plays nothing, but keeps
// time on the engine's virtual clock and writes down every sound started,
// so a test can ask what a child would have heard and when.

#include "platform/app/log.h"
#include "platform/audio/mixer.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace meadow {

struct AudioStart {
    double time = 0;
    Mixer::Channel channel = 0;
    std::string source_name;
    std::string clip;
    float volume = 0;
    bool loop = false;
    // The channel's volume times its kind's: what a child would hear.
    float heard_volume = 0;
    // The clip's file: which language's voice was heard.
    std::string file;
};

struct KindVolumeChange {
    double time = 0;
    SoundKind kind = SoundKind::Effects;
    float volume = 0;
};

class RecordingMixer : public Mixer {
public:
    using Clock = std::function<double()>;  // virtual time in seconds

    RecordingMixer(Clock clock, Log& log);

    Channel OpenChannel() override;
    void CloseChannel(Channel channel) override;
    void Play(Channel channel, const ClipRef& clip, float volume, bool loop) override;
    void Stop(Channel channel) override;
    void SetVolume(Channel channel, float volume) override;
    bool IsPlaying(Channel channel) const override;
    void SetKindVolume(SoundKind kind, float volume) override;
    void SetChannelKind(Channel channel, SoundKind kind) override;

    // The engine names a channel after the object carrying its source
    // ("BgMusic", "ObjectAudio"), so the record reads like the scene.
    void NameChannel(Channel channel, std::string name) override;
    float CurrentVolume(Channel channel) const;
    // The channel's volume times its kind's.
    float HeardVolume(Channel channel) const { return levels_.Heard(channel); }
    float KindVolume(SoundKind kind) const { return levels_.kind_volume(kind); }
    // Every change of a kind's volume, oldest first.
    const std::vector<KindVolumeChange>& kind_volume_record() const { return kind_volume_record_; }

    // Volume changes are not starts and are not recorded.
    const std::vector<AudioStart>& record() const { return record_; }
    // On by default. Off when nobody reads the record (the silent stand-in
    // for a missing sound device), so hours of play do not pile up starts.
    void set_recording(bool on) { recording_ = on; }
    void ClearRecord() { record_.clear(); }
    // Clip names started on the named channel(s), oldest first.
    std::vector<std::string> ClipsHeard(std::string_view source_name) const;

private:
    struct ChannelState {
        std::string name;
        ClipRef clip;  // null when stopped
        double start_time = 0;
        float volume = 1.0f;
        bool loop = false;
    };

    ChannelState* Find(Channel channel, std::string_view action);
    const ChannelState* Find(Channel channel, std::string_view action) const;
    void WarnUnknown(Channel channel, std::string_view action) const;
    float CheckedVolume(float volume) const;

    Clock clock_;
    Log& log_;
    std::map<Channel, ChannelState> channels_;
    Channel next_channel_ = 1;
    std::vector<AudioStart> record_;
    SoundLevels levels_;
    std::vector<KindVolumeChange> kind_volume_record_;
    bool recording_ = true;
};

}  // namespace meadow
