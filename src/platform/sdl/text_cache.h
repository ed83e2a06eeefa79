#pragma once
// Rendered text labels and the fonts they are set in. Labels such as a coin
// count change often, so a rendering not drawn for a while is dropped and
// the cache stays small; the font is opened once per pixel size.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/app/log.h"
#include "platform/scene/components.h"
#include "platform/sdl/sdl_libraries.h"

namespace meadow {

class TextCache {
public:
    // A rendering is dropped once it has not been drawn for this many frames.
    static constexpr std::uint64_t kKeepFrames = 120;

    struct Rendering {
        SDL_Texture* texture = nullptr;  // null: nothing to draw
        int width = 0;
        int height = 0;
    };

    // The renderer must outlive the cache.
    TextCache(SDL_Renderer* renderer, std::filesystem::path font_file, Log& log);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text set in the font at `pixel_size`, in an opaque `color`; lines
    // after the first line up as `align` says.
    Rendering Find(const std::string& text, int pixel_size, SDL_Color color, TextAlign align);

    // Ends a frame: renderings that were not drawn recently are dropped.
    void EndFrame();

    std::size_t size() const { return renderings_.size(); }
    std::size_t font_count() const { return fonts_.size(); }

private:
    // Text, pixel size, packed colour, alignment.
    using Key = std::tuple<std::string, int, std::uint32_t, TextAlign>;
    struct Entry {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t last_drawn = 0;
    };

    TTF_Font* FontOfSize(int pixel_size);
    Entry Render(const std::string& text, int pixel_size, SDL_Color color, TextAlign align);

    SDL_Renderer* renderer_;
    std::filesystem::path font_file_;
    Log& log_;
    std::map<int, FontPtr> fonts_;
    bool font_failed_ = false;
    std::map<Key, Entry> renderings_;
    std::uint64_t frame_ = 0;
};

}  // namespace meadow
