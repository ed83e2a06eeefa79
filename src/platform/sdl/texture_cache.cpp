/*
 * Turns the pictures a frame wants into renderer textures in two steps: Want queues a decoding and
 * returns, and MakeTextures later takes the decoded pixels and uploads them through Accept. The
 * file path is the key throughout. A file waits in requests_ and ends up in textures_ or
 * failed_files_; while a larger copy is under way it is in both requests_ and textures_, and Find
 * goes on giving the smaller one.
 */
#include "platform/sdl/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace meadow {
namespace {

int Pixels(float size) {
    if (!(size >= 1.f)) return 1;  // also catches NaN
    return static_cast<int>(std::lround(std::min(size, 16384.f)));
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Log& log, unsigned decoding_threads)
    : renderer_(renderer), log_(log), decoder_(decoding_threads) {}

void TextureCache::Want(const Picture& picture, float width, float height) {
    if (failed_files_.contains(picture.file)) return;
    // One request per file at a time: a larger size wanted meanwhile is dropped, and weighed again
    // by a Want after the texture has arrived.
    if (auto pending = requests_.find(picture.file); pending != requests_.end()) return;
    const int w = Pixels(width), h = Pixels(height);
    auto it = textures_.find(picture.file);
    if (it == textures_.end()) {
        Ask(picture, w, h, false);
        return;
    }
    const Entry& entry = it->second;
    const bool can_grow = entry.width < entry.file_width || entry.height < entry.file_height;
    // A texture 200 wide is left alone up to 250 and counts as outgrown from 251. The larger of
    // old and new is then asked for on each side, so neither side shrinks when only the other
    // grew.
    const bool much_larger = w > entry.width * kRegrowFactor || h > entry.height * kRegrowFactor;
    if (can_grow && much_larger) Ask(picture, std::max(w, entry.width), std::max(h, entry.height), true);
}

void TextureCache::Ask(const Picture& picture, int width, int height, bool has_texture) {
    ++decoded_count_;
    requests_[picture.file] = Request{picture.name, has_texture};
    decoder_.Add({picture.file, width, height});
}

void TextureCache::MakeTextures(bool wait_for_all) {
    if (requests_.empty()) return;
    const bool must_wait = wait_for_all || std::any_of(requests_.begin(), requests_.end(),
                                                       [](const auto& request) { return !request.second.has_texture; });
    for (PictureDecoder::Result& result : decoder_.Take(must_wait)) Accept(std::move(result));
}

void TextureCache::Accept(PictureDecoder::Result result) {
    auto request = requests_.find(result.file);
    if (request == requests_.end()) return;  // let go of while it was decoded
    const std::string name = std::move(request->second.picture_name);
    requests_.erase(request);

    std::string why = std::move(result.error);
    TexturePtr texture;
    if (result.pixels) {
        texture.reset(SDL_CreateTextureFromSurface(renderer_, result.pixels.get()));
        if (!texture) why = std::string("no texture: ") + SDL_GetError();
    }
    if (!texture) {
        if (auto kept = textures_.find(result.file); kept != textures_.end()) {
            // Only a larger copy failed: the picture keeps the texture it
            // has, and is not asked to grow again.
            kept->second.file_width = kept->second.width;
            // With both file sides equal to the texture's, can_grow in Want is false from here on.
            kept->second.file_height = kept->second.height;
            return;
        }
        log_.Warning("picture \"" + name + "\" cannot be decoded from \"" + result.file + "\" (" + why +
                     "); it is not drawn");
        failed_files_.insert(result.file);
        return;
    }
    // Pictures are drawn at every size and angle; blending keeps their soft
    // edges and lets them fade, and an opaque one is copied when it is not
    // fading.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    // Replacing an entry drops the smaller texture it held, so a pointer from an earlier Find must
    // not be used after MakeTextures.
    Entry& entry = textures_[result.file];
    entry = Entry{std::move(texture), next_serial_++, result.pixels->w, result.pixels->h,
                  result.file_width, result.file_height, result.opaque, result.flat_color};
}

TextureCache::Texture TextureCache::Find(const Picture& picture) const {
    auto it = textures_.find(picture.file);
    if (it == textures_.end()) return {};
    const Entry& entry = it->second;
    return {entry.texture.get(), entry.serial, entry.width, entry.height, entry.opaque, entry.flat_color};
}

void TextureCache::KeepOnly(const std::set<std::string, std::less<>>& files) {
    std::erase_if(textures_, [&](const auto& item) { return !files.contains(item.first); });
    std::erase_if(requests_, [&](const auto& item) { return !files.contains(item.first); });
}

// failed_files_ and next_serial_ are left as they are, so known failures are not tried again and
// serials do not repeat.
void TextureCache::Clear() {
    textures_.clear();
    requests_.clear();
}

std::size_t TextureCache::texture_pixels() const {
    std::size_t pixels = 0;
    for (const auto& [file, entry] : textures_)
        pixels += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height);
    return pixels;
}

}  // namespace meadow
