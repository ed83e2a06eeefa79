#pragma once
// Ogg Vorbis files made page by page, for tests of what the game reads from
// a sound file's headers before it decodes any of it. Checksums are left
// zero and the audio packets are filler: these files say how long they are
// without holding any sound.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace meadow::testing {

using FileBytes = std::vector<unsigned char>;

inline constexpr unsigned char kBeginsStream = 0x02;

// The lowest `count` bytes of `value` (at most 8), lowest first.
inline void AppendLittleEndian(FileBytes& bytes, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

inline void AppendText(FileBytes& bytes, std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

// One page holding `packets` whole.
inline FileBytes OggPage(unsigned char flags, std::int64_t granule, std::uint32_t serial,
                         const std::vector<FileBytes>& packets) {
    FileBytes sizes, body;
    for (const FileBytes& packet : packets) {
        sizes.insert(sizes.end(), packet.size() / 255, 255);
        sizes.push_back(static_cast<unsigned char>(packet.size() % 255));
        body.insert(body.end(), packet.begin(), packet.end());
    }
    FileBytes page;
    AppendText(page, "OggS");
    page.push_back(0);  // version
    page.push_back(flags);
    AppendLittleEndian(page, static_cast<std::uint64_t>(granule), 8);
    AppendLittleEndian(page, serial, 4);
    AppendLittleEndian(page, 0, 4);  // page number
    AppendLittleEndian(page, 0, 4);  // checksum
    page.push_back(static_cast<unsigned char>(sizes.size()));
    page.insert(page.end(), sizes.begin(), sizes.end());
    page.insert(page.end(), body.begin(), body.end());
    return page;
}

// The packet that opens a Vorbis stream; `block_powers` holds the short and
// the long block's size as powers of two (256 and 2048 here, as the game's
// files have them).
inline FileBytes VorbisIdentification(std::uint32_t sample_rate, unsigned char block_powers = 0xb8) {
    FileBytes packet;
    AppendText(packet, "\x01vorbis");
    AppendLittleEndian(packet, 0, 4);  // version
    packet.push_back(1);               // channels
    AppendLittleEndian(packet, sample_rate, 4);
    packet.insert(packet.end(), 12, 0);  // three bitrates, none said
    packet.push_back(block_powers);
    packet.push_back(1);  // framing
    return packet;
}

// A stream's first page, then `audio_packets` filler packets on pages of up
// to 200, the last ending at sample `last_sample`.
inline FileBytes VorbisFile(std::uint32_t sample_rate, std::int64_t last_sample, int audio_packets,
                            std::uint32_t serial = 7) {
    FileBytes file = OggPage(kBeginsStream, 0, serial, {VorbisIdentification(sample_rate)});
    for (int done = 0; done < audio_packets;) {
        const int on_page = std::min(200, audio_packets - done);
        done += on_page;
        const FileBytes page = OggPage(0, done == audio_packets ? last_sample : -1, serial,
                                       std::vector<FileBytes>(static_cast<std::size_t>(on_page), FileBytes(20, 0x55)));
        file.insert(file.end(), page.begin(), page.end());
    }
    return file;
}

inline void WriteFileBytes(const std::filesystem::path& path, const FileBytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace meadow::testing
