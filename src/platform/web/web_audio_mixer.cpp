/*
 * Drives the page's Web Audio by channel number and clip id. Play checks the channel, and on a
 * file's first use ClipIdFor reads it, checks it and hands it to the page to decode. The page
 * answers later through meadow_clip_decoded, which settles the clip as Ready or Silent; from then
 * on a Silent clip is no longer sent to be played. Volumes are clamped and stored in levels_, and
 * the page is sent what levels_ says is heard, so a channel's own volume and its kind's volume
 * both count.
 */
#include "platform/web/web_audio_mixer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/app/log_text.h"
#include "platform/app/media_file.h"
#include "platform/audio/recording_mixer.h"
#include "platform/sdl/clip_checks.h"
#include "platform/sdl/sound_length.h"

namespace meadow {
namespace {

constexpr DecodeAllowance kShortClipAllowance{10.0, 80.0, "a short clip"};
// The browser keeps a clip decoded whole, as floats: five minutes of
// stereo take about 115 MB, as much as a tablet's tab should spend on a tune.
constexpr DecodeAllowance kLongClipAllowance{300.0, 600.0, "a long clip"};

// Each calls the page's side of the mixer (web/sound.js), which is there
// before main() runs.
EM_JS(int, CallSoundOpen, (void* owner), { return Module.meadowSound.open(owner); });
EM_JS(void, CallSoundShut, (), { Module.meadowSound.shut(); });
EM_JS(void, CallSoundOpenChannel, (int channel), { Module.meadowSound.openChannel(channel); });
EM_JS(void, CallSoundCloseChannel, (int channel), { Module.meadowSound.closeChannel(channel); });
// slice copies the bytes out of the program's memory, so the C++ buffer can be freed as soon as
// the call returns, while the browser is still decoding.
EM_JS(void, CallSoundDecode, (int clip, const char* file, const unsigned char* bytes, int size), {
    Module.meadowSound.decode(clip, UTF8ToString(file), HEAPU8.slice(bytes, bytes + size).buffer);
});
EM_JS(void, CallSoundPlay, (int channel, int clip, double volume, int loop),
      { Module.meadowSound.play(channel, clip, volume, !!loop); });
EM_JS(void, CallSoundStop, (int channel), { Module.meadowSound.stop(channel); });
EM_JS(void, CallSoundVolume, (int channel, double volume), { Module.meadowSound.setVolume(channel, volume); });
EM_JS(int, CallSoundPlaying, (int channel), { return Module.meadowSound.isPlaying(channel) ? 1 : 0; });

}  // namespace

std::unique_ptr<WebAudioMixer> WebAudioMixer::Open(Log& log, std::string& problem) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<WebAudioMixer> mixer(new WebAudioMixer(log));
    const int opened = CallSoundOpen(mixer.get());
    if (opened == 1) return mixer;
    problem = opened < 0 ? "the page's sound is already held by another mixer" : "the browser offers no Web Audio";
    // The mixer is destroyed on return, and without this its destructor would shut the page's
    // sound, which in the negative case belongs to another mixer.
    mixer->holds_page_sound_ = false;
    return nullptr;
}

WebAudioMixer::WebAudioMixer(Log& log) : log_(log) {}

WebAudioMixer::~WebAudioMixer() {
    if (holds_page_sound_) CallSoundShut();
}

Mixer::Channel WebAudioMixer::OpenChannel() {
    // Ids are never reused, so a source that outlived its channel cannot
    // disturb a newer one.
    const Channel channel = next_channel_++;
    open_channels_.emplace(channel, std::string());
    CallSoundOpenChannel(channel);
    return channel;
}

void WebAudioMixer::CloseChannel(Channel channel) {
    if (!Find(channel, "close of")) return;
    CallSoundCloseChannel(channel);
    open_channels_.erase(channel);
    // The level goes with the channel, since its id is never handed out again.
    levels_.Forget(channel);
}

