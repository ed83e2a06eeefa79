#pragma once
// Draws the scene with an SDL renderer: pictures as textures decoded on first
// use, plain rectangles for images without a picture, text with SDL_ttf, and
// full-screen fills for the drawing passes. The same class draws into the
// game's window and into an off-screen surface for screenshots.

#include <SDL.h>

#include <cstddef>
#include <filesystem>

#include "platform/app/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/renderer.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_cache.h"

namespace meadow {

class SdlRenderer : public Renderer {
public:
    // A soft meadow green behind everything.
    static constexpr Color kMeadowGreen{0.80f, 0.92f, 0.74f, 1.f};
    // What a picture whose file cannot be loaded is drawn as, times its colour.
    static constexpr Color kMissingPictureGrey{0.75f, 0.75f, 0.75f, 1.f};
    // Larger text is set at this size and stretched, so a label zoomed far
    // in does not ask the font for a giant rendering.
    static constexpr int kMaxTextPixels = 512;

    // Does not own `renderer`, which must outlive this object (its textures
    // are destroyed here). SDL_ttf must be started for text to be drawn.
    SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& font_file, Log& log);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // A window shows the frame at EndFrame; an off-screen capture does not.
    void set_present_on_end(bool present) { present_on_end_ = present; }
    void set_background(Color color) { background_ = color; }

    void BeginFrame(const Camera& camera) override;
    void DrawImage(const Image& image, const Transform2D& world) override;
    void DrawText(const TextLabel& text, const Transform2D& world) override;
    void FillScreen(Color color) override;
    void DrawFocusRing(const Transform2D& world, float width, float height) override;
    void EndFrame() override;

    // Drops every decoded picture, for when a scene's pictures are done with.
    void ReleaseTextures() { textures_.Clear(); }
    std::size_t cached_texture_count() const { return textures_.size(); }
    std::size_t decoded_count() const { return textures_.decoded_count(); }
    std::size_t cached_text_count() const { return texts_.size(); }

private:
    // Where something lands on the output, in output pixels.
    struct Placement {
        SDL_FPoint centre;
        float width;
        float height;
    };

    SDL_FPoint ToOutput(Vec3 world) const;
    void DrawTexture(SDL_Texture* texture, const Placement& where, const Transform2D& world, Color color);
    void FillRectangle(const Placement& where, float rotation, Color color);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextCache texts_;
    Color background_ = kMeadowGreen;
    bool present_on_end_ = true;
    Camera camera_;
    // Output pixels per camera pixel: 1 unless the output is drawn at a
    // finer resolution than the window reports (high-density screens).
    float output_scale_x_ = 1;
    float output_scale_y_ = 1;
};

}  // namespace meadow
