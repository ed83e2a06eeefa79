/*
 * Takes chosen pictures from the page one at a time and saves each new one as a card. For each
 * file the calls run Room, Consider and, if that returned true, Room again with TakeSquare, or
 * else Undecodable; Finish closes the whole choice. The steps share bytes_, file_name_ and copy_,
 * so two files must not be interleaved.
 */
#include "platform/web/browser_photos.h"

#include <SDL_image.h>

#include <system_error>
#include <utility>

#include "platform/app/log_text.h"
#include "platform/host/own_photos.h"
#include "platform/sdl/photo_import.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/web/browser_page.h"

namespace meadow {

BrowserPhotos::BrowserPhotos(std::filesystem::path data_folder, Log& log)
    : data_folder_(std::move(data_folder)), log_(log) {}

void BrowserPhotos::Pick(void* game, std::function<void(int added)> done) {
    // A picker closed without a word leaves the last ask unanswered; the
    // newest ask is the one that hears.
    done_ = std::move(done);
    added_ = 0;
    AskPageForPhotos(game, PhotoSquareSide());
}

unsigned char* BrowserPhotos::Room(std::size_t bytes) {
    // Only remembered here, as the file's name is not known until Consider, which logs the reason.
    too_large_ = bytes > kMostPictureFileBytes;
    bytes_.assign(too_large_ ? 0 : bytes, 0);
    return too_large_ || bytes == 0 ? nullptr : bytes_.data();
}

void BrowserPhotos::Skip(const std::string& why) {
    log_.Warning("photo " + Quoted(file_name_) + " is skipped: " + why);
}

bool BrowserPhotos::Consider(const std::string& file_name) {
    file_name_ = file_name;
    if (too_large_) {
        Skip("larger than " + std::to_string(kMostPictureFileBytes / kMebibyte) + " MiB");
        return false;
    }
    int orientation = 1;  // the page turns the picture itself
    if (const std::string problem = PhotoProblem(bytes_, orientation); !problem.empty()) {
        Skip(problem);
        return false;
    }
    // The name must be worked out now, from the original file's bytes: the next Room overwrites
    // them with the square, and TakeSquare saves to this path.
    copy_ = data_folder_ / kPhotoCardsFolder / PhotoCardName(bytes_);
    std::error_code error;
    return !std::filesystem::is_regular_file(copy_, error);
}

bool BrowserPhotos::TakeSquare() {
    // The final 1 lets SDL_image close the stream itself. The surface has its own pixels, so the
    // bytes can be dropped right after.
    SurfacePtr square(IMG_Load_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1));
    bytes_.clear();
    if (!square) {
        Skip(std::string("its picture could not be read back (") + IMG_GetError() + ")");
        return false;
    }
    std::string why;
    if (!SavePhotoCard(*square, copy_, why)) {
        Skip(why);
        return false;
    }
    ++added_;
    return true;
}

void BrowserPhotos::Undecodable(const std::string& why) {
    Skip("cannot be decoded (" + (why.empty() ? std::string("no reason given") : why) + ")");
}

void BrowserPhotos::Finish() {
    if (added_ > 0) {
        log_.Info("added " + std::to_string(added_) + " of the family's photos");
        CopyProgressToBrowserStorage();
    }
    // The count and the callback are taken out before the call, so done may start a new Pick, and
    // a second Finish calls nobody. A choice that added nothing still reports 0.
    const int added = std::exchange(added_, 0);
    if (auto done = std::exchange(done_, {})) done(added);
}

}  // namespace meadow
