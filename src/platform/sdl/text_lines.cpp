#include "platform/sdl/text_lines.h"

#include <algorithm>
#include <vector>

namespace meadow {

SurfacePtr RenderTextLines(TTF_Font* font, std::string_view text, SDL_Color color, TextAlign align,
                           const LineRenderer& render_line, std::string& error) {
    // An empty line takes its place in the stack, but SDL_ttf cannot render
    // nothing, so it stays null.
    std::vector<SurfacePtr> lines;
    int width = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        SurfacePtr& rendered = lines.emplace_back();
        if (!line.empty()) {
            rendered = render_line(font, std::string(line), color);
            if (!rendered) {
                error = TTF_GetError();
                return nullptr;
            }
            width = std::max(width, rendered->w);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (width == 0) return nullptr;
    if (lines.size() == 1) return std::move(lines.front());

    const int line_skip = TTF_FontLineSkip(font);
    const int height = static_cast<int>(lines.size() - 1) * line_skip + TTF_FontHeight(font);
    SurfacePtr stacked(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!stacked) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_FillRect(stacked.get(), nullptr, SDL_MapRGBA(stacked->format, color.r, color.g, color.b, 0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* line = lines[i].get();
        if (!line) continue;
        int x = 0;
        if (align == TextAlign::Center) x = (width - line->w) / 2;
        if (align == TextAlign::Right) x = width - line->w;
        SDL_Rect place{x, static_cast<int>(i) * line_skip, line->w, line->h};
        // Copied as they are, edges and all: blending onto the clear
        // surface would darken the soft edges of the letters.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, stacked.get(), &place);
        // Let go of each line as soon as it is copied: SDL remembers, on the
        // stacked surface, every surface copied onto it and not yet freed,
        // and searches that list as each one is freed.
        lines[i].reset();
    }
    return stacked;
}

}  // namespace meadow
