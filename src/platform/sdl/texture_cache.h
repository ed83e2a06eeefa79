#pragma once
// Picture textures by file. A picture is decoded the first time a frame
// shows it, at the size it is shown (never larger than its file), so a
// scene pays only for what it shows; the pictures one frame needs are
// decoded side by side on worker threads. One shown much larger later is
// decoded again at the new size in the background, and keeps its smaller
// texture meanwhile. A file that cannot be decoded is reported once, with
// the picture's name, and is not drawn.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/app/log.h"
#include "platform/scene/components.h"
#include "platform/sdl/picture_decoder.h"
#include "platform/sdl/sdl_libraries.h"

namespace meadow {

class TextureCache {
public:
    // A picture is decoded again once it is shown this much larger than
    // its texture (a little more than a spring's overshoot).
    static constexpr float kRegrowFactor = 1.25f;

    struct Texture {
        SDL_Texture* texture = nullptr;  // null: nothing to draw
        // Different for every texture ever made, so a frame can tell a new
        // texture from an old one that happened to get the same address.
        std::uint64_t serial = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;  // no transparent pixel: may be copied unblended
        std::optional<SDL_Color> flat_color;  // every pixel this color
    };

    // The renderer must outlive the cache.
    TextureCache(SDL_Renderer* renderer, Log& log, unsigned decoding_threads = PictureDecoder::DefaultThreads());
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture is shown `width` by `height` output pixels large in the
    // coming frame: it is decoded (on a worker) if it has no texture yet or
    // only one much smaller. Returns at once.
    void Want(const Picture& picture, float width, float height);
    // Makes textures of what the workers have decoded. Waits first for the
    // pictures that have no texture at all, so a frame never shows a scene
    // without them; larger copies of pictures that have one are taken when
    // they are ready, or waited for too with `wait_for_all` (so that every
    // frame of a run on a virtual clock comes out the same).
    void MakeTextures(bool wait_for_all = false);
    // Pictures decoded before the window opened; it must outlive the cache.
    void set_head_start(PictureHeadStart* head_start) { decoder_.set_head_start(head_start); }
    // The picture's texture, if it has one.
    Texture Find(const Picture& picture) const;

    // Lets go of the textures of every file not among `files`, for when a
    // scene is done with them. Files that failed stay remembered, so a
    // broken picture is not reported again in the next scene.
    void KeepOnly(const std::set<std::string, std::less<>>& files);
    void Clear();

    std::size_t size() const { return textures_.size(); }
    // How many decodings were asked for (the failed ones included), over
    // the cache's life.
    std::size_t decoded_count() const { return decoded_count_; }
    // The pixels the textures hold, for the memory they take.
    std::size_t texture_pixels() const;

private:
    struct Entry {
        TexturePtr texture;
        std::uint64_t serial = 0;
        int width = 0;
        int height = 0;
        int file_width = 0;
        int file_height = 0;
        bool opaque = false;
        std::optional<SDL_Color> flat_color;
    };
    struct Request {
        std::string picture_name;  // for the report when it fails
        bool has_texture = false;  // a larger copy: the frame need not wait
    };

    void Ask(const Picture& picture, int width, int height, bool has_texture);
    void Accept(PictureDecoder::Result result);

    SDL_Renderer* renderer_;
    Log& log_;
    std::map<std::string, Entry, std::less<>> textures_;
    std::map<std::string, Request, std::less<>> requests_;
    std::set<std::string, std::less<>> failed_files_;
    std::size_t decoded_count_ = 0;
    std::uint64_t next_serial_ = 1;
    // Declared last, so it goes first: no worker runs once the rest goes.
    PictureDecoder decoder_;
};

}  // namespace meadow
