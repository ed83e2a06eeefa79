#pragma once
// Turning a family photo into one of the game's cards: the file is checked
// from its first bytes (a PNG or JPEG picture of a size that can be decoded
// safely), decoded, turned the way the camera was held, cropped to the
// square around its centre, scaled into a card's frame and saved as the
// game's own PNG copy in the data folder. The copy is named after the
// photo's bytes, so the same photo added twice is one card, and never after
// the original's path.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/log.h"
#include "platform/app/media_file.h"

struct SDL_Surface;

namespace meadow {

struct PhotoImport {
    bool ok = false;
    // Where the copy is (when ok), or why the photo was skipped.
    std::filesystem::path copy;
    std::string why;
};

// The file name of the card made from a photo with these bytes, wherever
// the photo came from.
std::string PhotoCardName(const MediaBytes& bytes);

// Why a photo with these bytes must not be decoded (empty when it may), from
// its first bytes alone; `orientation` is set to the EXIF turn it asks for.
std::string PhotoProblem(const MediaBytes& bytes, int& orientation);

// The side in pixels of the photo on its card: a square of this size is
// framed as it is, without scaling.
int PhotoSquareSide();

// Frames a photo already turned upright and cropped square into a card and
// saves it as `copy`; false, with `why`, when it could not. A browser
// decodes and crops the photo itself, and hands over only this square.
bool SavePhotoCard(SDL_Surface& upright_square, const std::filesystem::path& copy, std::string& why);

// SDL's image library must be started (SdlLibraries) before any call that
// decodes or saves.
PhotoImport ImportPhoto(const std::filesystem::path& photo, const std::filesystem::path& data_folder);

// Every picture in the data folder's `photos/` that has no card yet gets
// one; each photo skipped gets one log line. Returns how many were added.
int ImportDroppedPhotos(const std::filesystem::path& data_folder, Log& log);

}  // namespace meadow
