/*
 * Plays clips by two routes: short ones are decoded whole into cached chunks and played on the
 * SDL_mixer channel of the same number, while long ones go through SDL_mixer's single music
 * stream, whose current holder is streaming_channel_. Play stores the channel's own volume in
 * levels_, then picks the route by the clip's duration. Volume changes, whether by channel, by
 * kind or by rest gain, meet in ApplyVolume. Channel ids are checked through Find before they
 * reach SDL_mixer, and OpenSdlMixer falls back to a silent mixer when Open fails.
 */
#include "platform/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/audio/recording_mixer.h"
#include "platform/sdl/clip_checks.h"

namespace meadow {
namespace {

// At this rate the 1024-frame buffer below lasts about 23 ms (1024 / 44100).
constexpr int kFrequency = 44100;
constexpr int kSpeakers = 2;
// Small enough that a tap's click follows the finger without a noticeable lag.
constexpr int kBufferFrames = 1024;

std::string SdlError() {
    std::string error = Mix_GetError();
    return error.empty() ? "no reason given" : error;
}

// SDL_mixer does not say which device it opened. It is the one playing
// device of the process (the mixer is the only one that opens any), and
// SDL numbers open devices from 2 up (1 is the old single-device call's).
SDL_AudioDeviceID MixersDevice() {
    constexpr SDL_AudioDeviceID kFirst = 2, kLast = 17;
    for (SDL_AudioDeviceID id = kFirst; id <= kLast; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
    // With no playing device among ids 2 to 17, the old call's device is tried; 0 means not found,
    // and SetResting then pauses nothing.
    return SDL_GetAudioStatus() == SDL_AUDIO_PLAYING ? 1 : 0;
}

}  // namespace

// Balances both Mix_OpenAudio and Mix_Init, so Open creates this handle only after both calls; its
// failing path calls Mix_Quit by hand.
SdlMixer::OpenDevice::~OpenDevice() {
    Mix_CloseAudio();
    Mix_Quit();
}

// Defined here because the header only forward-declares SDL_mixer's types.
void SdlMixer::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void SdlMixer::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

std::unique_ptr<SdlMixer> SdlMixer::Open(Log& log, std::string& problem) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        // SDL_mixer would start the subsystem itself, and nobody would stop it.
        const std::string why = SDL_GetError();
        problem = "the audio subsystem is not running" + (why.empty() ? "" : ": " + why);
        return nullptr;
    }
    // Mix_QuerySpec returns how many times the device has been opened, so any value but 0 means
    // somebody holds it.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        // SDL_mixer's channels are shared by the whole process; a second
        // owner would play over the first one's sounds.
        problem = "the sound device is already held by another mixer";
        return nullptr;
    }
    const bool ogg_ready = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    // Copied at once, since the error text is shared and Mix_OpenAudio could replace it before the
    // warning is written.
    const std::string ogg_problem = ogg_ready ? "" : SdlError();
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kSpeakers, kBufferFrames) != 0) {
        problem = SdlError();
        Mix_Quit();
        return nullptr;
    }
    auto device = std::make_unique<OpenDevice>();
    device->id = MixersDevice();
    if (!ogg_ready)
        log.Warning("SdlMixer: OGG sounds cannot be decoded (" + ogg_problem +
                    "); only WAV sounds will play");
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<SdlMixer>(new SdlMixer(std::move(device), log));
}

SdlMixer::SdlMixer(std::unique_ptr<OpenDevice> device, Log& log)
    : device_(std::move(device)), log_(log) {}

SdlMixer::~SdlMixer() {
    // No channel may still be reading a sound while it is freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Freed while device_ is still open and stream_source_ still exists, because members go only
    // after this body.
    stream_.reset();
    chunks_.clear();
}

