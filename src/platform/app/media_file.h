#pragma once
// Opening the game's media files (pictures, sounds, the music, the font)
// only when each is what it should be: a regular file of a sane size. A
// pipe in a picture's place would block the game for ever, a device could
// feed it without end, and a huge file would take all its memory. The file
// is checked again on the descriptor that was opened, so nothing can be
// swapped in between the check and the reading.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace meadow {

inline constexpr std::size_t kMebibyte = 1024 * 1024;
// The most each kind of file may be. The game's own are far smaller: its
// largest picture and its music are a third of a megabyte or less, its font
// two thirds of one.
inline constexpr std::size_t kMostPictureFileBytes = 64 * kMebibyte;
// Ten seconds of 48 kHz stereo WAV in 32-bit samples fit twice over.
inline constexpr std::size_t kMostEffectFileBytes = 8 * kMebibyte;
inline constexpr std::size_t kMostMusicFileBytes = 64 * kMebibyte;
inline constexpr std::size_t kMostFontFileBytes = 32 * kMebibyte;

using MediaBytes = std::vector<unsigned char>;

// The whole file, or nothing, with `why` saying what is wrong with it.
std::optional<MediaBytes> ReadMediaFile(const std::filesystem::path& file, std::size_t most_bytes, std::string& why);

// The file opened for reading a little at a time (the music as it plays,
// the font as it draws), or null, with `why` saying why. The caller closes
// it.
std::FILE* OpenMediaFileStream(const std::filesystem::path& file, std::size_t most_bytes, std::string& why);

}  // namespace meadow
