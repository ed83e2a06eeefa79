#pragma once
// One frame's drawing as a list of plain commands, kept so that the next
// frame can be compared with it. On a renderer that draws with the
// processor, only the parts of the screen where two frames differ are drawn
// again: while a card turns, that is the card, not the whole meadow.
//
// A pixel's color depends only on the commands that touch it, in order. So
// when the lists differ only in some commands, every pixel outside those
// commands' bounds (old and new) is the same in both frames.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace meadow {

struct DrawCommand {
    enum class Kind { Nothing, Texture, Rectangle, TurnedRectangle, RoundedFrame };

    Kind kind = Kind::Nothing;
    SDL_Texture* texture = nullptr;  // Texture
    std::uint64_t serial = 0;        // tells textures apart, never reused
    SDL_FRect area{};                // where, in output pixels (not for TurnedRectangle)
    double angle = 0;                // Texture: degrees clockwise on the output
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_FPoint corners[4]{};         // TurnedRectangle, in order around it
    float thickness = 0;             // RoundedFrame
    float radius = 0;                // RoundedFrame
    SDL_Color color{255, 255, 255, 255};  // the fill, or the texture's tint
    bool blend = true;                    // false: replaces what lies under it

    // Every output pixel the command may touch, a pixel wider all round for
    // the rounding of its edges.
    SDL_Rect Bounds() const;

    // The same drawing (the texture's address aside: the serial tells).
    friend bool operator==(const DrawCommand& a, const DrawCommand& b);
};

class DrawList {
public:
    // More separate areas than this are drawn again as the one area around
    // them all.
    static constexpr std::size_t kMostAreas = 8;
    // When areas to draw again cover this share of the output, the whole
    // output is drawn instead: one pass is cheaper than many.
    static constexpr double kWholeOutputShare = 0.5;

    void Add(const DrawCommand& command) { commands_.push_back(command); }
    std::vector<DrawCommand>& commands() { return commands_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    void Clear() { commands_.clear(); }

    // The areas of a `width` by `height` output to draw again when this
    // frame follows `before`: none when they draw the same; the whole
    // output when most of it differs. Areas do not overlap.
    std::vector<SDL_Rect> ChangedAreas(const DrawList& before, int width, int height) const;

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace meadow