Mixer::Channel SdlMixer::OpenChannel() {
    // Ids are never reused, so a source that outlived its channel cannot
    // disturb a newer one; the mixer grows instead.
    const Channel channel = next_channel_++;
    // Asking for -1 channels changes nothing and returns the current count.
    const int allocated = Mix_AllocateChannels(-1);
    if (channel >= allocated) {
        // Doubling keeps growth rare: with 8 allocated, channel 8 asks for max(9, 16) = 16. The
        // channel + 1 covers a count of 0, where doubling would stay at 0.
        const int wanted = std::max(channel + 1, allocated * 2);
        if (Mix_AllocateChannels(wanted) <= channel) {
            log_.Error("SdlMixer: no room for channel " + std::to_string(channel) + " (" +
                       SdlError() + "); its source stays silent");
            // The id is used up but never entered in open_channels_, so later calls with it warn
            // and do nothing.
            return channel;
        }
    }
    open_channels_.emplace(channel, std::string());
    return channel;
}

void SdlMixer::CloseChannel(Channel channel) {
    if (!Find(channel, "close of")) return;
    // The music stream is separate from SDL_mixer's numbered channels, so halting the channel
    // alone would let it play on.
    if (streaming_channel_ == channel) StopStream();
    Mix_HaltChannel(channel);
    open_channels_.erase(channel);
    levels_.Forget(channel);
}

void SdlMixer::Play(Channel channel, const ClipRef& clip, float volume, bool loop) {
    const std::string* name = Find(channel, "play on");
    if (!name) return;
    if (!clip) {
        log_.Warning("SdlMixer: play without a clip on " + Describe(channel, *name));
        return;
    }
    levels_.SetOwn(channel, volume);
    volume = levels_.Heard(channel);
    // The clip's stated duration decides, before its file is opened; exactly 10.0 s already
    // streams.
    if (clip->duration_seconds >= kStreamedFromSeconds) {
        PlayStreamed(channel, *clip, volume, loop);
        return;
    }
    if (streaming_channel_ == channel) StopStream();
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (!chunk) {
        // A new start always ends the old sound, even when the new one is
        // silent, so the channel never plays something it was not asked for.
        Mix_HaltChannel(channel);
        return;
    }
    // Set before the start so that the first samples are not heard at the channel's previous
    // volume.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        log_.Warning("SdlMixer: clip '" + clip->name + "' did not start on " +
                     Describe(channel, *name) + ": " + SdlError());
}

void SdlMixer::PlayStreamed(Channel channel, const AudioClip& clip, float volume, bool loop) {
    Mix_HaltChannel(channel);
    // This may halt music that another channel was streaming, when the file differs from the open
    // one.
    Mix_Music* music = StreamFor(clip);
    if (!music) {
        // A file already known to fail returns null without touching the stream, so this channel's
        // earlier music has to be ended here. Another channel's music goes on.
        if (streaming_channel_ == channel) StopStream();
        return;
    }
    Mix_VolumeMusic(MixerVolume(volume));
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        log_.Warning("SdlMixer: clip '" + clip.name + "' did not start streaming: " + SdlError());
        return;
    }
    // Also moves ownership when another channel was streaming the same file, since Mix_PlayMusic
    // restarted it for this one.
    streaming_channel_ = channel;
}

// Leaves stream_ open, so playing the same file again needs no reopening.
void SdlMixer::StopStream() {
    Mix_HaltMusic();
    streaming_channel_.reset();
}

void SdlMixer::Stop(Channel channel) {
    if (!Find(channel, "stop of")) return;
    if (streaming_channel_ == channel) StopStream();
    Mix_HaltChannel(channel);
}

void SdlMixer::SetVolume(Channel channel, float volume) {
    if (!Find(channel, "volume on")) return;
    levels_.SetOwn(channel, volume);
    ApplyVolume(channel);
}

void SdlMixer::ApplyVolume(Channel channel) {
    const bool music = levels_.KindOf(channel) == SoundKind::Music;
    // For a music channel heard at 0.8 with a rest gain of 0.5, this gives 0.4, which MixerVolume
    // turns into 51 of 128.
    const float heard = levels_.Heard(channel) * (music ? music_rest_gain_ : 1.0f);
    if (streaming_channel_ == channel) Mix_VolumeMusic(MixerVolume(heard));
    Mix_Volume(channel, MixerVolume(heard));
}

