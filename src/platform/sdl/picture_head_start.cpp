/*
 * Worker threads claim files in list order and put each decoded picture in a map, from which Take
 * moves it out to the caller. One mutex guards the shared state, and decoding runs outside it.
 * Drop ends both the work and the waits.
 */
#include "platform/sdl/picture_head_start.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <utility>

namespace meadow {

PictureHeadStart::PictureHeadStart(std::vector<std::string> files) : files_(std::move(files)) {
    // SDL_image starts its PNG support itself on first use; started here,
    // once, the threads never race to start it.
    IMG_Init(IMG_INIT_PNG);
    const std::size_t threads = std::min<std::size_t>(files_.size(), PictureDecoder::DefaultThreads());
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

PictureHeadStart::~PictureHeadStart() {
    // Dropping first makes the workers stop after the picture in hand; otherwise the joins would
    // wait for the whole list.
    Drop();
    for (std::thread& thread : threads_) thread.join();
}

void PictureHeadStart::Work() {
    std::unique_lock lock(mutex_);
    while (!dropped_ && next_ < files_.size()) {
        const std::string file = files_[next_++];
        lock.unlock();
        PictureDecoder::Whole whole = PictureDecoder::DecodeWhole(file);
        lock.lock();
        // A file listed twice may already have been taken, or a drop may have come during
        // decoding; this copy is then discarded but still counted as finished.
        if (!dropped_ && std::find(gone_.begin(), gone_.end(), file) == gone_.end())
            ready_.insert_or_assign(file, std::move(whole));
        ++finished_;
        decoded_.notify_all();
    }
    // SDL keeps a failed decoding's error for this thread, and frees it by
    // itself only for threads of its own.
    SDL_TLSCleanup();
}

std::optional<PictureDecoder::Whole> PictureHeadStart::Take(const std::string& file) {
    std::unique_lock lock(mutex_);
    const auto place = std::find(files_.begin(), files_.end(), file);
    if (dropped_ || place == files_.end() || std::find(gone_.begin(), gone_.end(), file) != gone_.end())
        return std::nullopt;
    // A failed decoding is stored too, so it also ends this wait and hands its error to the
    // caller.
    decoded_.wait(lock, [&] { return dropped_ || ready_.contains(file); });
    auto found = ready_.find(file);
    if (found == ready_.end()) return std::nullopt;
    PictureDecoder::Whole whole = std::move(found->second);
    ready_.erase(found);
    gone_.push_back(file);
    return whole;
}

void PictureHeadStart::WaitUntilDecoded() {
    std::unique_lock lock(mutex_);
    decoded_.wait(lock, [this] { return dropped_ || finished_ == files_.size(); });
}

void PictureHeadStart::Drop() {
    // Declared outside the locked block, so the pictures are freed after the mutex is released.
    std::map<std::string, PictureDecoder::Whole> unused;
    {
        const std::lock_guard lock(mutex_);
        dropped_ = true;
        unused.swap(ready_);
    }
    decoded_.notify_all();
}

}  // namespace meadow
