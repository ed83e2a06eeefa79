#pragma once
// Somewhere a frame can be drawn and then saved as a PNG picture, without a
// window: headless runs take their screenshots through it.

#include <filesystem>
#include <string>

#include "platform/engine/renderer.h"

namespace meadow {

class ShotTarget {
public:
    virtual ~ShotTarget() = default;

    // What the engine draws the frame with.
    virtual Renderer& renderer() = 0;
    // Saves what was last drawn. False, with `error` saying why, when the
    // file cannot be written.
    virtual bool SavePng(const std::filesystem::path& file, std::string& error) = 0;
};

}  // namespace meadow
