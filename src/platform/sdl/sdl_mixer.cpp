#include "platform/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/headless/headless_mixer.h"

namespace meadow {
namespace {

constexpr int kFrequency = 44100;
constexpr int kSpeakers = 2;
// Small enough that a tap's click follows the finger without a noticeable lag.
constexpr int kBufferFrames = 1024;

struct StreamCloser {
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};

std::string SdlError() {
    std::string error = Mix_GetError();
    return error.empty() ? "no reason given" : error;
}

}  // namespace

SdlMixer::OpenDevice::~OpenDevice() {
    Mix_CloseAudio();
    Mix_Quit();
}

void SdlMixer::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

std::unique_ptr<SdlMixer> SdlMixer::Open(Log& log, std::string& problem) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        // SDL_mixer would start the subsystem itself, and nobody would stop it.
        const std::string why = SDL_GetError();
        problem = "the audio subsystem is not running" + (why.empty() ? "" : ": " + why);
        return nullptr;
    }
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        // SDL_mixer's channels are shared by the whole process; a second
        // owner would play over the first one's sounds.
        problem = "the sound device is already held by another mixer";
        return nullptr;
    }
    const bool ogg_ready = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    const std::string ogg_problem = ogg_ready ? "" : SdlError();
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kSpeakers, kBufferFrames) != 0) {
        problem = SdlError();
        Mix_Quit();
        return nullptr;
    }
    auto device = std::make_unique<OpenDevice>();
    if (!ogg_ready)
        log.Warning("SdlMixer: OGG sounds cannot be decoded (" + ogg_problem +
                    "); only WAV sounds will play");
    return std::unique_ptr<SdlMixer>(new SdlMixer(std::move(device), log));
}

SdlMixer::SdlMixer(std::unique_ptr<OpenDevice> device, Log& log)
    : device_(std::move(device)), log_(log) {}

SdlMixer::~SdlMixer() {
    // No channel may still be reading a sound while it is freed.
    Mix_HaltChannel(-1);
    chunks_.clear();
}

Mixer::Channel SdlMixer::OpenChannel() {
    // Ids are never reused, so a source that outlived its channel cannot
    // disturb a newer one; the mixer grows instead.
    const Channel channel = next_channel_++;
    const int allocated = Mix_AllocateChannels(-1);
    if (channel >= allocated) {
        const int wanted = std::max(channel + 1, allocated * 2);
        if (Mix_AllocateChannels(wanted) <= channel) {
            log_.Error("SdlMixer: no room for channel " + std::to_string(channel) + " (" +
                       SdlError() + "); its source stays silent");
            return channel;
        }
    }
    open_channels_.emplace(channel, std::string());
    return channel;
}

void SdlMixer::CloseChannel(Channel channel) {
    if (!Find(channel, "close of")) return;
    Mix_HaltChannel(channel);
    open_channels_.erase(channel);
}

void SdlMixer::Play(Channel channel, const ClipRef& clip, float volume, bool loop) {
    const std::string* name = Find(channel, "play on");
    if (!name) return;
    if (!clip) {
        log_.Warning("SdlMixer: play without a clip on " + Describe(channel, *name));
        return;
    }
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (!chunk) {
        // A new start always ends the old sound, even when the new one is
        // silent, so the channel never plays something it was not asked for.
        Mix_HaltChannel(channel);
        return;
    }
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        log_.Warning("SdlMixer: clip '" + clip->name + "' did not start on " +
                     Describe(channel, *name) + ": " + SdlError());
}

void SdlMixer::Stop(Channel channel) {
    if (Find(channel, "stop of")) Mix_HaltChannel(channel);
}

void SdlMixer::SetVolume(Channel channel, float volume) {
    if (Find(channel, "volume on")) Mix_Volume(channel, MixerVolume(volume));
}

bool SdlMixer::IsPlaying(Channel channel) const {
    return Find(channel, "query of") && Mix_Playing(channel) != 0;
}

void SdlMixer::NameChannel(Channel channel, std::string name) {
    auto it = open_channels_.find(channel);
    if (it == open_channels_.end()) {
        Find(channel, "naming of");
        return;
    }
    it->second = std::move(name);
}

const std::string* SdlMixer::Find(Channel channel, std::string_view action) const {
    auto it = open_channels_.find(channel);
    if (it != open_channels_.end()) return &it->second;
    // Never passed on to SDL_mixer: there a negative channel means all of them.
    log_.Warning("SdlMixer: " + std::string(action) + " unknown channel " +
                 std::to_string(channel));
    return nullptr;
}

Mix_Chunk* SdlMixer::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.file);
    if (it != chunks_.end()) return it->second.get();

    ChunkPtr chunk;
    if (clip.file.empty()) {
        log_.Warning("SdlMixer: clip '" + clip.name + "' names no sound file; it plays nothing");
    } else {
        ++decoded_count_;
        // What Mix_LoadWAV does, in two steps so that a missing file is
        // reported as such rather than as a null stream. The stream stays
        // ours: SDL leaves it open on some decoding errors.
        std::unique_ptr<SDL_RWops, StreamCloser> stream(SDL_RWFromFile(clip.file.c_str(), "rb"));
        if (stream) chunk.reset(Mix_LoadWAV_RW(stream.get(), 0));
        if (!chunk)
            log_.Warning("SdlMixer: clip '" + clip.name + "' cannot be played from file '" +
                         clip.file + "' (" + SdlError() + "); it plays nothing");
    }
    return chunks_.emplace(clip.file, std::move(chunk)).first->second.get();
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
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::unique_ptr<Mixer> OpenSdlMixer(Log& log, std::function<double()> clock) {
    std::string problem;
    if (std::unique_ptr<SdlMixer> mixer = SdlMixer::Open(log, problem)) return mixer;

    log.Warning("no sound device (" + problem + "): the game plays silently");
    auto silent = std::make_unique<HeadlessMixer>(std::move(clock), log);
    // Nobody listens to a record here, and a long game would only grow it.
    silent->set_recording(false);
    return silent;
}

}  // namespace meadow
