#pragma once
// Decodes picture files on worker threads. The frame that first shows a
// scene then waits only as long as its largest picture takes, not for all
// of them one after another, and a picture wanted larger later is made
// again without holding up any frame. Only pixels in memory are made here;
// textures belong to the renderer and are made on the main thread.
//
// A picture is decoded only from a regular file of a sane size, and only
// when its PNG header gives a size the game can hold (media_file.h,
// png_header.h); any other is left out, with the reason in its result.
//
// SDL_image must be started (SdlLibraries) before the first job and stay
// started while the decoder lives.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_libraries.h"

namespace meadow {

class PictureHeadStart;

class PictureDecoder {
public:
    struct Job {
        std::string file;
        // The size wanted, in pixels; the picture is shrunk to it when it
        // is larger, never enlarged.
        int width = 0;
        int height = 0;
    };
    struct Result {
        std::string file;
        SurfacePtr pixels;  // in the picture format; null when not decoded
        bool opaque = false;
        std::optional<SDL_Color> flat_color;  // every pixel this color
        int file_width = 0;  // the picture's own size
        int file_height = 0;
        std::string error;  // why it was not decoded
    };

    // A picture at its file's own size.
    struct Whole {
        SurfacePtr decoded;  // null when not decoded
        std::string error;   // why it was not decoded
    };

    // At most this many threads, never more than the machine has cores.
    static constexpr unsigned kMostThreads = 4;

    explicit PictureDecoder(unsigned threads = DefaultThreads());
    // Waits for the pictures being decoded; those not begun are dropped.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    static unsigned DefaultThreads();

    void Add(Job job);
    // The pictures finished since the last call; with `wait`, once every
    // picture added so far is finished.
    std::vector<Result> Take(bool wait);

    // Pictures decoded ahead, taken from there rather than from their
    // files; before the first job. It must outlive the decoder.
    void set_head_start(PictureHeadStart* head_start) { head_start_ = head_start; }

    // Decodes one picture on the calling thread (from the head start, when
    // it has the file).
    static Result Decode(const Job& job, PictureHeadStart* head_start = nullptr);
    // Reads and decodes the file, checked as above, at its own size.
    static Whole DecodeWhole(const std::string& file);

private:
    void Work();

    const unsigned thread_limit_;
    PictureHeadStart* head_start_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable work_added_;
    std::condition_variable work_done_;
    std::deque<Job> queue_;
    std::vector<Result> done_;
    unsigned busy_ = 0;
    bool stopping_ = false;
    // Started as work comes, so a run that draws no picture starts none.
    std::vector<std::thread> threads_;
};

}  // namespace meadow
