#include "platform/sdl/texture_cache.h"

#include <SDL_image.h>

namespace meadow {

TextureCache::TextureCache(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {}

SDL_Texture* TextureCache::Find(const Picture& picture) {
    if (auto it = textures_.find(picture.file); it != textures_.end()) return it->second.get();
    if (failed_files_.contains(picture.file)) return nullptr;

    ++decoded_count_;
    TexturePtr texture(IMG_LoadTexture(renderer_, picture.file.c_str()));
    if (!texture) {
        log_.Warning("picture \"" + picture.name + "\" could not be loaded from \"" + picture.file +
                     "\" (" + IMG_GetError() + "); drawing a grey card instead");
        failed_files_.insert(picture.file);
        return nullptr;
    }
    // Pictures are drawn at every size and angle; blending keeps their soft
    // edges and lets them fade.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return textures_.emplace(picture.file, std::move(texture)).first->second.get();
}

}  // namespace meadow
