#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

namespace meadow {
namespace {

Uint8 ToByte(float value) {
    if (!(value > 0.f)) return 0;  // also catches NaN
    if (value >= 1.f) return 255;
    return static_cast<Uint8>(std::lround(value * 255.f));
}

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool IsUpright(float rotation) {
    const float turns = rotation / 360.f;
    return std::fabs(turns - std::round(turns)) < 1e-6f;
}

SDL_RendererFlip FlipOf(const Transform2D& world) {
    int flip = SDL_FLIP_NONE;
    if (world.scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (world.scale.y < 0) flip |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(flip);
}

// An offset along the object's own x axis, in output pixels, as it shows on
// the output after the object's rotation (the output's y points down).
SDL_FPoint RotatedOffset(float along_x, float along_y, float rotation) {
    const float radians = rotation * kPi / 180.f;
    const float c = std::cos(radians), s = std::sin(radians);
    return {along_x * c - along_y * s, -(along_x * s + along_y * c)};
}

// How far a rounded rectangle's side draws in from its straight edge at a
// distance `from_edge` into it from its top or bottom.
float CornerInset(float from_edge, float radius) {
    if (from_edge >= radius) return 0;
    const float up = radius - std::max(from_edge, 0.f);
    return radius - std::sqrt(std::max(radius * radius - up * up, 0.f));
}

// A rounded frame of `thickness` inside `outer`, filled row by row so its
// corners stay round at any size.
void FillRoundedFrame(SDL_Renderer* renderer, SDL_FRect outer, float thickness, float radius, SDL_Color color) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    const SDL_FRect inner{outer.x + thickness, outer.y + thickness, outer.w - 2 * thickness, outer.h - 2 * thickness};
    const float inner_radius = std::max(radius - thickness, 0.f);
    for (float y = outer.y; y < outer.y + outer.h; y += 1.f) {
        const float row = y + 0.5f;
        const float in_outer = std::min(row - outer.y, outer.y + outer.h - row);
        const float outer_inset = CornerInset(in_outer, radius);
        const float left = outer.x + outer_inset, right = outer.x + outer.w - outer_inset;
        const float in_inner = std::min(row - inner.y, inner.y + inner.h - row);
        if (in_inner <= 0 || inner.w <= 0) {
            const SDL_FRect span{left, y, right - left, 1};
            SDL_RenderFillRectF(renderer, &span);
            continue;
        }
        const float inner_inset = CornerInset(in_inner, inner_radius);
        const SDL_FRect left_span{left, y, inner.x + inner_inset - left, 1};
        const SDL_FRect right_span{inner.x + inner.w - inner_inset, y, right - (inner.x + inner.w - inner_inset), 1};
        SDL_RenderFillRectF(renderer, &left_span);
        SDL_RenderFillRectF(renderer, &right_span);
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& font_file, Log& log)
    : renderer_(renderer), textures_(renderer, log), texts_(renderer, font_file, log) {}

void SdlRenderer::BeginFrame(const Camera& camera) {
    camera_ = camera;
    int width = 0, height = 0;
    // A logical size, when the window code sets one, is what drawing
    // coordinates are measured in.
    SDL_RenderGetLogicalSize(renderer_, &width, &height);
    if (width <= 0 || height <= 0) SDL_GetRendererOutputSize(renderer_, &width, &height);
    output_scale_x_ = width > 0 ? static_cast<float>(width) / camera.pixel_width() : 1.f;
    output_scale_y_ = height > 0 ? static_cast<float>(height) / camera.pixel_height() : 1.f;

    // Cleared edge to edge: a window of another shape than the design area
    // shows more meadow, never black bars.
    const SDL_Color back = ToSdl(background_);
    SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
    SDL_RenderClear(renderer_);
}

SDL_FPoint SdlRenderer::ToOutput(Vec3 world) const {
    const ScreenPoint p = camera_.WorldToScreen(world);
    return {p.x * output_scale_x_, p.y * output_scale_y_};
}

void SdlRenderer::DrawImage(const Image& image, const Transform2D& world) {
    if (!image.shown) return;
    const float ppu = camera_.pixels_per_unit();
    const Placement where{ToOutput(world.position),
                          image.DrawWidth() * std::fabs(world.scale.x) * ppu * output_scale_x_,
                          image.DrawHeight() * std::fabs(world.scale.y) * ppu * output_scale_y_};
    if (!(where.width > 0.f && where.height > 0.f)) return;

    SDL_Texture* texture = image.picture ? textures_.Find(*image.picture) : nullptr;
    if (texture) {
        DrawTexture(texture, where, world, image.color);
    } else {
        const Color color = image.picture ? Times(kMissingPictureGrey, image.color) : image.color;
        FillRectangle(where, world.rotation, color);
    }
}

void SdlRenderer::DrawText(const TextLabel& text, const Transform2D& world) {
    if (text.text.empty()) return;
    const float scale_x = std::fabs(world.scale.x), scale_y = std::fabs(world.scale.y);
    const float wanted = text.size * scale_y * camera_.pixels_per_unit() * output_scale_y_;
    if (!(wanted > 0.f && scale_x > 0.f)) return;
    const int pixels = std::clamp(static_cast<int>(std::lround(std::min(wanted, 1e6f))), 1, kMaxTextPixels);

    // Set opaque; the opacity is applied when drawing, so a fading label
    // keeps one rendering.
    SDL_Color color = ToSdl(text.color);
    color.a = 255;
    const TextCache::Rendering rendering = texts_.Find(text.text, pixels, color, text.align);
    if (!rendering.texture) return;

    const float stretch = wanted / pixels;
    const float width = rendering.width * stretch * (scale_x / scale_y) * (output_scale_x_ / output_scale_y_);
    const float height = rendering.height * stretch;
    // The label's position is its left end, centre or right end; a mirrored
    // label extends the other way.
    float along = 0;
    if (text.align == TextAlign::Left) along = width * 0.5f;
    if (text.align == TextAlign::Right) along = -width * 0.5f;
    if (world.scale.x < 0) along = -along;
    const SDL_FPoint anchor = ToOutput(world.position);
    const SDL_FPoint offset = RotatedOffset(along, 0, world.rotation);
    const Placement where{{anchor.x + offset.x, anchor.y + offset.y}, width, height};
    DrawTexture(rendering.texture, where, world, {1, 1, 1, text.color.a});
}

void SdlRenderer::DrawTexture(SDL_Texture* texture, const Placement& where, const Transform2D& world, Color color) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_FRect destination{where.centre.x - where.width * 0.5f, where.centre.y - where.height * 0.5f,
                                where.width, where.height};
    // SDL turns clockwise on a y-down output; the world turns counter-clockwise.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &destination, -world.rotation, nullptr, FlipOf(world));
}

void SdlRenderer::FillRectangle(const Placement& where, float rotation, Color color) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (IsUpright(rotation)) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_FRect rect{where.centre.x - where.width * 0.5f, where.centre.y - where.height * 0.5f,
                             where.width, where.height};
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    // A turned panel: two triangles over its four corners.
    const float half_w = where.width * 0.5f, half_h = where.height * 0.5f;
    const float corners[4][2] = {{-half_w, -half_h}, {half_w, -half_h}, {half_w, half_h}, {-half_w, half_h}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint offset = RotatedOffset(corners[i][0], corners[i][1], rotation);
        vertices[i] = {{where.centre.x + offset.x, where.centre.y + offset.y}, c, {0, 0}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
}

void SdlRenderer::FillScreen(Color color) {
    const Color t = tint();
    const Color shown{color.r * t.r, color.g * t.g, color.b * t.b, std::clamp(color.a * t.a, 0.f, 1.f)};
    const SDL_Color c = ToSdl(shown);
    if (c.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, nullptr);
}

void SdlRenderer::DrawFocusRing(const Transform2D& world, float width, float height) {
    // Sized by the screen, not the object: as bold on a small button as on a
    // card; 6 pixels at the 540-pixel-wide design size.
    const float unit = std::max(camera_.pixel_width() * output_scale_x_ / 540.f, 0.5f);
    const float thickness = 6 * unit, gap = 4 * unit, dark = 2 * unit;
    const float ppu = camera_.pixels_per_unit();
    const SDL_FPoint centre = ToOutput(world.position);
    const float w = width * std::fabs(world.scale.x) * ppu * output_scale_x_;
    const float h = height * std::fabs(world.scale.y) * ppu * output_scale_y_;
    if (!(w > 0.f && h > 0.f) || !std::isfinite(w) || !std::isfinite(h)) return;
    const float reach = gap + thickness;
    const SDL_FRect outer{centre.x - w / 2 - reach, centre.y - h / 2 - reach, w + 2 * reach, h + 2 * reach};
    const float radius = 12 * unit;
    // Bright yellow, with a dark line on its inside so it shows on light
    // cards and on the meadow alike.
    FillRoundedFrame(renderer_, outer, thickness, radius, SDL_Color{0xFF, 0xD4, 0x00, 255});
    const SDL_FRect inside{outer.x + thickness, outer.y + thickness, outer.w - 2 * thickness, outer.h - 2 * thickness};
    FillRoundedFrame(renderer_, inside, dark, std::max(radius - thickness, 0.f), SDL_Color{0x20, 0x20, 0x20, 255});
}

void SdlRenderer::EndFrame() {
    texts_.EndFrame();
    if (present_on_end_) SDL_RenderPresent(renderer_);
}

}  // namespace meadow
