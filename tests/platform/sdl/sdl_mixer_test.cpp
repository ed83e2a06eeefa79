/*
 * Checks the game's mixer against the real SDL_mixer, run on SDL's dummy audio driver. The fixture
 * writes its sound files once for the suite, then starts audio and opens a new mixer for each
 * test. Clips go to the mixer by channel, and the tests compare its answers with SDL_mixer's own
 * state and with the captured log. Short clips are decoded whole and long ones streamed as music,
 * and both ways are covered. Where the device is missing or already taken, a RecordingMixer must
 * stand in.
 */
#include "platform/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/recording_mixer.h"
#include "support/ogg_pages.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// A 440 Hz tone, 16-bit mono PCM: the plainest file SDL_mixer decodes.
void WriteToneWav(const fs::path& path, double seconds) {
    // Five seconds make 110250 frames of two bytes, so 220500 bytes of sound. Zero seconds leave a
    // header with no sound behind it.
    constexpr std::uint32_t kRate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are stored low byte first, so the bytes are split by hand and come out alike on
    // any machine.
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v & 0xffff));
        u16(static_cast<std::uint16_t>(v >> 16));
    };
    out.write("RIFF", 4);
    // The size that follows "RIFF" counts everything after itself: 4 bytes for "WAVE", 24 for the
    // format block, 8 for the data block's header, then the sound.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);         // format block size
    u16(1);          // PCM
    u16(1);          // mono
    u32(kRate);
    u32(kRate * 2);  // bytes per second
    u16(2);          // bytes per frame
    u16(16);         // bits per sample
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double wave = std::sin(2 * std::numbers::pi * 440.0 * i / kRate);
        // The peak of 8000 is well inside the 16-bit range, so no sample wraps; the casts keep the
        // bits of negative samples.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(wave * 8000))));
    }
}

// The first page of an Ogg Vorbis file, which ends there: the stream's
// identification and nothing after it.
void WriteTruncatedOgg(const fs::path& path) {
    static constexpr unsigned char kFirstPage[] = {
        0x4f, 0x67, 0x67, 0x53, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0d,
        0x2e, 0xe5, 0x25, 0x00, 0x00, 0x00, 0x00, 0x4b, 0x28, 0x76, 0xcb, 0x01, 0x1e, 0x01, 0x76,
        0x6f, 0x72, 0x62, 0x69, 0x73, 0x00, 0x00, 0x00, 0x00, 0x01, 0x44, 0xac, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x80, 0x38, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xb8, 0x01};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kFirstPage), sizeof kFirstPage);
}

// The duration is whatever the caller claims and is not measured from the file. Tests use this to
// describe a file wrongly.
ClipRef MakeClip(std::string name, const fs::path& file, double duration) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), duration, file.string()});
}

