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

namespace meadow {

struct PhotoImport {
    bool ok = false;
    // Where the copy is (when ok), or why the photo was skipped.
    std::filesystem::path copy;
    std::string why;
};

// SDL's image library must be started (SdlLibraries) before either call.
PhotoImport ImportPhoto(const std::filesystem::path& photo, const std::filesystem::path& data_folder);

// Every picture in the data folder's `photos/` that has no card yet gets
// one; each photo skipped gets one log line. Returns how many were added.
int ImportDroppedPhotos(const std::filesystem::path& data_folder, Log& log);

}  // namespace meadow
