#pragma once
// What the frame loop hands every controller: the log, the game's dice, the
// way to ask for the application to end, and the one door to the web.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/app/log.h"
#include "platform/app/notice.h"
#include "platform/app/random.h"

namespace meadow {

// The backend's way to show a web page; returns whether it managed to.
using UrlOpener = std::function<bool(const std::string&)>;

// The backend's way to make a language's media (its voices, its words) ready
// in the media folder: `done` is called once, with whether they are there.
// A desktop has every language on disk; a browser downloads one when it is
// first chosen, so `done` may come frames later.
using LanguagePackFetcher = std::function<void(const std::string& code, std::function<void(bool ready)> done)>;

// The backend's way to let a grown-up add the family's photos from the
// device (a browser's file picker): `done` is called once, with how many new
// photo cards were saved, when the chosen photos have been looked at (or
// none were chosen). It must be asked within the grown-up's own press.
using PhotoPicker = std::function<void(std::function<void(int added)> done)>;

class AppServices {
public:
    // Without an opener (a headless run, a kiosk) no web page can be shown.
    AppServices(Log& log, std::uint64_t seed, UrlOpener opener = {});
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    Log& log() { return log_; }
    Random& random() { return random_; }

    // Controllers subscribe to save or tidy up before the application ends.
    Notice<>& quit_notice() { return quit_notice_; }
    // The application goes to the background or is being ended by the
    // system, which may not come back to it: save progress now.
    Notice<>& background_notice() { return background_notice_; }
    // Whether the game can end itself. A browser tab cannot be closed by
    // the page in it, so there the game offers no way to quit.
    bool quit_available() const { return quit_available_; }
    void set_quit_available(bool available) { quit_available_ = available; }
    // Asks the frame loop to stop at the end of this frame.
    void RequestQuit();
    bool quit_requested() const { return quit_requested_; }
    // Called by the frame loop as the application ends; listeners hear it once
    // even if the loop ends along two paths.
    void SendQuitNotice();

    // Opens only addresses that pass IsSafeWebAddress; false when refused or
    // when the backend could not open it.
    bool OpenWebAddress(std::string_view address);

    // Makes the language's media ready, then calls `done`; without a fetcher
    // (desktop, headless) it calls `done(true)` at once.
    void FetchLanguagePack(const std::string& code, std::function<void(bool ready)> done);
    void set_language_pack_fetcher(LanguagePackFetcher fetcher) { language_pack_fetcher_ = std::move(fetcher); }

    // Whether photos can be added from inside the game; a desktop adds them
    // from its command line or its photos folder instead.
    bool photo_picking_available() const { return static_cast<bool>(photo_picker_); }
    void set_photo_picker(PhotoPicker picker) { photo_picker_ = std::move(picker); }
    // Lets a grown-up choose photos, then calls `done` with how many new
    // cards were saved; `photos_added_notice` is sent first when any were.
    void PickPhotos(std::function<void(int added)> done);
    Notice<>& photos_added_notice() { return photos_added_notice_; }

private:
    Log& log_;
    Random random_;
    UrlOpener opener_;
    LanguagePackFetcher language_pack_fetcher_;
    PhotoPicker photo_picker_;
    Notice<> photos_added_notice_;
    Notice<> quit_notice_;
    Notice<> background_notice_;
    bool quit_available_ = true;
    bool quit_requested_ = false;
    bool quit_notice_sent_ = false;
};

}  // namespace meadow