void WebAudioMixer::Play(Channel channel, const ClipRef& clip, float volume, bool loop) {
    const std::string* name = Find(channel, "play on");
    if (!name) return;
    if (!clip) {
        log_.Warning("WebAudioMixer: play without a clip on " + Describe(channel, *name));
        return;
    }
    const int clip_id = ClipIdFor(*clip);
    if (clip_id < 0) {
        // A new start always ends the old sound, even when the new one is
        // silent, so the channel never plays something it was not asked for.
        CallSoundStop(channel);
        return;
    }
    // Stored before Heard is asked, so the sound starts at the new volume and not at the channel's
    // previous one.
    levels_.SetOwn(channel, CheckedVolume(volume));
    CallSoundPlay(channel, clip_id, levels_.Heard(channel), loop ? 1 : 0);
}

void WebAudioMixer::Stop(Channel channel) {
    if (Find(channel, "stop of")) CallSoundStop(channel);
}

void WebAudioMixer::SetVolume(Channel channel, float volume) {
    if (!Find(channel, "volume on")) return;
    levels_.SetOwn(channel, CheckedVolume(volume));
    CallSoundVolume(channel, levels_.Heard(channel));
}

void WebAudioMixer::SetKindVolume(SoundKind kind, float volume) {
    levels_.SetKindVolume(kind, CheckedVolume(volume));
    // Sounds already running must follow the change too, so the new level is pushed to each
    // channel of this kind.
    for (Channel channel : levels_.ChannelsOf(kind)) CallSoundVolume(channel, levels_.Heard(channel));
}

void WebAudioMixer::SetChannelKind(Channel channel, SoundKind kind) {
    if (!Find(channel, "kind of")) return;
    levels_.SetKind(channel, kind);
    CallSoundVolume(channel, levels_.Heard(channel));
}

bool WebAudioMixer::IsPlaying(Channel channel) const {
    // The page is not asked about a channel that is not open; the answer is then false, after
    // Find's warning.
    return Find(channel, "query of") && CallSoundPlaying(channel) != 0;
}

void WebAudioMixer::NameChannel(Channel channel, std::string name) {
    auto it = open_channels_.find(channel);
    if (it == open_channels_.end()) {
        // Called only for its warning. The name is changed through the iterator because Find
        // returns a const pointer.
        Find(channel, "naming of");
        return;
    }
    it->second = std::move(name);
}

// Settles a clip once. A repeated answer for a settled clip changes nothing and returns the
// earlier verdict, and an id outside clips_ gives false. Both failures below fall through to the
// Silent state at the end, so each is logged a single time.
bool WebAudioMixer::ClipDecoded(int clip_id, double decoded_seconds) {
    if (clip_id < 0 || clip_id >= static_cast<int>(clips_.size())) return false;
    KnownClip& clip = clips_[clip_id];
    if (clip.state != ClipState::Decoding) return clip.state == ClipState::Ready;
    // Tested first because a negative number is a failure code and must not be compared as a
    // length.
    if (decoded_seconds < 0) {
        SaidSilent(clip, "cannot be decoded by the browser from file " + Quoted(clip.file));
    } else if (DecodedCutShort(decoded_seconds, clip.duration_seconds)) {
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.2f s of its %.2f s", decoded_seconds, clip.duration_seconds);
        SaidSilent(clip, std::string("decodes to only ") + seconds + " from file " + Quoted(clip.file) +
                             " (cut short?)");
    } else {
        clip.state = ClipState::Ready;
        return true;
    }
    clip.state = ClipState::Silent;
    return false;
}

const std::string* WebAudioMixer::Find(Channel channel, std::string_view action) const {
    auto it = open_channels_.find(channel);
    if (it != open_channels_.end()) return &it->second;
    log_.Warning("WebAudioMixer: " + std::string(action) + " unknown channel " + std::to_string(channel));
    return nullptr;
}

