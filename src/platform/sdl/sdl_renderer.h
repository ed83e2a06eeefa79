#pragma once
// Draws the scene with an SDL renderer: pictures as textures decoded when a
// frame first shows them, plain rectangles for images without a picture,
// text with SDL_ttf, and full-screen fills for the drawing passes. The same
// class draws into the game's window and into an off-screen surface for
// screenshots.
//
// A frame is first written down as a list of commands and drawn at its end:
// the pictures it shows are decoded side by side meanwhile, and with partial
// redraw on, only what differs from the previous frame is drawn again.

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/app/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/renderer.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_cache.h"

namespace meadow {

class SdlRenderer : public Renderer {
public:
    // A soft meadow green behind everything.
    static constexpr Color kMeadowGreen{0.80f, 0.92f, 0.74f, 1.f};
    // Larger text is set at this size and stretched, so a label zoomed far
    // in does not ask the font for a giant rendering.
    static constexpr int kMaxTextPixels = 512;

    // Does not own `renderer`, which must outlive this object (its textures
    // are destroyed here). SDL_ttf must be started for text to be drawn, and
    // SDL_image for pictures.
    SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& font_file, Log& log);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // A window shows the frame at EndFrame; an off-screen capture does not.
    void set_present_on_end(bool present) { present_on_end_ = present; }
    void set_background(Color color) { background_ = color; }
    // Draw again only what changed since the last frame, and show only
    // that. For renderers that draw with the processor into memory that
    // keeps the last frame: SDL's software renderer.
    void set_partial_redraw(bool partial) { partial_redraw_ = partial; }
    // A picture shown larger than it was decoded is decoded again; a window
    // keeps showing the smaller copy meanwhile, while screenshots wait for
    // the larger one so that a run on a virtual clock always draws the same.
    void set_wait_for_decoding(bool wait) { wait_for_decoding_ = wait; }
    // Pictures decoded before the window opened; it must outlive the renderer.
    void set_head_start(PictureHeadStart* head_start) { textures_.set_head_start(head_start); }
    // The next frame is drawn whole, for when what is shown may be lost
    // (the window was uncovered, resized or moved to another screen).
    void RedrawEverything() { redraw_everything_ = true; }

    void BeginFrame(const Camera& camera) override;
    void DrawImage(const Image& image, const Transform2D& world) override;
    void DrawText(const TextLabel& text, const Transform2D& world) override;
    void FillScreen(Color color) override;
    void DrawFocusRing(const Transform2D& world, float width, float height) override;
    void EndFrame() override;

    // Lets go of every decoded picture whose file is not among `files`:
    // what the new scene and the objects kept across scenes use.
    void KeepOnlyPictures(const std::set<std::string, std::less<>>& files) { textures_.KeepOnly(files); }
    // Drops every decoded picture.
    void ReleaseTextures() { textures_.Clear(); }
    std::size_t cached_texture_count() const { return textures_.size(); }
    std::size_t decoded_count() const { return textures_.decoded_count(); }
    std::size_t texture_pixels() const { return textures_.texture_pixels(); }
    std::size_t cached_text_count() const { return texts_.size(); }
    std::size_t cached_font_count() const { return texts_.font_count(); }
    // The output pixels the last frame drew (all of them unless only a
    // part was drawn again).
    long long last_drawn_pixels() const { return last_drawn_pixels_; }

private:
    // Where something lands on the output, in output pixels.
    struct Placement {
        SDL_FPoint centre;
        float width;
        float height;
    };
    // A picture command waits for its texture until the frame's end.
    struct PictureToDraw {
        std::size_t command;
        PictureRef picture;
    };

    SDL_FPoint ToOutput(Vec3 world) const;
    DrawCommand TextureCommand(const Placement& where, const Transform2D& world, Color color) const;
    void AddRectangle(const Placement& where, float rotation, Color color);
    void ResolvePictures();
    void Draw(const DrawCommand& command);
    void DrawWhole(int width, int height);
    void DrawAgain(const std::vector<SDL_Rect>& areas);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextCache texts_;
    Color background_ = kMeadowGreen;
    bool present_on_end_ = true;
    bool partial_redraw_ = false;
    bool wait_for_decoding_ = true;
    bool redraw_everything_ = true;
    Camera camera_;
    // Output pixels per camera pixel: 1 unless the output is drawn at a
    // finer resolution than the window reports (high-density screens).
    float output_scale_x_ = 1;
    float output_scale_y_ = 1;
    int output_width_ = 0;
    int output_height_ = 0;
    DrawList frame_;
    DrawList last_frame_;
    int last_width_ = 0;
    int last_height_ = 0;
    std::vector<PictureToDraw> pictures_;
    long long last_drawn_pixels_ = 0;
};

}  // namespace meadow
