#pragma once
// The family's photos, added in the browser. A grown-up's press in the
// corner asks the page to open its file picker (web/pre.js), which a browser
// allows only within that press. The page decodes each chosen picture itself
// (the browser reads JPEG and turns it the way the camera was held), crops
// the square around its centre and hands over that square; the game frames it
// into a card, names it after the photo's bytes as the desktop does, and
// keeps it in the kept folder's photo-cards/, copied into IndexedDB. The
// photos never leave the device.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/app/log.h"
#include "platform/app/media_file.h"

namespace meadow {

class BrowserPhotos {
public:
    BrowserPhotos(std::filesystem::path data_folder, Log& log);

    // The photo picker of AppServices: asks the page to open its picker for
    // `game` (the handle the page calls back with).
    void Pick(void* game, std::function<void(int added)> done);

    // What the page hands over, for one chosen file after another. First
    // room for the file's bytes (null when it is too large to look at);
    unsigned char* Room(std::size_t bytes);
    // then whether the page should decode it: false when it is skipped (with
    // a log line saying why) or is a card already;
    bool Consider(const std::string& file_name);
    // then the upright square the page made of it, as a PNG in new Room,
    bool TakeSquare();
    // or why the page could not decode it.
    void Undecodable(const std::string& why);
    // The choice is over: the new cards are copied into IndexedDB and the
    // one who asked hears how many there are.
    void Finish();

private:
    void Skip(const std::string& why);

    std::filesystem::path data_folder_;
    Log& log_;
    std::function<void(int added)> done_;
    MediaBytes bytes_;
    bool too_large_ = false;
    std::string file_name_;         // the file now being looked at, for the log
    std::filesystem::path copy_;    // and where its card goes
    int added_ = 0;
};

}  // namespace meadow