// Clips are known by file, not by name: two clips with the same file share one id and one
// decoding, and the name and duration of the first are kept. The id is the index in clips_, so
// entries must never be removed or reordered. With files a, b and a again, the ids are 0, 1 and 0.
int WebAudioMixer::ClipIdFor(const AudioClip& clip) {
    auto it = clip_ids_.find(clip.file);
    if (it == clip_ids_.end()) {
        const int clip_id = static_cast<int>(clips_.size());
        clips_.push_back({clip.name, clip.file, clip.duration_seconds});
        it = clip_ids_.emplace(clip.file, clip_id).first;
        // The entry has to be in clips_ before this call, which looks it up by id. A failure is
        // remembered, so the file is neither read nor warned about again.
        if (!HandOver(clip_id, clip)) clips_[clip_id].state = ClipState::Silent;
    }
    // A clip still being decoded returns its id as well, so the request to play it reaches the
    // page without waiting for the answer.
    return clips_[it->second].state == ClipState::Silent ? -1 : it->second;
}

bool WebAudioMixer::HandOver(int clip_id, const AudioClip& clip) {
    const KnownClip& known = clips_[clip_id];
    if (clip.file.empty()) {
        SaidSilent(known, "names no sound file");
        return false;
    }
    // The duration the clip declares picks the limits: 10.0 seconds counts as long, 9.9 as short.
    // The length read from the file is then held to the matching allowance.
    const bool long_clip = clip.duration_seconds >= kLongClipFromSeconds;
    std::string why;
    const std::optional<MediaBytes> file =
        ReadMediaFile(clip.file, long_clip ? kMostMusicFileBytes : kMostEffectFileBytes, why);
    if (file) {
        if (const std::optional<SoundLength> length = ReadSoundLength(*file, why))
            why = TooLongToDecode(*length, long_clip ? kLongClipAllowance : kShortClipAllowance);
    }
    // An empty reason is the only sign of success, and file is dereferenced below on the strength
    // of it. ReadMediaFile must therefore give a reason whenever it returns nothing.
    if (!why.empty()) {
        SaidSilent(known, "cannot be played from file " + Quoted(clip.file) + " (" + why + ")");
        return false;
    }
    CallSoundDecode(clip_id, clip.file.c_str(), file->data(), static_cast<int>(file->size()));
    return true;
}

void WebAudioMixer::SaidSilent(const KnownClip& clip, const std::string& why) {
    log_.Warning("WebAudioMixer: clip " + Quoted(clip.name) + " " + why + "; it plays nothing");
}

std::string WebAudioMixer::Describe(Channel channel, const std::string& name) const {
    std::string text = "channel " + std::to_string(channel);
    return name.empty() ? text : text + " (" + name + ")";
}

float WebAudioMixer::CheckedVolume(float volume) const {
    // Needs its own test, because comparisons with NaN are false and std::clamp would pass it
    // through. Other values are pulled into range: 1.5 becomes 1 and -0.2 becomes 0.
    if (std::isnan(volume)) {
        log_.Warning("WebAudioMixer: volume is not a number; using 0");
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

std::unique_ptr<Mixer> OpenWebAudioMixer(Log& log, std::function<double()> clock) {
    std::string problem;
    if (std::unique_ptr<WebAudioMixer> mixer = WebAudioMixer::Open(log, problem)) return mixer;

    log.Warning("no sound (" + problem + "): the game plays silently");
    auto silent = std::make_unique<RecordingMixer>(std::move(clock), log);
    // Nobody listens to a record here, and a long game would only grow it.
    silent->set_recording(false);
    return silent;
}

}  // namespace meadow

// What the page calls back (web/sound.js) once the browser has decoded a
// clip handed to it.
extern "C" EMSCRIPTEN_KEEPALIVE int meadow_clip_decoded(void* mixer, int clip_id, double decoded_seconds) {
    // The cast is unchecked, so the pointer must be the one Open gave the page, and the mixer must
    // still be alive. The result tells the page whether the clip may play.
    return static_cast<meadow::WebAudioMixer*>(mixer)->ClipDecoded(clip_id, decoded_seconds) ? 1 : 0;
}
