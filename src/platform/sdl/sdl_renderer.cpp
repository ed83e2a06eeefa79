#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace meadow {
namespace {

Uint8 ToByte(float value) {
    if (!(value > 0.f)) return 0;  // also catches NaN
    if (value >= 1.f) return 255;
    return static_cast<Uint8>(std::lround(value * 255.f));
}

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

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

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

bool Whole(float v) { return v == std::floor(v); }

// Whether the command paints every pixel of `area` without letting anything
// under it show. The software renderer cuts a fractional rectangle to whole
// pixels, so only whole-pixel rectangles are trusted to the edge.
bool Hides(const DrawCommand& command, const SDL_Rect& area) {
    const bool opaque = (command.kind == DrawCommand::Kind::Texture && !command.blend) ||
                        (command.kind == DrawCommand::Kind::Rectangle && (!command.blend || command.color.a == 255));
    if (!opaque || command.angle != 0) return false;
    const SDL_FRect& a = command.area;
    const float margin = Whole(a.x) && Whole(a.y) && Whole(a.w) && Whole(a.h) ? 0.f : 1.f;
    return a.x <= area.x - margin && a.y <= area.y - margin && a.x + a.w >= area.x + area.w + margin &&
           a.y + a.h >= area.y + area.h + margin;
}

// The last command that hides all of `area`, if one does: nothing drawn
// before it would be seen there, not even the background.
std::optional<std::size_t> LastHiding(const std::vector<DrawCommand>& commands, const SDL_Rect& area) {
    for (std::size_t i = commands.size(); i-- > 0;)
        if (Hides(commands[i], area)) return i;
    return std::nullopt;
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
    output_width_ = width;
    output_height_ = height;
    output_scale_x_ = width > 0 ? static_cast<float>(width) / camera.pixel_width() : 1.f;
    output_scale_y_ = height > 0 ? static_cast<float>(height) / camera.pixel_height() : 1.f;
    frame_.Clear();
    pictures_.clear();
}

SDL_FPoint SdlRenderer::ToOutput(Vec3 world) const {
    const ScreenPoint p = camera_.WorldToScreen(world);
    return {p.x * output_scale_x_, p.y * output_scale_y_};
}

DrawCommand SdlRenderer::TextureCommand(const Placement& where, const Transform2D& world, Color color) const {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Texture;
    command.area = {where.centre.x - where.width * 0.5f, where.centre.y - where.height * 0.5f, where.width,
                    where.height};
    // SDL turns clockwise on a y-down output; the world turns counter-clockwise.
    command.angle = IsUpright(world.rotation) ? 0.0 : -static_cast<double>(world.rotation);
    command.flip = FlipOf(world);
    command.color = ToSdl(color);
    return command;
}

void SdlRenderer::DrawImage(const Image& image, const Transform2D& world) {
    if (!image.shown) return;
    const float ppu = camera_.pixels_per_unit();
    const float rest_width = image.DrawWidth() * ppu * output_scale_x_;
    const float rest_height = image.DrawHeight() * ppu * output_scale_y_;
    const Placement where{ToOutput(world.position), rest_width * std::fabs(world.scale.x),
                          rest_height * std::fabs(world.scale.y)};
    if (!(where.width > 0.f && where.height > 0.f)) return;
    if (!image.picture) {
        AddRectangle(where, world.rotation, image.color);
        return;
    }
    if (ToByte(image.color.a) == 0) return;
    // Decoded at the larger of its size now and at rest, so a picture that
    // grows in from nothing is not decoded again as it grows.
    textures_.Want(*image.picture, std::max(where.width, rest_width), std::max(where.height, rest_height));
    pictures_.push_back({frame_.commands().size(), image.picture});
    frame_.Add(TextureCommand(where, world, image.color));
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
    DrawCommand command = TextureCommand(where, world, {1, 1, 1, text.color.a});
    if (command.color.a == 0) return;
    command.texture = rendering.texture;
    command.serial = rendering.serial;
    frame_.Add(command);
}

void SdlRenderer::AddRectangle(const Placement& where, float rotation, Color color) {
    DrawCommand command;
    command.color = ToSdl(color);
    if (command.color.a == 0) return;
    if (IsUpright(rotation)) {
        command.kind = DrawCommand::Kind::Rectangle;
        command.area = {where.centre.x - where.width * 0.5f, where.centre.y - where.height * 0.5f, where.width,
                        where.height};
        frame_.Add(command);
        return;
    }
    // A turned panel: its four corners.
    command.kind = DrawCommand::Kind::TurnedRectangle;
    const float half_w = where.width * 0.5f, half_h = where.height * 0.5f;
    const float corners[4][2] = {{-half_w, -half_h}, {half_w, -half_h}, {half_w, half_h}, {-half_w, half_h}};
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint offset = RotatedOffset(corners[i][0], corners[i][1], rotation);
        command.corners[i] = {where.centre.x + offset.x, where.centre.y + offset.y};
    }
    frame_.Add(command);
}

