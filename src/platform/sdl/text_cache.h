#pragma once
// Rendered text labels and the fonts they are set in. Labels such as a coin
// count change often, so a rendering not drawn for a while is dropped and
// the cache stays small. The font is opened once per pixel size, and closed
// again when no label has used that size for a while: a label that grows in
// passes through a new size every frame.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/app/log.h"
#include "platform/scene/components.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/text_lines.h"

namespace meadow {

class TextCache {
public:
    // A rendering, or a font size, is dropped once it has not been drawn
    // for this many frames.
    static constexpr std::uint64_t kKeepFrames = 120;

    struct Rendering {
        SDL_Texture* texture = nullptr;  // null: nothing to draw
        int width = 0;
        int height = 0;
        // Different for every rendering ever made, like a picture texture's.
        std::uint64_t serial = 0;
    };

    // How each line is rendered unless the cache is given another way.
    static SurfacePtr RenderLineBlended(TTF_Font* font, const std::string& line, SDL_Color color);

    // The renderer must outlive the cache.
    TextCache(SDL_Renderer* renderer, std::filesystem::path font_file, Log& log,
              LineRenderer render_line = RenderLineBlended);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text set in the font at `pixel_size`, in an opaque `color`; lines
    // after the first line up as `align` says. Only what a label holds is
    // set (label_limits.h); a longer text is warned about once, when its
    // rendering is made.
    Rendering Find(const std::string& text, int pixel_size, SDL_Color color, TextAlign align);

    // Ends a frame: renderings and font sizes not drawn recently are dropped.
    void EndFrame();

    std::size_t size() const { return renderings_.size(); }
    std::size_t font_count() const { return fonts_.size(); }

private:
    // Text, pixel size, packed color, alignment.
    using Key = std::tuple<std::string, int, std::uint32_t, TextAlign>;
    struct Font {
        FontPtr font;
        std::uint64_t last_used = 0;
    };
    struct Entry {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t last_drawn = 0;
        std::uint64_t serial = 0;
    };

    TTF_Font* FontOfSize(int pixel_size);
    Entry Render(std::string_view text, int pixel_size, SDL_Color color, TextAlign align);

    SDL_Renderer* renderer_;
    std::filesystem::path font_file_;
    Log& log_;
    LineRenderer render_line_;
    std::map<int, Font> fonts_;
    bool font_failed_ = false;
    std::map<Key, Entry> renderings_;
    std::uint64_t frame_ = 0;
    std::uint64_t next_serial_ = 1;
};

}  // namespace meadow
