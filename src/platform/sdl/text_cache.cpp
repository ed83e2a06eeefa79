#include "platform/sdl/text_cache.h"

#include <utility>

#include "platform/app/log_text.h"
#include "platform/scene/label_limits.h"
#include "platform/sdl/media_stream.h"

namespace meadow {
namespace {

std::uint32_t Packed(SDL_Color c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// Enough of a text to recognise it in the log.
std::string Opening(std::string_view text) {
    constexpr std::size_t kShown = 40;
    return Quoted(text.substr(0, kShown)) + (text.size() > kShown ? "..." : "");
}

}  // namespace

SurfacePtr TextCache::RenderLineBlended(TTF_Font* font, const std::string& line, SDL_Color color) {
    return SurfacePtr(TTF_RenderUTF8_Blended(font, line.c_str(), color));
}

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path font_file, Log& log, LineRenderer render_line)
    : renderer_(renderer), font_file_(std::move(font_file)), log_(log), render_line_(std::move(render_line)) {}

TextCache::Rendering TextCache::Find(const std::string& text, int pixel_size, SDL_Color color, TextAlign align) {
    // Game code may set any text at run time; what is drawn of it is what a
    // label holds, the same cut a scene file's text gets when it is read.
    const std::string_view shown = ShownInLabel(text);
    Key key{std::string(shown), pixel_size, Packed(color), align};
    auto it = renderings_.find(key);
    if (it == renderings_.end()) {
        if (shown.size() < text.size())
            log_.Warning("text " + Opening(text) + " is longer than a label holds (" +
                         std::to_string(kMaxLabelCharacters) + " characters on " + std::to_string(kMaxLabelLines) +
                         " lines); only its beginning is drawn");
        it = renderings_.emplace(std::move(key), Render(shown, pixel_size, color, align)).first;
    }
    Entry& entry = it->second;
    entry.last_drawn = frame_;
    return {entry.texture.get(), entry.width, entry.height, entry.serial};
}

void TextCache::EndFrame() {
    std::erase_if(renderings_, [&](const auto& item) { return frame_ - item.second.last_drawn >= kKeepFrames; });
    std::erase_if(fonts_, [&](const auto& item) { return frame_ - item.second.last_used >= kKeepFrames; });
    ++frame_;
}

TTF_Font* TextCache::FontOfSize(int pixel_size) {
    if (font_failed_) return nullptr;
    if (auto it = fonts_.find(pixel_size); it != fonts_.end()) {
        it->second.last_used = frame_;
        return it->second.font.get();
    }
    std::string why;
    FontPtr font = OpenFontFile(font_file_, pixel_size, why);
    if (!font) {
        // One broken font file would otherwise fail again at every size.
        font_failed_ = true;
        log_.Error("font \"" + font_file_.string() + "\" could not be opened (" + why +
                   "); text is not drawn");
        return nullptr;
    }
    return fonts_.emplace(pixel_size, Font{std::move(font), frame_}).first->second.font.get();
}

// A failed rendering is kept as an empty entry, so it is reported once and
// not retried every frame.
TextCache::Entry TextCache::Render(std::string_view text, int pixel_size, SDL_Color color, TextAlign align) {
    TTF_Font* font = FontOfSize(pixel_size);
    if (!font) return {};
    std::string error;
    SurfacePtr surface = RenderTextLines(font, text, color, align, render_line_, error);
    if (!surface) {
        if (!error.empty()) log_.Warning("text " + Opening(text) + " could not be rendered (" + error + ")");
        return {};
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) {
        log_.Warning("text " + Opening(text) + " could not be made a texture (" + SDL_GetError() + ")");
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return {std::move(texture), surface->w, surface->h, 0, next_serial_++};
}

}  // namespace meadow
