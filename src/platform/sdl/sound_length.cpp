#include "platform/sdl/sound_length.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace meadow {
namespace {

using Bytes = std::span<const unsigned char>;

bool StartsWith(Bytes bytes, std::string_view start) {
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

std::uint64_t LittleEndian(Bytes bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = value << 8 | bytes[at + i];
    return value;
}

// An Ogg page: a header of 27 bytes, a table of segment sizes, then the
// segments. A packet ends with the first segment shorter than 255 bytes.
struct OggPage {
    static constexpr std::size_t kHeaderBytes = 27;
    static constexpr unsigned char kBeginsStream = 0x02;

    unsigned char flags = 0;
    std::int64_t granule = -1;  // samples of sound up to the page's end; -1: none ends on it
    std::uint32_t serial = 0;
    Bytes segment_sizes;
    Bytes body;  // as much of it as the file holds
};

std::optional<OggPage> PageAt(Bytes file, std::size_t at) {
    const Bytes rest = file.subspan(at);
    if (rest.size() < OggPage::kHeaderBytes || !StartsWith(rest, "OggS") || rest[4] != 0) return std::nullopt;
    const std::size_t segments = rest[26];
    if (rest.size() < OggPage::kHeaderBytes + segments) return std::nullopt;
    OggPage page;
    page.flags = rest[5];
    page.granule = static_cast<std::int64_t>(LittleEndian(rest, 6, 8));
    page.serial = static_cast<std::uint32_t>(LittleEndian(rest, 14, 4));
    page.segment_sizes = rest.subspan(OggPage::kHeaderBytes, segments);
    std::size_t body_size = 0;
    for (unsigned char size : page.segment_sizes) body_size += size;
    const Bytes after = rest.subspan(OggPage::kHeaderBytes + segments);
    page.body = after.first(std::min(body_size, after.size()));
    return page;
}

// The identification header, the first page's only packet: "\x01vorbis",
// the version, channels, sample rate, three bitrates, then the two block
// sizes as powers of two in one byte.
struct VorbisStream {
    double sample_rate = 0;
    std::size_t long_block = 0;
};

std::optional<VorbisStream> ReadIdentification(Bytes packet, std::string& why) {
    if (packet.size() < 30 || !StartsWith(packet, "\x01vorbis")) {
        why = "an Ogg file, but not of Vorbis sound";
        return std::nullopt;
    }
    const std::uint64_t version = LittleEndian(packet, 7, 4);
    const unsigned channels = packet[11];
    const std::uint64_t rate = LittleEndian(packet, 12, 4);
    const unsigned short_power = packet[28] & 0x0f, long_power = packet[28] >> 4;
    if (version != 0 || channels == 0 || rate == 0 || short_power < 6 || long_power > 13 ||
        short_power > long_power) {
        why = "an Ogg Vorbis file with a broken header";
        return std::nullopt;
    }
    return VorbisStream{static_cast<double>(rate), std::size_t{1} << long_power};
}

// Every page is looked at, wherever it starts: a decoder that loses its
// place looks for the next "OggS" as well, so a page hidden after garbage,
// or inside another page, still counts towards what decoding can make.
std::optional<SoundLength> ReadOggLength(Bytes file, std::string& why) {
    const std::optional<OggPage> first = PageAt(file, 0);
    if (!first || !(first->flags & OggPage::kBeginsStream)) {
        why = "an Ogg file that does not begin with its stream";
        return std::nullopt;
    }
    const std::optional<VorbisStream> stream = ReadIdentification(first->body, why);
    if (!stream) return std::nullopt;

    std::int64_t last_sample = 0;
    std::uint64_t packets = 0;  // the three header packets too: a little more, never less
    constexpr std::string_view kCapture = "OggS";
    for (auto at = file.begin(); (at = std::search(at, file.end(), kCapture.begin(), kCapture.end())) != file.end();
         ++at) {
        const std::optional<OggPage> page = PageAt(file, static_cast<std::size_t>(at - file.begin()));
        if (!page) continue;
        if (at != file.begin() && (page->flags & OggPage::kBeginsStream)) {
            why = "an Ogg file of more than one stream";
            return std::nullopt;
        }
        packets += static_cast<std::uint64_t>(std::count_if(page->segment_sizes.begin(), page->segment_sizes.end(),
                                                            [](unsigned char size) { return size < 255; }));
        if (page->serial == first->serial) last_sample = std::max(last_sample, page->granule);
    }
    // A Vorbis packet decodes to at most half a long block.
    const double most_samples = static_cast<double>(packets) * static_cast<double>(stream->long_block / 2);
    return SoundLength{static_cast<double>(last_sample) / stream->sample_rate, most_samples / stream->sample_rate};
}

// A WAV file: "RIFF", a size, "WAVE", then chunks, each a name, a size and
// its bytes (padded to an even count); "fmt " says how "data" is sampled.
std::optional<SoundLength> ReadWavLength(Bytes file, std::string& why) {
    std::optional<Bytes> format, data;
    for (std::size_t at = 12; file.size() - at >= 8;) {
        const std::uint64_t size = LittleEndian(file, at + 4, 4);
        const Bytes body = file.subspan(at + 8, std::min<std::uint64_t>(size, file.size() - at - 8));
        if (StartsWith(file.subspan(at), "fmt ")) format = body;
        if (StartsWith(file.subspan(at), "data")) data = body;
        if (size + (size & 1) >= file.size() - at - 8) break;
        at += 8 + size + (size & 1);
    }
    if (!format || !data || format->size() < 16) {
        why = "a WAV file without its format or its sound";
        return std::nullopt;
    }
    const std::uint64_t channels = LittleEndian(*format, 2, 2);
    const std::uint64_t rate = LittleEndian(*format, 4, 4);
    const std::uint64_t bits = LittleEndian(*format, 14, 2);
    if (channels == 0 || rate == 0 || bits == 0) {
        why = "a WAV file with a broken format";
        return std::nullopt;
    }
    // Every sample takes `bits` of the data, a compressed one (4-bit ADPCM)
    // with its block headers more: this is the most the data can hold.
    const double seconds =
        static_cast<double>(data->size()) * 8 / static_cast<double>(bits * channels) / static_cast<double>(rate);
    return SoundLength{seconds, seconds};
}

}  // namespace

std::optional<SoundLength> ReadSoundLength(std::span<const unsigned char> file, std::string& why) {
    if (StartsWith(file, "OggS")) return ReadOggLength(file, why);
    if (StartsWith(file, "RIFF") && StartsWith(file.subspan(std::min<std::size_t>(8, file.size())), "WAVE"))
        return ReadWavLength(file, why);
    why = "not an Ogg Vorbis or WAV sound";
    return std::nullopt;
}

}  // namespace meadow
