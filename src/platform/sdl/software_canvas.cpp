/*
 * Keeps the SDL libraries, an in-memory drawing target and a font together behind one object, so
 * that callers handle no SDL types. Create starts the libraries first, then makes the target, and
 * hands out a canvas only when both succeeded. The drawing calls pass straight to the target's
 * renderer, while SetTextLines sets text apart from it, with a font of its own.
 */
#include "platform/sdl/software_canvas.h"

#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_shot_target.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/text_lines.h"

namespace meadow {

struct SoftwareCanvas::Parts {
    // In this order: the canvas goes before the libraries it draws with.
    std::unique_ptr<SdlLibraries> libraries;
    std::unique_ptr<SdlShotTarget> target;
    std::filesystem::path font_file;
    int font_size = 0;
    FontPtr font;  // for SetTextLines, opened at its size on first use
};

std::unique_ptr<SoftwareCanvas> SoftwareCanvas::Create(int width, int height, const std::filesystem::path& font_file,
                                                       Log& log, std::string& error) {
    auto parts = std::make_unique<Parts>();
    parts->libraries = std::make_unique<SdlLibraries>(log, SdlLibraries::Wants{});
    if (!parts->libraries->images_ok()) {
        error = "SDL_image did not start";
        return nullptr;
    }
    parts->font_file = font_file;
    // The target reports its own reason through `error`; returning here destroys `parts`, and with
    // it the libraries already started.
    parts->target = SdlShotTarget::Create(width, height, font_file, log, error);
    if (!parts->target) return nullptr;
    return std::unique_ptr<SoftwareCanvas>(new SoftwareCanvas(std::move(parts)));
}

SoftwareCanvas::SoftwareCanvas(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

SoftwareCanvas::~SoftwareCanvas() = default;

Renderer& SoftwareCanvas::renderer() { return parts_->target->renderer(); }

void SoftwareCanvas::set_partial_redraw(bool partial) { parts_->target->sdl_renderer().set_partial_redraw(partial); }

long long SoftwareCanvas::last_drawn_pixels() const { return parts_->target->sdl_renderer().last_drawn_pixels(); }

int SoftwareCanvas::SetTextLines(const std::string& text, int pixel_size) {
    // One font is held at a time, so alternating between two sizes reopens the file on every call.
    // After a failed opening the font is null, and the next call tries again even at the same
    // size.
    if (!parts_->font || parts_->font_size != pixel_size) {
        parts_->font.reset(TTF_OpenFont(parts_->font_file.string().c_str(), pixel_size));
        parts_->font_size = pixel_size;
    }
    if (!parts_->font) return 0;
    std::string error;
    // Nothing is cached: each call sets the whole text anew and keeps only its height.
    const SurfacePtr rendering = RenderTextLines(parts_->font.get(), text, {0, 0, 0, 255}, TextAlign::Center,
                                                 TextCache::RenderLineBlended, error);
    return rendering ? rendering->h : 0;
}

}  // namespace meadow
