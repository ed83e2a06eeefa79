#pragma once
// The game's sound in the browser, through Web Audio. Each clip's file is
// handed to the browser once, which decodes it and mixes every sound on its
// own audio thread: the page's thread does nothing while the music loops,
// so a child's tablet stays cool on a menu. Every audio source gets a
// channel of its own (a gain node for its volume), and starting a clip cuts
// off what that channel was playing, as on the desktop.
//
// Decoding takes the browser a moment, so a clip asked for before it is
// decoded waits on its channel and counts as playing meanwhile. It starts
// when ready if the channel still wants it (not stopped, nor given another
// clip since). A clip that does not loop (a click, a spoken name) and
// would come more than half a second after it was asked for no longer
// belongs to the tap that asked, and is skipped; the music always starts. A file that cannot be read, is too long to
// decode whole, cannot be decoded or decodes cut short is named once and
// stays silent.
//
// The page's side of this mixer (web/sound.js) plays the music and the
// effects on two contexts, each running only while it has something to
// play, as a running one costs the tablet's battery even in silence. The
// browser starts sound only after the child's first gesture; the tab goes
// quiet while hidden, and the music fades out after a still spell with
// nobody pressing, until the next press.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/log.h"
#include "platform/audio/mixer.h"

namespace meadow {

class WebAudioMixer : public Mixer {
public:
    // Clips at least this long (the music) may have the larger files and
    // the longer sound of a tune; shorter ones are held to a click's or a
    // word's, as on the desktop.
    static constexpr double kLongClipFromSeconds = 10.0;

    // Null when the browser offers no Web Audio, with `problem` saying so.
    // Only one WebAudioMixer may be open at a time: the page holds one.
    static std::unique_ptr<WebAudioMixer> Open(Log& log, std::string& problem);

    // Silences every channel and lets the page forget the decoded clips.
    ~WebAudioMixer() override;
    WebAudioMixer(const WebAudioMixer&) = delete;
    WebAudioMixer& operator=(const WebAudioMixer&) = delete;

    Channel OpenChannel() override;
    void CloseChannel(Channel channel) override;
    void Play(Channel channel, const ClipRef& clip, float volume, bool loop) override;
    void Stop(Channel channel) override;
    void SetVolume(Channel channel, float volume) override;
    bool IsPlaying(Channel channel) const override;
    void SetKindVolume(SoundKind kind, float volume) override;
    void SetChannelKind(Channel channel, SoundKind kind) override;
    void NameChannel(Channel channel, std::string name) override;

    // The page's answer for a clip handed to it: the seconds of sound it
    // decoded to, or a negative number when the browser could not decode
    // it. True when the clip may play.
    bool ClipDecoded(int clip_id, double decoded_seconds);

private:
    enum class ClipState { Decoding, Ready, Silent };
    struct KnownClip {
        std::string name;
        std::string file;
        double duration_seconds = 0;
        ClipState state = ClipState::Decoding;
    };

    explicit WebAudioMixer(Log& log);

    // Null for an unknown or closed channel, after a warning.
    const std::string* Find(Channel channel, std::string_view action) const;
    // The page's id for the clip's file, handed to the page to decode the
    // first time; -1 when it stays silent.
    int ClipIdFor(const AudioClip& clip);
    // The file read and checked, then handed over; false after saying why not.
    bool HandOver(int clip_id, const AudioClip& clip);
    void SaidSilent(const KnownClip& clip, const std::string& why);
    std::string Describe(Channel channel, const std::string& name) const;
    float CheckedVolume(float volume) const;

    Log& log_;
    bool holds_page_sound_ = true;
    std::map<Channel, std::string> open_channels_;  // id -> name for log lines
    Channel next_channel_ = 0;
    std::map<std::string, int, std::less<>> clip_ids_;  // file -> index in clips_
    std::vector<KnownClip> clips_;
    SoundLevels levels_;
};

// The browser's mixer, or, where the browser has no Web Audio, a silent
// mixer on `clock` so the game still runs and its sounds still end after
// their durations.
std::unique_ptr<Mixer> OpenWebAudioMixer(Log& log, std::function<double()> clock);

}  // namespace meadow
