#pragma once
// Decoded pictures brought to the size they are shown at. A picture file is
// usually larger than its place on the screen (the backgrounds are drawn for
// the largest tablets), and a smaller copy takes less memory and draws
// faster. Shrinking averages every pixel of the source that falls in a
// pixel of the result, weighted by how opaque it is, so soft edges keep
// their color instead of darkening towards the transparent black around
// them.

#include <SDL.h>

#include <optional>

#include "platform/sdl/sdl_libraries.h"

namespace meadow {

// What every decoded picture is turned into: 32-bit pixels in the order a
// window surface usually has, with alpha, or without it for a picture that
// has none (so it can be copied rather than blended).
inline constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_ARGB8888;
inline constexpr Uint32 kOpaquePictureFormat = SDL_PIXELFORMAT_RGB888;

// Whether the picture has no transparent or half-transparent pixel by the
// nature of its format (no alpha channel and no color key).
bool IsOpaqueFormat(const SDL_Surface& surface);

// A copy of `source` in the picture format (the opaque one when the source
// is opaque), `width` by `height` pixels when that is smaller than the
// source in both directions; at the source's own size otherwise. Null, with
// SDL's error set, when memory runs out.
SurfacePtr ScaledPicture(SDL_Surface& source, int width, int height);

// The one color of a picture in the picture format whose every pixel is
// the same (a shade stretched over the screen); none otherwise. Such a
// picture is drawn as a filled rectangle, which is far cheaper to blend
// than a texture stretched from a few pixels.
std::optional<SDL_Color> FlatColor(const SDL_Surface& picture);

}  // namespace meadow
