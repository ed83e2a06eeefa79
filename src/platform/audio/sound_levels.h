#pragma once
// How loud each channel is heard: its own volume (a source's, which the
// music switch sets to 0) times the volume of its kind of sound (music,
// voices or effects, which a grown-up sets apart). Every mixer keeps one, so
// a kind's volume reaches sounds already playing on every backend alike.

#include <array>
#include <map>
#include <vector>

namespace meadow {

enum class SoundKind { Effects, Music, Voices };
inline constexpr int kSoundKindCount = 3;

class SoundLevels {
public:
    using Channel = int;

    // A channel not yet told otherwise is an effect at full volume.
    void SetOwn(Channel channel, float volume) { channels_[channel].own = volume; }
    void SetKind(Channel channel, SoundKind kind) { channels_[channel].kind = kind; }
    void Forget(Channel channel) { channels_.erase(channel); }
    void SetKindVolume(SoundKind kind, float volume) { kinds_[Index(kind)] = volume; }

    float kind_volume(SoundKind kind) const { return kinds_[Index(kind)]; }
    float Heard(Channel channel) const;
    SoundKind KindOf(Channel channel) const;
    // The channels whose sound a change of `kind` reaches.
    std::vector<Channel> ChannelsOf(SoundKind kind) const;

private:
    struct Levels {
        float own = 1.0f;
        SoundKind kind = SoundKind::Effects;
    };
    static int Index(SoundKind kind) { return static_cast<int>(kind); }

    std::map<Channel, Levels> channels_;
    std::array<float, kSoundKindCount> kinds_{1.0f, 1.0f, 1.0f};
};

}  // namespace meadow
