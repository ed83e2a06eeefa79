#pragma once
// Where the family's own photos live in the game's data folder, and the
// pictures the game deals from them. A grown-up puts photos into `photos/`
// (or names them with --add-photos); the game keeps its own card-sized copy
// of each in `photo-cards/`, and only those copies are ever shown: the
// originals stay where they are, and nothing is sent anywhere.

#include <filesystem>
#include <set>
#include <vector>

#include "platform/scene/components.h"

namespace meadow {

inline constexpr const char* kPhotosDropFolder = "photos";
inline constexpr const char* kPhotoCardsFolder = "photo-cards";
// A photo card is drawn at the size of every other card face.
inline constexpr int kPhotoCardWidth = 208;
inline constexpr int kPhotoCardHeight = 260;
inline constexpr float kPhotoCardWorldWidth = 1.6f;
inline constexpr float kPhotoCardWorldHeight = 2.0f;

// The game's copies in `data_folder`, in the order of their names, one
// picture each; none when the folder is empty or is not a real folder.
std::vector<Picture> OwnPhotoCards(const std::filesystem::path& data_folder);

// The files a grown-up has put into `photos/` in `data_folder` (regular
// files only, never a link); none when there is no such real folder.
std::set<std::filesystem::path> DroppedPhotos(const std::filesystem::path& data_folder);

}  // namespace meadow