void SdlMixer::SetKindVolume(SoundKind kind, float volume) {
    // NaN is replaced before clamping, because it compares false with both bounds and would slip
    // through.
    levels_.SetKindVolume(kind, std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
    for (Channel channel : levels_.ChannelsOf(kind)) ApplyVolume(channel);
}

void SdlMixer::SetMusicRestGain(float gain) {
    gain = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
    // Compared after clamping, so a gain of 1.5 while already at 1 sends nothing to SDL.
    if (gain == music_rest_gain_) return;
    music_rest_gain_ = gain;
    for (Channel channel : levels_.ChannelsOf(SoundKind::Music)) ApplyVolume(channel);
}

void SdlMixer::SetResting(bool resting) {
    // Only a change goes further, so repeated calls with the same state neither touch the device
    // nor fill the log.
    if (resting == resting_) return;
    resting_ = resting;
    // Pausing the device stops its mixing thread's work; each sound
    // resumes where it stopped.
    if (device_->id != 0) SDL_PauseAudioDevice(device_->id, resting ? 1 : 0);
    log_.Info(resting ? "sound resting on a still screen" : "sound awake");
}

void SdlMixer::SetChannelKind(Channel channel, SoundKind kind) {
    if (!Find(channel, "kind of")) return;
    levels_.SetKind(channel, kind);
    ApplyVolume(channel);
}

bool SdlMixer::IsPlaying(Channel channel) const {
    if (!Find(channel, "query of")) return false;
    // A stream that ends by itself leaves streaming_channel_ set, so SDL_mixer has to be asked
    // whether it still runs.
    if (streaming_channel_ == channel) return Mix_PlayingMusic() != 0;
    return Mix_Playing(channel) != 0;
}

void SdlMixer::NameChannel(Channel channel, std::string name) {
    auto it = open_channels_.find(channel);
    if (it == open_channels_.end()) {
        // Called for its warning alone.
        Find(channel, "naming of");
        return;
    }
    it->second = std::move(name);
}

// The pointer leads into open_channels_ and holds until that channel is closed. An unnamed channel
// gives an empty string, which is not the same as null.
const std::string* SdlMixer::Find(Channel channel, std::string_view action) const {
    auto it = open_channels_.find(channel);
    if (it != open_channels_.end()) return &it->second;
    // Never passed on to SDL_mixer: there a negative channel means all of them.
    log_.Warning("SdlMixer: " + std::string(action) + " unknown channel " +
                 std::to_string(channel));
    return nullptr;
}

// Clips that name the same file share one chunk. Entries are not removed before the destructor, so
// a returned pointer stays good while channels play it.
Mix_Chunk* SdlMixer::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.file);
    if (it != chunks_.end()) return it->second.get();

    ChunkPtr chunk;
    if (clip.file.empty()) {
        SaidUnplayable(clip, "names no sound file");
    } else {
        // Counted before the attempt, so failures are included; cached replays return above.
        ++decoded_count_;
        chunk = Decode(clip);
    }
    return chunks_.emplace(clip.file, std::move(chunk)).first->second.get();
}

SdlMixer::ChunkPtr SdlMixer::Decode(const AudioClip& clip) {
    // Carries the verdict of the checks below: decoding goes ahead only if it is still empty after
    // them.
    std::string why;
    const std::optional<MediaBytes> file = ReadMediaFile(clip.file, kMostEffectFileBytes, why);
    if (file) {
        if (const std::optional<SoundLength> length = ReadSoundLength(*file, why))
            why = TooLongToDecode(*length, kShortClipAllowance);
    }
    if (!why.empty()) {
        SaidUnplayable(clip, "cannot be played from file '" + clip.file + "' (" + why + ")");
        return nullptr;
    }
    // The stream stays ours: SDL leaves it open on some decoding errors.
    const SdlStreamPtr stream(SDL_RWFromConstMem(file->data(), static_cast<int>(file->size())));
    // The 0 keeps SDL_mixer from closing the stream. The chunk holds decoded samples of its own,
    // so the file's bytes can go when this returns.
    ChunkPtr chunk(stream ? Mix_LoadWAV_RW(stream.get(), 0) : nullptr);
    if (!chunk) {
        SaidUnplayable(clip, "cannot be played from file '" + clip.file + "' (" + SdlError() + ")");
    } else if (const double decoded = ChunkSeconds(*chunk); DecodedCutShort(decoded, clip.duration_seconds)) {
        SaidCutShort(clip, decoded);
        // Dropping it makes ChunkFor store a null entry, so the file is not decoded again.
        chunk.reset();
    }
    return chunk;
}

