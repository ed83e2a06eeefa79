/*
 * Turns photo files into framed cards saved as PNG. ImportDroppedPhotos runs ImportPhoto on each
 * photo it finds; that reads the bytes, names the copy after them, stops early if the copy exists,
 * and checks the header before decoding. UprightSquare then crops and turns the pixels, and
 * SavePhotoCard frames, encodes and writes them. Failures travel back as a `why` text. The pixel
 * loops handle whole Uint32 values, so the surfaces they touch are first converted to, or created
 * in, kPictureFormat.
 */
#include "platform/sdl/photo_import.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <system_error>

#include "platform/app/log_text.h"
#include "platform/app/media_file.h"
#include "platform/host/own_photos.h"
#include "platform/loader/jpeg_header.h"
#include "platform/loader/png_header.h"
#include "platform/sdl/picture_scaling.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/store/whole_file.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// The card's frame, as the game's own cards have it: a cream card with a
// soft brown edge and rounded corners, the photo inside.
constexpr int kEdge = 6;
// Has to stay larger than kEdge: the cream part's corner radius is what remains, 22 - 6 = 16.
constexpr int kCorner = 22;
constexpr int kPhotoMargin = 14;
constexpr Uint32 kEdgeColor = 0xFFD2A07E;
constexpr Uint32 kCardColor = 0xFFFFF4E8;

// 64-bit FNV-1a: a copy's name that follows the photo, not its path.
std::uint64_t Fingerprint(const MediaBytes& bytes) {
    // Card names on disk come from this value, so a changed constant would make photos already
    // imported look new and give them a second card.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// Where the pixel (x, y) of the photo as it should be seen lies in the
// square as stored, for each EXIF orientation.
void StoredPlace(int orientation, int side, int x, int y, int& from_x, int& from_y) {
    // The mapping runs from the wanted pixel back to the stored one, so each target pixel is
    // filled once. For orientation 6 and side 100, the top left (0, 0) is read from (0, 99), the
    // stored bottom left. Swapping x and y stays in range only because the area is square.
    const int last = side - 1;
    switch (orientation) {
        case 2: from_x = last - x, from_y = y; break;
        case 3: from_x = last - x, from_y = last - y; break;
        case 4: from_x = x, from_y = last - y; break;
        case 5: from_x = y, from_y = x; break;
        case 6: from_x = y, from_y = last - x; break;
        case 7: from_x = last - y, from_y = last - x; break;
        case 8: from_x = last - y, from_y = x; break;
        // Orientation 1 and any unknown value leave the photo as stored.
        default: from_x = x, from_y = y; break;
    }
}

// The square around the centre of `picture`, turned upright.
SurfacePtr UprightSquare(SDL_Surface& picture, int orientation) {
    // Converted first, so that the loop can read a pixel as one Uint32 whatever depth or palette
    // the file had.
    SurfacePtr pixels(SDL_ConvertSurfaceFormat(&picture, kPictureFormat, 0));
    if (!pixels) return nullptr;
    const int side = std::min(pixels->w, pixels->h);
    // A 400 by 300 picture gives side 300, left 50 and top 0.
    const int left = (pixels->w - side) / 2, top = (pixels->h - side) / 2;
    SurfacePtr square(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, kPictureFormat));
    if (!square) return nullptr;
    for (int y = 0; y < side; ++y) {
        // Rows are stepped by pitch, in bytes, since a row may be padded beyond its pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(square->pixels) + y * square->pitch);
        for (int x = 0; x < side; ++x) {
            int from_x = 0, from_y = 0;
            StoredPlace(orientation, side, x, y, from_x, from_y);
            const auto* source = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                                 (top + from_y) * pixels->pitch);
            // Photos are shown whole: any transparency becomes opaque.
            row[x] = source[left + from_x] | 0xFF000000u;
        }
    }
    return square;
}

// Whether (x, y) of the card lies outside its rounded corner at `inset`.
bool OutsideCorner(int x, int y, int inset) {
    // The corner circles have the same centres at either inset: low is 22 both for 0 (radius 22)
    // and for kEdge (radius 16). Halfway down the card dy is 0, so at inset 6 column 5 has dx = 17
    // and is outside, while column 6 has dx = 16 and is inside. The same test therefore draws the
    // straight edges as well as the corners.
    const int radius = kCorner - inset;
    const int low = inset + radius;
    const int high_x = kPhotoCardWidth - 1 - inset - radius, high_y = kPhotoCardHeight - 1 - inset - radius;
    const int dx = x < low ? low - x : (x > high_x ? x - high_x : 0);
    const int dy = y < low ? low - y : (y > high_y ? y - high_y : 0);
    return dx * dx + dy * dy > radius * radius;
}

SurfacePtr CardOf(SDL_Surface& square) {
    SurfacePtr card(SDL_CreateRGBSurfaceWithFormat(0, kPhotoCardWidth, kPhotoCardHeight, 32, kPictureFormat));
    if (!card) return nullptr;
    for (int y = 0; y < card->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(card->pixels) + y * card->pitch);
        // The outer outline is tested first: a pixel beyond it is also beyond the inner one, and
        // would otherwise get the edge color instead of staying clear.
        for (int x = 0; x < card->w; ++x)
            row[x] = OutsideCorner(x, y, 0) ? 0 : (OutsideCorner(x, y, kEdge) ? kEdgeColor : kCardColor);
    }
    const int side = kPhotoCardWidth - 2 * kPhotoMargin;
    SurfacePtr shrunk = ScaledPicture(square, side, side);
    if (!shrunk) return nullptr;
    SDL_Rect place{kPhotoMargin, (kPhotoCardHeight - side) / 2, side, side};
    // Makes the blit replace the card's pixels; with blending, a see-through photo pixel would mix
    // with the cream beneath it.
    SDL_SetSurfaceBlendMode(shrunk.get(), SDL_BLENDMODE_NONE);
    // Already the size when shrunk; a photo smaller than the place grows.
    if (SDL_BlitScaled(shrunk.get(), nullptr, card.get(), &place) != 0) return nullptr;
    return card;
}