std::size_t LinesWith(const CapturedLog& captured, const std::string& fragment) {
    return static_cast<std::size_t>(
        std::count_if(captured.lines().begin(), captured.lines().end(),
                      [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied into a string, because setenv may invalidate the text getenv points to.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would put the old value back a second time, perhaps over a later change.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// Looping or several seconds long, the sounds under test are still playing
// when checked, however slow the machine: no check waits for a sound to end.
class SdlMixerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The tests share these files and must leave them as they are.
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("meadow-sdl-mixer-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        WriteToneWav(folder_ / "click.wav", 0.3);
        WriteToneWav(folder_ / "tune.wav", 5.0);
        WriteToneWav(folder_ / "song.wav", 12.0);
        // Shorter than any sound header, which SDL is worst at.
        std::ofstream(folder_ / "broken.wav") << "nope";
        WriteTruncatedOgg(folder_ / "truncated.ogg");
        WriteTruncatedOgg(folder_ / "truncated-song.ogg");
        // A whole header, and no sound after it.
        WriteToneWav(folder_ / "empty.wav", 0.0);
        // An hour by its last page; half a second by its last page, but with
        // packets enough for 93 seconds.
        testing::WriteFileBytes(folder_ / "hour.ogg", testing::VorbisFile(22050, 3600 * 22050, 20));
        testing::WriteFileBytes(folder_ / "lying.ogg", testing::VorbisFile(22050, 11025, 2000));
        // Pipes nobody writes to: opening one would wait for ever.
        ASSERT_EQ(::mkfifo((folder_ / "fifo.ogg").c_str(), 0600), 0);
        ASSERT_EQ(::mkfifo((folder_ / "fifo-song.ogg").c_str(), 0600), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    void SetUp() override {
        // With 0 as the last argument a driver set from outside wins.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Has to come before OpenSdlMixer, which falls back to a silent mixer when audio is not
        // running.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        owner_ = OpenSdlMixer(captured.log(), [] { return 0.0; });
        // OpenSdlMixer returns the general Mixer, so the cast both reaches the SDL one's extra
        // methods and fails the test if a silent one came back.
        mixer = dynamic_cast<SdlMixer*>(owner_.get());
        ASSERT_NE(mixer, nullptr) << (captured.lines().empty() ? "" : captured.lines().back());
    }
    void TearDown() override {
        // The mixer goes first, while the audio system it uses is still up. Quitting afterwards
        // balances SetUp, and the test without a device relies on audio being off.
        owner_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static fs::path File(const char* name) { return folder_ / name; }

    CapturedLog captured;
    // Borrowed from owner_, so it dangles once TearDown has run.
    SdlMixer* mixer = nullptr;
    ClipRef click = MakeClip("click", File("click.wav"), 0.3);
    ClipRef tune = MakeClip("meadow-tune", File("tune.wav"), 5.0);

private:
    static inline fs::path folder_;
    std::unique_ptr<Mixer> owner_;
};

TEST_F(SdlMixerTest, PlayIsHeardAtOnceAndStopEndsIt) {
    for (bool loop : {false, true}) {
        Mixer::Channel channel = mixer->OpenChannel();
        // The tune lasts five seconds, so even the round without looping is still playing when
        // asked.
        mixer->Play(channel, tune, 1.0f, loop);
        EXPECT_TRUE(mixer->IsPlaying(channel)) << "loop " << loop;
        mixer->Stop(channel);
        EXPECT_FALSE(mixer->IsPlaying(channel)) << "loop " << loop;
    }
    EXPECT_TRUE(captured.lines().empty()) << captured.lines().front();
}

TEST_F(SdlMixerTest, SourcesPlayOnTheirOwnChannels) {
    Mixer::Channel music = mixer->OpenChannel();
    Mixer::Channel names = mixer->OpenChannel();
    ASSERT_NE(music, names);
    mixer->Play(music, tune, 0.2f, true);
    mixer->Play(names, tune, 1.0f, true);
    mixer->Stop(names);

    EXPECT_TRUE(mixer->IsPlaying(music));
    EXPECT_FALSE(mixer->IsPlaying(names));
}

TEST_F(SdlMixerTest, ChannelsGrowPastTheMixersFirstAllotment) {
    // Passing -1 asks for the number of channels without changing it.
    const int first_allotment = Mix_AllocateChannels(-1);
    std::vector<Mixer::Channel> channels;
    for (int i = 0; i < first_allotment * 3; ++i) channels.push_back(mixer->OpenChannel());
    mixer->Play(channels.front(), tune, 1.0f, true);
    mixer->Play(channels.back(), tune, 1.0f, true);
    mixer->Stop(channels.back());

    // Our channel ids are used directly as SDL_mixer's channel numbers, so the allotment must be
    // greater than the last id.
    EXPECT_GT(Mix_AllocateChannels(-1), channels.back());
    EXPECT_TRUE(mixer->IsPlaying(channels.front()));
    EXPECT_FALSE(mixer->IsPlaying(channels.back()));
}

TEST_F(SdlMixerTest, VolumeReachesTheChannelAtPlayAndWhilePlaying) {
    struct Case {
        float volume;
        int mixer_volume;
    };
    // SDL_mixer's volume runs to 128, and ours is rounded to the nearest step: 0.2 * 128 = 25.6
    // gives 26.
    const std::vector<Case> cases = {{1.0f, MIX_MAX_VOLUME}, {0.5f, 64}, {0.2f, 26}, {0.0f, 0}};
    Mixer::Channel channel = mixer->OpenChannel();
    for (Case c : cases) {
        mixer->Play(channel, tune, c.volume, true);
        // A volume of -1 only asks.
        EXPECT_EQ(Mix_Volume(channel, -1), c.mixer_volume) << "play at " << c.volume;
    }
    mixer->Play(channel, tune, 1.0f, true);
    for (Case c : cases) {
        mixer->SetVolume(channel, c.volume);
        EXPECT_EQ(Mix_Volume(channel, -1), c.mixer_volume) << "set to " << c.volume;
    }
    EXPECT_TRUE(mixer->IsPlaying(channel));  // muted, yet still playing
}

TEST_F(SdlMixerTest, UnplayableFileIsLoggedOnceAndSilencesTheChannel) {
    struct Case {
        const char* file;
        double seconds;  // the clip's length, as the catalogue says
    };
    // The claimed length picks the way a file is opened: at 1 s it is to be decoded whole, at 20 s
    // streamed. The truncated files and the pipes are tried both ways.
    for (Case c : {Case{"missing.wav", 1}, Case{"broken.wav", 1}, Case{"truncated.ogg", 1}, Case{"empty.wav", 1},
                   Case{"truncated-song.ogg", 20}, Case{"fifo.ogg", 1}, Case{"fifo-song.ogg", 20}}) {
        const char* file = c.file;
        Mixer::Channel channel = mixer->OpenChannel();
        mixer->NameChannel(channel, "ObjectAudio");
        // A good sound is looping first, so silence afterwards shows that the failed clip still
        // took the channel over.
        mixer->Play(channel, tune, 1.0f, true);
        ClipRef bad = MakeClip("apple", File(file), c.seconds);
        // Three tries must leave one log line, or a sound played often would flood the log.
        for (int i = 0; i < 3; ++i) mixer->Play(channel, bad, 1.0f, false);

        EXPECT_FALSE(mixer->IsPlaying(channel)) << file;
        ASSERT_EQ(LinesWith(captured, file), 1u) << file;
        // Compared with the number of all lines, so each line logged so far must name the clip and
        // nothing else may have been written.
        EXPECT_EQ(LinesWith(captured, "clip 'apple'"), captured.lines().size()) << file;
    }
}

// Decoded whole in the frame that first plays it, a clip far longer than
// its catalogue says would freeze the game; it is refused unheard instead.
TEST_F(SdlMixerTest, FileTooLongForAShortClipIsRefusedByItsHeaders) {
    struct Case {
        const char* file;
        const char* why;
    };
    // There are two limits. The length a file states may not pass 10 s. The lying file states
    // 11025 / 22050 = 0.5 s and would pass that, so the sound its packets could make is held to 80
    // s as well.
    for (Case c : {Case{"song.wav", "it lasts 12.0 s, longer than the 10.0 s"},
                   Case{"hour.ogg", "it lasts 3600.0 s, longer than the 10.0 s"},
                   Case{"lying.ogg", "its packets could make 92.9 s of sound, longer than the 80.0 s"}}) {
        Mixer::Channel channel = mixer->OpenChannel();
        mixer->Play(channel, tune, 1.0f, true);
        // A new clip object is made on each round, so the single log line shows that the refusal
        // is remembered by file and not by clip.
        for (int i = 0; i < 2; ++i) mixer->Play(channel, MakeClip("click", File(c.file), 0.5), 1.0f, false);

        EXPECT_FALSE(mixer->IsPlaying(channel)) << c.file;
        EXPECT_EQ(LinesWith(captured, c.file), 1u) << c.file;
        EXPECT_EQ(LinesWith(captured, c.why), 1u) << c.file;
    }
}

TEST_F(SdlMixerTest, EachFileIsDecodedOnceHoweverOftenItPlays) {
    Mixer::Channel ui = mixer->OpenChannel();
    Mixer::Channel other = mixer->OpenChannel();
    for (int i = 0; i < 3; ++i) mixer->Play(ui, click, 1.0f, false);
    // Another clip on the same file shares the decoded sound.
    mixer->Play(other, MakeClip("tap", File("click.wav"), 0.3), 1.0f, false);
    EXPECT_EQ(mixer->decoded_count(), 1u);

    mixer->Play(other, tune, 1.0f, true);
    EXPECT_EQ(mixer->decoded_count(), 2u);
    EXPECT_TRUE(mixer->IsPlaying(other));
}

TEST_F(SdlMixerTest, LongClipIsStreamedBesideTheOthersNotDecodedWhole) {
    const ClipRef song = MakeClip("song", File("song.wav"), 12.0);
    Mixer::Channel music = mixer->OpenChannel();
    Mixer::Channel ui = mixer->OpenChannel();
    mixer->Play(music, song, 0.5f, true);
    mixer->Play(ui, tune, 1.0f, true);
    EXPECT_TRUE(mixer->IsPlaying(music));
    EXPECT_TRUE(mixer->IsPlaying(ui));
    // Mix_PlayingMusic reports SDL_mixer's separate music stream, not its channels, so this tells
    // streaming from decoding.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(mixer->decoded_count(), 1u) << "only the tune was decoded";
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    mixer->SetVolume(music, 0.2f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 26);

    // A short clip on the same channel takes its place.
    mixer->Play(music, tune, 1.0f, true);
    // The stream has to be halted by hand when a short clip takes over, since the two play through
    // different parts of SDL_mixer and would otherwise sound together.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(mixer->IsPlaying(music));
    mixer->Play(music, song, 1.0f, true);
    mixer->Stop(music);
    EXPECT_FALSE(mixer->IsPlaying(music));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(mixer->IsPlaying(ui));
    EXPECT_TRUE(captured.lines().empty()) << captured.lines().front();
}

int PlayingDevices() {
    int playing = 0;
    // SDL reports an id with no open device as stopped, so the ids can be tried one after another;
    // a paused device does not count either.
    for (SDL_AudioDeviceID id = 1; id <= 17; ++id) playing += SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING;
    return playing;
}

TEST_F(SdlMixerTest, RestingFadesOnlyTheMusicAndPausesTheDeviceWithoutEndingASound) {
    const ClipRef song = MakeClip("song", File("song.wav"), 12.0);
    Mixer::Channel music = mixer->OpenChannel();
    Mixer::Channel ui = mixer->OpenChannel();
    // The channel has to be marked as music for the rest gain to reach it; ui is left unmarked and
    // keeps its full volume.
    mixer->SetChannelKind(music, SoundKind::Music);
    mixer->Play(music, song, 1.0f, true);
    mixer->Play(ui, tune, 1.0f, true);

    mixer->SetMusicRestGain(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_EQ(Mix_Volume(ui, -1), MIX_MAX_VOLUME) << "the fade is the music's alone";
    // A volume set during the fade keeps it.
    mixer->SetVolume(music, 0.5f);
    // The two factors multiply: volume 0.5 times gain 0.5 times 128 is 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    mixer->SetMusicRestGain(0.0f);
    mixer->SetResting(true);
    EXPECT_EQ(PlayingDevices(), 0) << "the device rests";
    EXPECT_TRUE(mixer->IsPlaying(music)) << "resting is not stopping";
    EXPECT_TRUE(mixer->IsPlaying(ui));

    mixer->SetResting(false);
    mixer->SetMusicRestGain(1.0f);
    EXPECT_EQ(PlayingDevices(), 1);
    // The volume of 0.5 set during the fade has been kept, so full gain gives 64 and not 128.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
}

TEST_F(SdlMixerTest, ClosedChannelFallsSilentAndItsIdIsNotReused) {
    Mixer::Channel channel = mixer->OpenChannel();
    mixer->Play(channel, tune, 1.0f, true);
    mixer->CloseChannel(channel);

    // Asks SDL_mixer itself, since the mixer's own answer below would be false for a closed id
    // even if the sound went on.
    EXPECT_EQ(Mix_Playing(channel), 0);
    // This call is also what makes the mixer log the unknown channel checked next.
    EXPECT_FALSE(mixer->IsPlaying(channel));
    EXPECT_TRUE(captured.Contains("unknown channel"));
    EXPECT_NE(mixer->OpenChannel(), channel);
}

TEST_F(SdlMixerTest, SecondMixerPlaysSilentlyAndLeavesTheDeviceToTheFirst) {
    Mixer::Channel music = mixer->OpenChannel();
    mixer->Play(music, tune, 1.0f, true);
    {
        // The block destroys the second mixer before the checks that follow, so they also cover
        // its closing.
        CapturedLog second_log;
        std::unique_ptr<Mixer> second = OpenSdlMixer(second_log.log(), [] { return 0.0; });
        EXPECT_NE(dynamic_cast<RecordingMixer*>(second.get()), nullptr);
        EXPECT_TRUE(second_log.Contains("already held"));
    }
    EXPECT_TRUE(mixer->IsPlaying(music));
    // Mix_QuerySpec returns how many times the device has been opened: 1 means the second mixer
    // neither opened it again nor closed it.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1);
}

TEST(SdlMixerWithoutDeviceTest, PlaysSilentlyOnTheGameClock) {
    struct Case {
        const char* driver;
        bool start_audio;
    };
    // Two ways to be without a device: a driver SDL does not know, so starting audio fails, and a
    // working driver with audio never started.
    for (Case c : {Case{"no-such-sound-driver", true}, Case{"dummy", false}}) {
        ScopedEnvironment driver("SDL_AUDIODRIVER", c.driver);
        // Audio left running by an earlier test would give the mixer a device and make this test
        // pointless.
        ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        const bool started = c.start_audio && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        EXPECT_FALSE(started) << c.driver;

        CapturedLog captured;
        // Declared before the mixer, whose clock reads it by reference for as long as the mixer
        // lives.
        double now = 0;
        std::unique_ptr<Mixer> mixer = OpenSdlMixer(captured.log(), [&now] { return now; });
        auto* silent = dynamic_cast<RecordingMixer*>(mixer.get());
        ASSERT_NE(silent, nullptr) << c.driver;
        EXPECT_EQ(LinesWith(captured, "no sound device"), 1u) << c.driver;
        EXPECT_EQ(captured.lines().size(), 1u) << c.driver;

        Mixer::Channel channel = mixer->OpenChannel();
        // No such file exists; only the clip's stated length counts. It starts at 0 and lasts 0.5
        // s, so it is over once the clock reads 0.5.
        mixer->Play(channel, MakeClip("coin", "coin.wav", 0.5), 1.0f, false);
        EXPECT_TRUE(mixer->IsPlaying(channel)) << c.driver;
        now = 0.5;
        EXPECT_FALSE(mixer->IsPlaying(channel)) << c.driver;
        EXPECT_TRUE(silent->record().empty()) << c.driver;

        // Released before audio is shut down, in the same order as the fixture's TearDown.
        mixer.reset();
        if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace
}  // namespace meadow
