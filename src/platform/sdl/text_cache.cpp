#include "platform/sdl/text_cache.h"

#include <utility>

#include "platform/sdl/media_file.h"

namespace meadow {
namespace {

std::uint32_t Packed(SDL_Color c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path font_file, Log& log)
    : renderer_(renderer), font_file_(std::move(font_file)), log_(log) {}

TextCache::Rendering TextCache::Find(const std::string& text, int pixel_size, SDL_Color color, TextAlign align) {
    Key key{text, pixel_size, Packed(color), align};
    auto it = renderings_.find(key);
    if (it == renderings_.end()) it = renderings_.emplace(std::move(key), Render(text, pixel_size, color, align)).first;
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
TextCache::Entry TextCache::Render(const std::string& text, int pixel_size, SDL_Color color, TextAlign align) {
    TTF_Font* font = FontOfSize(pixel_size);
    if (!font) return {};
    const bool several_lines = text.find('\n') != std::string::npos;
    if (several_lines) TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    SurfacePtr surface(several_lines ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0)
                                     : TTF_RenderUTF8_Blended(font, text.c_str(), color));
    if (!surface) {
        log_.Warning("text \"" + text + "\" could not be rendered (" + TTF_GetError() + ")");
        return {};
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) {
        log_.Warning("text \"" + text + "\" could not be made a texture (" + SDL_GetError() + ")");
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return {std::move(texture), surface->w, surface->h, 0, next_serial_++};
}

}  // namespace meadow
