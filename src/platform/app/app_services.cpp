/*
 * Stands between the controllers and the backend for quitting, web pages, language media and
 * photos. The backend's part is held in std::function members that may be empty, and each request
 * then answers by itself instead of failing. RequestQuit only raises a flag; the notice to
 * listeners is a separate step, SendQuitNotice.
 */
#include "platform/app/app_services.h"

#include <cstdio>
#include <utility>

#include "platform/app/web_address.h"

namespace meadow {
namespace {

// A refused address may be hostile; show it without letting its control
// bytes forge extra log lines, and without letting it flood the log.
std::string ForLog(std::string_view address) {
    constexpr std::size_t kMaxShown = 200;
    std::string out = "'";
    for (char c : address.substr(0, kMaxShown)) {
        // Bytes from 0x80 up are negative where char is signed and would pass for control bytes
        // without this cast. A newline comes out as \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += address.size() > kMaxShown ? "'..." : "'";
    return out;
}

}  // namespace

AppServices::AppServices(Log& log, std::uint64_t seed, UrlOpener opener)
    : log_(log), random_(seed), opener_(std::move(opener)) {}

void AppServices::RequestQuit() {
    if (quit_requested_) return;
    quit_requested_ = true;
    log_.Info("quit requested");
}

void AppServices::SendQuitNotice() {
    if (quit_notice_sent_) return;
    // Set before sending, so a listener that leads back here does not start a second round.
    quit_notice_sent_ = true;
    quit_notice_.Send();
}

bool AppServices::OpenWebAddress(std::string_view address) {
    if (!IsSafeWebAddress(address)) {
        log_.Warning("refused to open web address " + ForLog(address) + ": only http and https pages may be opened");
        return false;
    }
    const std::string safe(address);
    if (!opener_) {
        log_.Warning("no browser is available to open " + ForLog(safe));
        return false;
    }
    log_.Info("opening web address " + ForLog(safe));
    const bool opened = opener_(safe);
    if (!opened) log_.Warning("the browser could not open " + ForLog(safe));
    return opened;
}

void AppServices::FetchLanguagePack(const std::string& code, std::function<void(bool ready)> done) {
    if (!language_pack_fetcher_) {
        done(true);
        return;
    }
    language_pack_fetcher_(code, std::move(done));
}

void AppServices::PickPhotos(std::function<void(int added)> done) {
    if (!photo_picker_) {
        log_.Warning("photos cannot be added from inside the game here");
        if (done) done(0);
        return;
    }
    // The answer can come long after this call returns, and the lambda holds `this`, so the
    // services must outlive a pending pick.
    photo_picker_([this, done = std::move(done)](int added) {
        if (added > 0) photos_added_notice_.Send();
        if (done) done(added);
    });
}

}  // namespace meadow