std::optional<std::string> EncodedPng(SDL_Surface& card, std::string& why) {
    // A PNG of the card is never larger than its raw pixels and a little.
    std::string buffer(static_cast<std::size_t>(card.w) * card.h * 4 + 65536, '\0');
    // This stream cannot grow its memory, so the buffer needs its full size beforehand and must
    // not be reallocated while the stream writes.
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 leaves the stream open after saving, because its position is still needed below.
    if (!out || IMG_SavePNG_RW(&card, out, 0) != 0) {
        why = std::string("cannot make its card: ") + IMG_GetError();
        if (out) SDL_RWclose(out);
        return std::nullopt;
    }
    // The position after writing is the length of the PNG; the unused rest of the buffer is cut
    // off.
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    return buffer;
}

}  // namespace

std::string PhotoCardName(const MediaBytes& bytes) {
    char name[32];
    // Padding to 16 digits makes each name 26 characters long, which fits the buffer with its
    // closing zero.
    std::snprintf(name, sizeof name, "photo-%016llx.png", static_cast<unsigned long long>(Fingerprint(bytes)));
    return name;
}

std::string PhotoProblem(const MediaBytes& bytes, int& orientation) {
    orientation = 1;
    if (LooksLikeJpeg(bytes)) {
        const JpegHeader header = ReadJpegHeader(bytes);
        orientation = header.orientation;
        return header.problem;
    }
    std::string problem = PngHeaderProblem(bytes);
    // The comparison needs the exact wording that PngHeaderProblem uses. JPEG was ruled out above,
    // so the message can name both formats.
    return problem == "not a PNG picture" ? "neither a PNG nor a JPEG picture" : problem;
}

int PhotoSquareSide() { return kPhotoCardWidth - 2 * kPhotoMargin; }

bool SavePhotoCard(SDL_Surface& upright_square, const fs::path& copy, std::string& why) {
    SurfacePtr card = CardOf(upright_square);
    if (!card) {
        why = std::string("out of memory: ") + SDL_GetError();
        return false;
    }
    const std::optional<std::string> png = EncodedPng(*card, why);
    return png && WriteWholeFile(copy, *png, why);
}

PhotoImport ImportPhoto(const fs::path& photo, const fs::path& data_folder) {
    PhotoImport result;
    const std::optional<MediaBytes> bytes = ReadMediaFile(photo, kMostPictureFileBytes, result.why);
    if (!bytes) return result;
    const fs::path folder = data_folder / kPhotoCardsFolder;
    std::error_code error;
    // symlink_status looks at the link itself instead of following it. A folder that does not
    // exist yet passes.
    if (fs::is_symlink(fs::symlink_status(folder, error))) {
        result.why = "the folder " + Quoted(folder.string()) + " is a link; the game writes only into its own folder";
        return result;
    }
    // The name depends on the bytes alone, so a photo already imported costs a read and a hash but
    // no decoding.
    result.copy = folder / PhotoCardName(*bytes);
    // Made on an earlier start: the photos folder is read every time.
    if (fs::is_regular_file(fs::symlink_status(result.copy, error))) {
        result.ok = true;
        return result;
    }
    int orientation = 1;
    result.why = PhotoProblem(*bytes, orientation);
    if (!result.why.empty()) return result;
    // The final 1 has the loader close the stream, on failure too. The stream only points into
    // `bytes`, which must stay alive until decoding is done.
    SurfacePtr decoded(IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1));
    if (!decoded) {
        const char* why = IMG_GetError();
        result.why = std::string("cannot be decoded (") + (why && *why ? why : "no reason given") + ")";
        return result;
    }
    SurfacePtr square = UprightSquare(*decoded, orientation);
    if (!square) {
        result.why = std::string("out of memory: ") + SDL_GetError();
        return result;
    }
    if (!SavePhotoCard(*square, result.copy, result.why)) return result;
    result.ok = true;
    result.why.clear();
    return result;
}

int ImportDroppedPhotos(const fs::path& data_folder, Log& log) {
    const std::set<fs::path> photos = DroppedPhotos(data_folder);
    if (photos.empty()) return 0;
    std::set<std::string> made;
    for (const Picture& card : OwnPhotoCards(data_folder)) made.insert(card.name);
    int added = 0;
    for (const fs::path& photo : photos) {
        const PhotoImport imported = ImportPhoto(photo, data_folder);
        if (!imported.ok) {
            log.Warning("photo " + Quoted(photo.filename().string()) + " is skipped: " + imported.why);
            continue;
        }
        // insert reports false for a name already present, so cards from earlier starts are not
        // counted, and two files with the same bytes count as one. The stem is used because the
        // names in `made` are compared without ".png".
        if (made.insert(imported.copy.stem().string()).second) ++added;
    }
    if (added > 0)
        log.Info("added " + std::to_string(added) + " of the family's photos from " +
                 Quoted((data_folder / kPhotosDropFolder).string()));
    return added;
}

}  // namespace meadow
