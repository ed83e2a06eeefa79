#pragma once
// The game's sound through SDL2_mixer. Every audio source gets a mixer
// channel of its own, so the music, the clicks and the spoken names never
// cut each other off. Each short sound file is decoded once, on its first
// play, and kept for the rest of the game; a long one (the music) is
// streamed from its file as it plays, so it costs neither the memory of its
// whole decoded sound nor the frame that would decode it. A file that
// cannot be decoded, or decodes to much less than its clip's length (cut
// short), is reported once and stays silent.
//
// Files are opened only when they are regular files of a sane size
// (media_file.h). A short clip's file is read whole, and its length read
// from its headers (sound_length.h), before it is decoded: decoded in the
// frame that first plays it, an hour of silence in a click's place would
// freeze the game for seconds and take a gigabyte. A file longer than a
// short clip may be is refused unheard, not streamed, which would stop the
// music.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/app/log.h"
#include "platform/audio/mixer.h"
#include "platform/sdl/clip_checks.h"
#include "platform/sdl/media_stream.h"
#include "platform/sdl/sound_length.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace meadow {

class SdlMixer : public Mixer {
public:
    // Clips at least this long are streamed. SDL_mixer streams one sound
    // at a time: a second long clip takes over from the first.
    static constexpr double kStreamedFromSeconds = 10.0;
    // A short clip's file is decoded whole only when it says it lasts no
    // longer than this, and its packets could not make more than eight
    // times as much (all in short blocks) whatever it says.
    static constexpr double kLongestDecodedSeconds = kStreamedFromSeconds;
    static constexpr double kMostDecodedSeconds = 8 * kLongestDecodedSeconds;
    static constexpr DecodeAllowance kShortClipAllowance{kLongestDecodedSeconds, kMostDecodedSeconds, "a short clip"};

    // Opens the sound device; null when there is none, with `problem`
    // saying why. Only one SdlMixer may hold the device at a time.
    static std::unique_ptr<SdlMixer> Open(Log& log, std::string& problem);

    // Halts every channel, then frees the sounds and closes the device.
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    Channel OpenChannel() override;
    void CloseChannel(Channel channel) override;
    void Play(Channel channel, const ClipRef& clip, float volume, bool loop) override;
    void Stop(Channel channel) override;
    void SetVolume(Channel channel, float volume) override;
    bool IsPlaying(Channel channel) const override;
    void SetKindVolume(SoundKind kind, float volume) override;
    void SetChannelKind(Channel channel, SoundKind kind) override;
    void NameChannel(Channel channel, std::string name) override;

    // The still screen's quiet-down: the music's volume is multiplied by
    // `gain` (1 as usual, 0 when faded out).
    void SetMusicRestGain(float gain);
    // Stops the sound device mixing (every channel and the music paused
    // where they are) or lets it go on; nothing is lost either way.
    void SetResting(bool resting);
    bool resting() const { return resting_; }

    // How many times a sound file has been read and decoded (or tried and
    // failed), so tests can see that replays reuse the decoded sound.
    std::size_t decoded_count() const { return decoded_count_; }

private:
    // Closes the device SDL_mixer opened; declared first among the members
    // so it goes last, after the sounds it played are freed.
    struct OpenDevice {
        OpenDevice() = default;
        ~OpenDevice();
        OpenDevice(const OpenDevice&) = delete;
        OpenDevice& operator=(const OpenDevice&) = delete;
        std::uint32_t id = 0;  // SDL's number for it; 0 when not known
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

    SdlMixer(std::unique_ptr<OpenDevice> device, Log& log);

    // Null for an unknown or closed channel, after a warning.
    const std::string* Find(Channel channel, std::string_view action) const;
    // The decoded sound of the clip's file, or null (said once per file)
    // when it cannot be read.
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // The file read and checked, then decoded; null after saying why not.
    ChunkPtr Decode(const AudioClip& clip);
    // The open stream of the clip's file, or null (said once per file).
    Mix_Music* StreamFor(const AudioClip& clip);
    void PlayStreamed(Channel channel, const AudioClip& clip, float volume, bool loop);
    void StopStream();
    double ChunkSeconds(const Mix_Chunk& chunk) const;
    void SaidCutShort(const AudioClip& clip, double decoded_seconds);
    // One warning for a clip that stays silent, and why.
    void SaidUnplayable(const AudioClip& clip, const std::string& why);
    std::string Describe(Channel channel, const std::string& name) const;
    int MixerVolume(float volume) const;
    // Sends the channel's heard volume (its own times its kind's) to SDL.
    void ApplyVolume(Channel channel);

    std::unique_ptr<OpenDevice> device_;
    Log& log_;
    std::map<Channel, std::string> open_channels_;  // id -> name for log lines
    Channel next_channel_ = 0;
    // Keyed by file; a file that failed keeps a null entry so it is not
    // tried (and logged) again.
    std::map<std::string, ChunkPtr, std::less<>> chunks_;
    std::size_t decoded_count_ = 0;
    // The file the stream reads as it plays, closed after the stream.
    SdlStreamPtr stream_source_;
    MusicPtr stream_;
    std::string stream_file_;
    std::optional<Channel> streaming_channel_;
    std::set<std::string, std::less<>> failed_streams_;
    SoundLevels levels_;
    float music_rest_gain_ = 1.0f;
    bool resting_ = false;
};

// The game's mixer: SDL2_mixer on the sound device, or, when the audio
// subsystem did not start or there is no device (a server, a muted
// machine), a silent mixer on `clock` so the game still runs and its sounds
// still end after their durations. The caller starts SDL's audio subsystem
// first and keeps it running while the mixer lives.
std::unique_ptr<Mixer> OpenSdlMixer(Log& log, std::function<double()> clock);

}  // namespace meadow
