#pragma once
// Pictures decoded before the window opens. Starting SDL's video and the
// window takes as long as decoding the start-up scene's background, so the
// game does both at once: these files are decoded whole on threads of their
// own from the first moment, and the picture decoder shrinks the one it is
// asked for from here instead of reading the file again.

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/picture_decoder.h"

namespace meadow {

class PictureHeadStart {
public:
    // Starts decoding at once; SDL need not be started.
    explicit PictureHeadStart(std::vector<std::string> files);
    // Waits for the pictures being decoded.
    ~PictureHeadStart();
    PictureHeadStart(const PictureHeadStart&) = delete;
    PictureHeadStart& operator=(const PictureHeadStart&) = delete;

    // The file's whole picture, waiting for it if it is still being decoded;
    // each is handed out once. Nothing when the file is not one of these.
    std::optional<PictureDecoder::Whole> Take(const std::string& file);
    // Lets go of every picture not taken, and of those still to come.
    void Drop();
    // Returns once every file has been read and decoded (or let go of).
    void WaitUntilDecoded();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable decoded_;
    std::vector<std::string> files_;
    std::size_t next_ = 0;
    std::size_t finished_ = 0;
    // Decoded and not yet taken.
    std::map<std::string, PictureDecoder::Whole> ready_;
    // Given out, or let go of.
    std::vector<std::string> gone_;
    bool dropped_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace meadow
