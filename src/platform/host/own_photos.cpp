/*
 * Lists the picture files in two subfolders of the data folder: the card copies as pictures ready
 * to show, the dropped photos as bare paths. Both functions go the same way: no data folder or no
 * real subfolder gives an empty result, and links are passed over. Neither opens a file, so a name
 * in the result says nothing about what the file holds.
 */
#include "platform/host/own_photos.h"

#include <algorithm>
#include <system_error>

namespace meadow {

std::vector<Picture> OwnPhotoCards(const std::filesystem::path& data_folder) {
    namespace fs = std::filesystem;
    std::vector<Picture> cards;
    if (data_folder.empty()) return cards;
    const fs::path folder = data_folder / kPhotoCardsFolder;
    std::error_code error;
    // A link in the folder's place could show pictures from anywhere.
    if (!fs::is_directory(fs::symlink_status(folder, error))) return cards;
    // With `error` given, a folder that cannot be opened yields an iterator already at its end, so
    // the loop does not run.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const fs::path& file = entry.path();
        // is_regular_file follows links, so a link to a picture would pass without the is_symlink
        // test. The ending is compared exactly: "cat.png" is taken, "cat.PNG" is not.
        if (file.extension() != ".png" || !entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        cards.push_back(Picture{.name = file.stem().string(),
                                .file = file.string(),
                                .width = kPhotoCardWorldWidth,
                                .height = kPhotoCardWorldHeight});
    }
    // A directory is listed in no set order; sorting gives the same cards in the same order each
    // time.
    std::sort(cards.begin(), cards.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
    return cards;
}

std::set<std::filesystem::path> DroppedPhotos(const std::filesystem::path& data_folder) {
    namespace fs = std::filesystem;
    std::set<fs::path> photos;
    if (data_folder.empty()) return photos;
    const fs::path drop = data_folder / kPhotosDropFolder;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(drop, error))) return photos;
    for (const fs::directory_entry& entry : fs::directory_iterator(drop, error))
        if (entry.is_regular_file(error) && !entry.is_symlink(error)) photos.insert(entry.path());
    return photos;
}

}  // namespace meadow