Mix_Music* SdlMixer::StreamFor(const AudioClip& clip) {
    if (stream_ && stream_file_ == clip.file) return stream_.get();
    // Tested before anything is halted, so asking again for a bad file does not interrupt the
    // music now playing.
    if (failed_streams_.contains(clip.file)) return nullptr;
    // SDL_mixer streams one sound at a time: this one takes over.
    Mix_HaltMusic();
    streaming_channel_.reset();
    // The music reads from stream_source_, so it has to be freed before its source is closed.
    stream_.reset();
    stream_source_.reset();
    stream_file_.clear();
    // Entered up front so that each early return below leaves the file marked as failed.
    failed_streams_.insert(clip.file);  // until it is found to play
    if (clip.file.empty()) {
        SaidUnplayable(clip, "names no sound file");
        return nullptr;
    }
    std::string why;
    SdlStreamPtr source = OpenMediaStream(clip.file, kMostMusicFileBytes, why);
    // Unlike a chunk, the music keeps reading from the source, which must therefore live as long
    // as it does.
    MusicPtr music(source ? Mix_LoadMUS_RW(source.get(), 0) : nullptr);
    if (!music) {
        SaidUnplayable(clip, "cannot be played from file '" + clip.file + "' (" + (source ? SdlError() : why) + ")");
        return nullptr;
    }
    const double seconds = Mix_MusicDuration(music.get());
    // SDL_mixer gives a negative duration when it cannot tell; such a stream is accepted without
    // the length check.
    if (seconds > 0 && DecodedCutShort(seconds, clip.duration_seconds)) {
        SaidCutShort(clip, seconds);
        return nullptr;
    }
    failed_streams_.erase(clip.file);
    stream_source_ = std::move(source);
    stream_ = std::move(music);
    stream_file_ = clip.file;
    return stream_.get();
}

// Uses the format the device really opened with, to which chunks are converted. At 44100 Hz,
// stereo, 16 bits, a second takes 44100 * 2 * 2 = 176400 bytes, so 352800 bytes last 2 s. Returns
// 0 when the format cannot be had.
double SdlMixer::ChunkSeconds(const Mix_Chunk& chunk) const {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0;
    const double bytes_per_second = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytes_per_second > 0 ? chunk.alen / bytes_per_second : 0;
}

void SdlMixer::SaidCutShort(const AudioClip& clip, double decoded_seconds) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.2f s of its %.2f s", decoded_seconds, clip.duration_seconds);
    SaidUnplayable(clip, std::string("decodes to only ") + seconds + " from file '" + clip.file + "' (cut short?)");
}

// Does not itself guard against repeats; that comes from the null entries in chunks_ and from
// failed_streams_.
void SdlMixer::SaidUnplayable(const AudioClip& clip, const std::string& why) {
    log_.Warning("SdlMixer: clip '" + clip.name + "' " + why + "; it plays nothing");
}

std::string SdlMixer::Describe(Channel channel, const std::string& name) const {
    std::string text = "channel " + std::to_string(channel);
    return name.empty() ? text : text + " (" + name + ")";
}

int SdlMixer::MixerVolume(float volume) const {
    if (std::isnan(volume)) {
        log_.Warning("SdlMixer: volume is not a number; using 0");
        return 0;
    }
    // Scales 0..1 to SDL_mixer's 0..128: 0.5 gives 64 and 1.7 is held to 128. Clamping also
    // matters below zero, as Mix_Volume takes a negative value as a question and leaves the volume
    // alone.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::unique_ptr<Mixer> OpenSdlMixer(Log& log, std::function<double()> clock) {
    std::string problem;
    if (std::unique_ptr<SdlMixer> mixer = SdlMixer::Open(log, problem)) return mixer;

    log.Warning("no sound device (" + problem + "): the game plays silently");
    // The clock is needed only on this path; with a real device it is dropped unused.
    auto silent = std::make_unique<RecordingMixer>(std::move(clock), log);
    // Nobody listens to a record here, and a long game would only grow it.
    silent->set_recording(false);
    return silent;
}

}  // namespace meadow
