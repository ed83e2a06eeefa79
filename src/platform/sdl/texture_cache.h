#pragma once
// Picture textures by file. A picture is decoded the first time it is drawn,
// so a scene pays only for what it shows, and a file that cannot be read is
// reported once, not every frame.

#include <SDL.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "platform/app/log.h"
#include "platform/scene/components.h"
#include "platform/sdl/sdl_libraries.h"

namespace meadow {

class TextureCache {
public:
    // The renderer must outlive the cache.
    TextureCache(SDL_Renderer* renderer, Log& log);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture's texture, decoding its file on first use; null when the
    // file cannot be loaded.
    SDL_Texture* Find(const Picture& picture);

    // Drops every texture. Files that failed stay remembered, so a missing
    // picture is not reported again in the next scene.
    void Clear() { textures_.clear(); }

    std::size_t size() const { return textures_.size(); }
    // How many times a file was decoded (or tried), over the cache's life.
    std::size_t decoded_count() const { return decoded_count_; }

private:
    SDL_Renderer* renderer_;
    Log& log_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::set<std::string, std::less<>> failed_files_;
    std::size_t decoded_count_ = 0;
};

}  // namespace meadow