void SdlRenderer::FillScreen(Color color) {
    const Color t = tint();
    const Color shown{color.r * t.r, color.g * t.g, color.b * t.b, std::clamp(color.a * t.a, 0.f, 1.f)};
    DrawCommand command;
    command.kind = DrawCommand::Kind::Rectangle;
    command.color = ToSdl(shown);
    if (command.color.a == 0) return;
    command.area = {0, 0, static_cast<float>(output_width_), static_cast<float>(output_height_)};
    frame_.Add(command);
}

void SdlRenderer::DrawFocusRing(const Transform2D& world, float width, float height) {
    // Sized by the screen's short side, not the object: as bold on a small
    // button as on a card, and as bold in a landscape window as in a
    // portrait one; 6 pixels on a 540-pixel-wide phone.
    const float short_side =
        std::min(camera_.pixel_width() * output_scale_x_, camera_.pixel_height() * output_scale_y_);
    const float unit = std::max(short_side / 540.f, 0.5f);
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
    DrawCommand ring;
    ring.kind = DrawCommand::Kind::RoundedFrame;
    ring.area = outer;
    ring.thickness = thickness;
    ring.radius = radius;
    ring.color = {0xFF, 0xD4, 0x00, 255};
    frame_.Add(ring);
    DrawCommand inside = ring;
    inside.area = {outer.x + thickness, outer.y + thickness, outer.w - 2 * thickness, outer.h - 2 * thickness};
    inside.thickness = dark;
    inside.radius = std::max(radius - thickness, 0.f);
    inside.color = {0x20, 0x20, 0x20, 255};
    frame_.Add(inside);
}

// Pictures get their textures now that the frame's decoding is done; one
// drawn at its texture's own size lands on whole pixels, so it is copied
// pixel for pixel rather than resampled.
void SdlRenderer::ResolvePictures() {
    textures_.MakeTextures(wait_for_decoding_);
    for (const PictureToDraw& item : pictures_) {
        DrawCommand& command = frame_.commands()[item.command];
        const TextureCache::Texture found = textures_.Find(*item.picture);
        if (!found.texture) {
            command = DrawCommand{};  // not decoded: nothing is drawn
            continue;
        }
        if (found.flat_color && command.angle == 0) {
            const SDL_Color flat = *found.flat_color, tint = command.color;
            const auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
            command.kind = DrawCommand::Kind::Rectangle;
            command.color = {times(flat.r, tint.r), times(flat.g, tint.g), times(flat.b, tint.b),
                             times(flat.a, tint.a)};
            command.blend = command.color.a != 255;
            continue;
        }
        command.texture = found.texture;
        command.serial = found.serial;
        command.blend = !(found.opaque && command.color.a == 255);
        SDL_FRect& area = command.area;
        if (command.angle == 0 && std::fabs(area.w - found.width) < 0.5f && std::fabs(area.h - found.height) < 0.5f) {
            area = {std::round(area.x + (area.w - found.width) * 0.5f),
                    std::round(area.y + (area.h - found.height) * 0.5f), static_cast<float>(found.width),
                    static_cast<float>(found.height)};
        }
    }
}

