#pragma once
// Text set line by line: each line rendered on its own, once, and the lines
// stacked one line height apart. The work grows with the length of the text
// and no faster; SDL_ttf's own wrapped rendering goes over the rest of the
// text again for every line, so a long text took time in the square of its
// lines.

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/components.h"
#include "platform/sdl/sdl_libraries.h"

namespace meadow {

// Renders one line of text, without a line break, in the font; null, with
// SDL_ttf's error set, when it cannot.
using LineRenderer = std::function<SurfacePtr(TTF_Font* font, const std::string& line, SDL_Color color)>;

// `text` in the font, its lines lined up as `align` says, on a transparent
// surface as wide as the widest line. Null with `error` set when a line
// cannot be rendered or the surface cannot be made; null with `error` empty
// when there is nothing to draw (only line breaks).
SurfacePtr RenderTextLines(TTF_Font* font, std::string_view text, SDL_Color color, TextAlign align,
                           const LineRenderer& render_line, std::string& error);

}  // namespace meadow
