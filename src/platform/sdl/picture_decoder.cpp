/*
 * Decodes and scales picture files on worker threads and hands the results back in batches. Add
 * queues a job and may start a thread; Work takes jobs one at a time, decodes with the lock
 * released and puts each Result in done_, which Take empties. mutex_ guards the queue, the busy
 * count, the results and the stop flag. Results arrive in the order they finish, not the order
 * added, so each carries its file name.
 */
#include "platform/sdl/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "platform/app/media_file.h"
#include "platform/sdl/picture_head_start.h"
#include "platform/sdl/picture_scaling.h"
#include "platform/loader/png_header.h"

namespace meadow {

PictureDecoder::PictureDecoder(unsigned threads) : thread_limit_(std::max(1u, threads)) {}

PictureDecoder::~PictureDecoder() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting jobs are dropped; a decoding already under way is finished before its thread can
        // be joined.
        queue_.clear();
    }
    work_added_.notify_all();
    // Joined with the lock released, since a worker needs it to see stopping_ and return.
    for (std::thread& thread : threads_) thread.join();
}

unsigned PictureDecoder::DefaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    return std::clamp(cores, 1u, kMostThreads);
}

void PictureDecoder::Add(Job job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads: the picture is decoded here and
    // now, and the next Take finds it done.
    Result result = Decode(job, head_start_);
    const std::lock_guard lock(mutex_);
    done_.push_back(std::move(result));
    return;
#endif
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        // With two threads, one busy, a new job makes 1 + 1 = 2 and the idle thread serves it.
        // With both busy it makes 3, and a third thread starts if the limit allows.
        const std::size_t waiting_or_busy = queue_.size() + busy_;
        if (threads_.size() < thread_limit_ && threads_.size() < waiting_or_busy)
            threads_.emplace_back([this] { Work(); });
    }
    work_added_.notify_one();
}

std::vector<PictureDecoder::Result> PictureDecoder::Take(bool wait) {
    std::unique_lock lock(mutex_);
    // Both conditions are needed: a job being decoded has left the queue but is not yet in done_.
    if (wait) work_done_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    return std::exchange(done_, {});
}

void PictureDecoder::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_added_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            // SDL keeps a failed decoding's error for this thread, and frees
            // it by itself only for threads of its own.
            SDL_TLSCleanup();
            return;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Counted under the same lock as the removal, so a waiting Take cannot see the job in
        // neither place.
        ++busy_;
        lock.unlock();
        Result result = Decode(job, head_start_);
        lock.lock();
        --busy_;
        done_.push_back(std::move(result));
        work_done_.notify_all();
    }
}

PictureDecoder::Whole PictureDecoder::DecodeWhole(const std::string& file) {
    Whole whole;
    const std::optional<MediaBytes> bytes = ReadMediaFile(file, kMostPictureFileBytes, whole.error);
    if (!bytes) return whole;
    whole.error = PngHeaderProblem(*bytes);
    if (!whole.error.empty()) return whole;
    whole.decoded.reset(IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1));
    if (!whole.decoded) {
        const char* why = IMG_GetError();
        whole.error = why && *why ? why : "no reason given";
    }
    return whole;
}

PictureDecoder::Result PictureDecoder::Decode(const Job& job, PictureHeadStart* head_start) {
    Result result;
    result.file = job.file;
    // A picture already decoded ahead is used as it is; otherwise it is read and decoded here.
    std::optional<Whole> ahead = head_start ? head_start->Take(job.file) : std::nullopt;
    Whole whole = ahead ? std::move(*ahead) : DecodeWhole(job.file);
    if (!whole.decoded) {
        result.error = std::move(whole.error);
        return result;
    }
    SDL_Surface& decoded = *whole.decoded;
    result.file_width = decoded.w;
    result.file_height = decoded.h;
    result.opaque = IsOpaqueFormat(decoded);
    // A size of 0 or less sets no limit on that side.
    const int width = job.width > 0 ? job.width : INT_MAX;
    const int height = job.height > 0 ? job.height : INT_MAX;
    result.pixels = ScaledPicture(decoded, width, height);
    if (!result.pixels) {
        result.error = std::string("out of memory: ") + SDL_GetError();
        return result;
    }
    result.flat_color = FlatColor(*result.pixels);
    return result;
}

}  // namespace meadow
