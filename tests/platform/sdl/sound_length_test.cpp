#include "platform/sdl/sound_length.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "platform/sdl/sdl_mixer.h"
#include "support/ogg_pages.h"
#include "support/scene_files.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;

FileBytes Joined(FileBytes a, const FileBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

FileBytes FirstBytes(FileBytes file, std::size_t count) {
    file.resize(count);
    return file;
}

// A WAV file of `data_bytes` of silence, sampled as the format says.
FileBytes Wav(unsigned format_tag, unsigned channels, unsigned rate, unsigned bits, std::size_t data_bytes,
              std::uint32_t data_size_said = 0) {
    FileBytes file;
    testing::AppendText(file, "RIFF");
    testing::AppendLittleEndian(file, 0, 4);  // read by nobody
    testing::AppendText(file, "WAVE");
    // A chunk of odd size first, padded to even, as other programs write.
    testing::AppendText(file, "LIST");
    testing::AppendLittleEndian(file, 3, 4);
    file.insert(file.end(), {'a', 'b', 'c', 0});
    testing::AppendText(file, "fmt ");
    testing::AppendLittleEndian(file, 16, 4);
    testing::AppendLittleEndian(file, format_tag, 2);
    testing::AppendLittleEndian(file, channels, 2);
    testing::AppendLittleEndian(file, rate, 4);
    testing::AppendLittleEndian(file, rate * channels * bits / 8, 4);
    testing::AppendLittleEndian(file, channels * bits / 8, 2);
    testing::AppendLittleEndian(file, bits, 2);
    testing::AppendText(file, "data");
    testing::AppendLittleEndian(file, data_size_said ? data_size_said : data_bytes, 4);
    file.insert(file.end(), data_bytes, 0);
    return file;
}

struct LengthCase {
    const char* name;
    FileBytes file;
    double seconds = 0;
    double most_seconds = 0;
    const char* refusal = nullptr;  // found in why, when the file is refused
};
std::ostream& operator<<(std::ostream& out, const LengthCase& c) { return out << c.name; }

class SoundLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SoundLengthTest, IsReadFromTheHeadersAlone) {
    const LengthCase& c = GetParam();
    std::string why;
    const std::optional<SoundLength> length = ReadSoundLength(c.file, why);
    if (c.refusal) {
        EXPECT_FALSE(length);
        EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        return;
    }
    ASSERT_TRUE(length) << why;
    EXPECT_NEAR(length->seconds, c.seconds, 1e-6);
    EXPECT_NEAR(length->most_seconds, c.most_seconds, 1e-6);
}

// Each packet of an Ogg file counted as half a long block (1024 samples),
// its identification header with them.
constexpr double PacketSeconds(int packets, double rate) { return (packets + 1) * 1024 / rate; }

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundLengthTest,
    ::testing::Values(
        LengthCase{"half_a_second_ogg", testing::VorbisFile(22050, 11025, 20), 0.5, PacketSeconds(20, 22050)},
        LengthCase{"an_hour_by_its_last_page", testing::VorbisFile(8000, 3600 * 8000, 3), 3600, PacketSeconds(3, 8000)},
        // The last page says half a second; its packets can make 93.
        LengthCase{"packets_far_beyond_its_length", testing::VorbisFile(22050, 11025, 2000), 0.5,
                   PacketSeconds(2000, 22050)},
        // Garbage before a page, which a decoder skips to find it.
        LengthCase{"a_page_after_garbage",
                   Joined(Joined(testing::VorbisFile(22050, 11025, 20), FileBytes(100, 'x')),
                          testing::OggPage(0, -1, 7, std::vector<FileBytes>(200, FileBytes(20, 0)))),
                   0.5, PacketSeconds(220, 22050)},
        LengthCase{"a_second_stream",
                   Joined(testing::VorbisFile(22050, 11025, 20), testing::VorbisFile(1, 11025, 20, 8)), 0, 0,
                   "more than one stream"},
        LengthCase{"opus_not_vorbis",
                   testing::OggPage(testing::kBeginsStream, 0, 7, {FileBytes{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd'}}),
                   0, 0, "not of Vorbis sound"},
        LengthCase{"no_sample_rate", testing::VorbisFile(0, 11025, 20), 0, 0, "broken header"},
        LengthCase{"first_page_cut_off", FirstBytes(testing::VorbisFile(22050, 11025, 20), 40), 0, 0,
                   "not of Vorbis sound"},
        LengthCase{"pcm_wav", Wav(1, 1, 22050, 16, 44100), 1, 1},
        LengthCase{"adpcm_wav", Wav(0x11, 2, 8000, 4, 8000), 1, 1},
        // A size larger than the file: only what is there can be decoded.
        LengthCase{"data_said_longer_than_the_file", Wav(1, 1, 22050, 16, 22050, 0xffffffff), 0.5, 0.5},
        LengthCase{"wav_of_no_format", Wav(1, 1, 22050, 0, 100), 0, 0, "broken format"},
        LengthCase{"wav_cut_before_its_data", FirstBytes(Wav(1, 1, 22050, 16, 10), 40), 0, 0,
                   "without its format or its sound"},
        LengthCase{"neither_kind", FileBytes{'f', 'L', 'a', 'C', 0, 0, 0, 0}, 0, 0, "not an Ogg Vorbis or WAV"}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's own clips, made by its media tools, read at their catalogue
// length, and every short one may be decoded whole.
TEST(SoundLengthOfTheGamesClipsTest, MatchesTheCatalogue) {
    char* base = SDL_GetBasePath();
    const fs::path media = fs::path(base ? base : "") / "media";
    SDL_free(base);
    const nlohmann::json manifest = testing::ReadJsonFile(media / "media.json");
    ASSERT_TRUE(manifest.contains("clips"));
    int short_clips = 0;
    for (const auto& [id, clip] : manifest["clips"].items()) {
        std::ifstream in(media / clip["file"].get<std::string>(), std::ios::binary);
        const FileBytes file((std::istreambuf_iterator<char>(in)), {});
        std::string why;
        const std::optional<SoundLength> length = ReadSoundLength(file, why);
        ASSERT_TRUE(length) << id << ": " << why;
        const double duration = clip["duration"].get<double>();
        EXPECT_NEAR(length->seconds, duration, 0.01) << id;
        if (duration >= SdlMixer::kStreamedFromSeconds) continue;
        ++short_clips;
        EXPECT_LE(length->seconds, SdlMixer::kLongestDecodedSeconds) << id;
        EXPECT_LE(length->most_seconds, SdlMixer::kMostDecodedSeconds) << id;
    }
    EXPECT_GT(short_clips, 0);
}

}  // namespace
}  // namespace meadow