void SdlRenderer::Draw(const DrawCommand& command) {
    switch (command.kind) {
        case DrawCommand::Kind::Nothing:
            return;
        case DrawCommand::Kind::Texture: {
            SDL_Texture* texture = command.texture;
            SDL_SetTextureColorMod(texture, command.color.r, command.color.g, command.color.b);
            SDL_SetTextureAlphaMod(texture, command.color.a);
            SDL_SetTextureBlendMode(texture, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            // The plain copy: the software renderer resamples and turns
            // through temporary surfaces whenever it is asked to turn.
            if (command.angle == 0 && command.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(renderer_, texture, nullptr, &command.area);
            else
                SDL_RenderCopyExF(renderer_, texture, nullptr, &command.area, command.angle, nullptr, command.flip);
            return;
        }
        case DrawCommand::Kind::Rectangle:
            SDL_SetRenderDrawBlendMode(renderer_, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, command.color.r, command.color.g, command.color.b, command.color.a);
            SDL_RenderFillRectF(renderer_, &command.area);
            return;
        case DrawCommand::Kind::TurnedRectangle: {
            // Two triangles over its four corners.
            SDL_Vertex vertices[4];
            for (int i = 0; i < 4; ++i) vertices[i] = {command.corners[i], command.color, {0, 0}};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
            return;
        }
        case DrawCommand::Kind::RoundedFrame:
            FillRoundedFrame(renderer_, command.area, command.thickness, command.radius, command.color);
            return;
    }
}

void SdlRenderer::DrawWhole(int width, int height) {
    const std::vector<DrawCommand>& commands = frame_.commands();
    const SDL_Rect output{0, 0, width, height};
    const std::optional<std::size_t> hiding = LastHiding(commands, output);
    if (!hiding) {
        // Cleared edge to edge: a window of another shape than the design
        // area shows more meadow, never black bars.
        const SDL_Color back = ToSdl(background_);
        SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
        SDL_RenderClear(renderer_);
    }
    for (std::size_t i = hiding.value_or(0); i < commands.size(); ++i) Draw(commands[i]);
    last_drawn_pixels_ = static_cast<long long>(width) * height;
}

void SdlRenderer::DrawAgain(const std::vector<SDL_Rect>& areas) {
    const SDL_Color back = ToSdl(background_);
    last_drawn_pixels_ = 0;
    const std::vector<DrawCommand>& commands = frame_.commands();
    for (const SDL_Rect& area : areas) {
        SDL_RenderSetClipRect(renderer_, &area);
        const std::optional<std::size_t> hiding = LastHiding(commands, area);
        if (!hiding) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
            SDL_RenderFillRect(renderer_, &area);
        }
        for (std::size_t i = hiding.value_or(0); i < commands.size(); ++i)
            if (Overlap(commands[i].Bounds(), area)) Draw(commands[i]);
        last_drawn_pixels_ += static_cast<long long>(area.w) * area.h;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::EndFrame() {
    ResolvePictures();
    const int width = output_width_, height = output_height_;
    const bool whole = !partial_redraw_ || redraw_everything_ || width != last_width_ || height != last_height_;
    std::vector<SDL_Rect> areas;
    if (!whole) areas = frame_.ChangedAreas(last_frame_, width, height);
    const bool everything = whole || (areas.size() == 1 && areas[0].w == width && areas[0].h == height);
    if (everything)
        DrawWhole(width, height);
    else
        DrawAgain(areas);
    texts_.EndFrame();
    if (present_on_end_) {
        if (everything) {
            SDL_RenderPresent(renderer_);
        } else if (!areas.empty()) {
            // The software renderer draws into the window's own surface;
            // only the changed parts of it need showing.
            SDL_RenderFlush(renderer_);
            SDL_UpdateWindowSurfaceRects(SDL_RenderGetWindow(renderer_), areas.data(), static_cast<int>(areas.size()));
        }
    } else {
        SDL_RenderFlush(renderer_);
    }
    redraw_everything_ = false;
    last_width_ = width;
    last_height_ = height;
    std::swap(last_frame_, frame_);
}

}  // namespace meadow
