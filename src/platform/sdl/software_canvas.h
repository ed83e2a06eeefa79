#pragma once
// The game's renderer drawing with SDL's software renderer into memory, as
// the windowed game does where there is no graphics device, with the SDL
// libraries it needs started; behind a header that does not show SDL's own,
// for code that must not see them (the benchmarks weigh what drawing a
// frame costs through it).

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/log.h"
#include "platform/engine/renderer.h"

namespace meadow {

class SoftwareCanvas {
public:
    // Null, with `error` saying why, when SDL cannot start or the canvas
    // cannot be made.
    static std::unique_ptr<SoftwareCanvas> Create(int width, int height, const std::filesystem::path& font_file,
                                                  Log& log, std::string& error);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    Renderer& renderer();
    // Draw again only what changed since the last frame, as the windowed
    // game does with this renderer.
    void set_partial_redraw(bool partial);
    // The output pixels the last frame drew.
    long long last_drawn_pixels() const;
    // Sets `text` in the game's font at `pixel_size`, line by line as a
    // label is set but without a label's limits, and returns the height of
    // the rendering (0 when none could be made): the benchmarks weigh how
    // the work grows with the lines.
    int SetTextLines(const std::string& text, int pixel_size);

private:
    struct Parts;
    explicit SoftwareCanvas(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace meadow
