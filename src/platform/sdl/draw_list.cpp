/*
 * Finds which parts of the output must be drawn again by comparing two frames' command lists.
 * ChangedAreas trims the equal commands at both ends, turns the rest into rectangles through
 * DrawCommand::Bounds, clips them to the output and joins them until they lie apart. It relies on
 * operator== to notice a changed command and on Bounds to cover its pixels, so a new field that
 * alters the drawing may have to enter both. Both lists are only read, and nothing is kept between
 * calls.
 */
#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>

namespace meadow {
namespace {

// Far beyond any output, yet safe to add a pixel to.
constexpr float kFarthest = 1e7f;

// Edges 10.2 and 20.5 give x = 10 - 1 = 9 and a right side of 21 + 1 = 22, so the width is 13. The
// empty rectangle for reversed edges adds no area later, as it intersects nothing.
SDL_Rect Enclosing(float left, float top, float right, float bottom) {
    if (!(left <= right && top <= bottom)) return {0, 0, 0, 0};  // also NaN
    // The clamp must come before the cast: converting a float outside int's range is undefined. It
    // also keeps the width and height subtractions below from overflowing.
    const auto down = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -kFarthest, kFarthest))) - 1; };
    const auto up = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -kFarthest, kFarthest))) + 1; };
    const int x = down(left), y = down(top);
    return {x, y, up(right) - x, up(bottom) - y};
}

bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Widened before the multiplication, so that a large rectangle does not overflow int.
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// With <= a shared edge counts too: x = 0, w = 10 touches x = 10, although no pixel is in both.
bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Joins areas that overlap or touch until none do, so no pixel is drawn
// twice in one frame.
void Merge(std::vector<SDL_Rect>& areas) {
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                if (!Touch(areas[i], areas[j])) continue;
                areas[i] = Union(areas[i], areas[j]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                // The grown area may now reach one that was already passed over, so the search
                // starts again from the front. Each join removes one area, which is why the loop
                // ends.
                joined = true;
                break;
            }
    }
}

}  // namespace

SDL_Rect DrawCommand::Bounds() const {
    switch (kind) {
        case Kind::Nothing:
            return {0, 0, 0, 0};
        case Kind::TurnedRectangle: {
            float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
            for (const SDL_FPoint& p : corners) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            return Enclosing(left, top, right, bottom);
        }
        case Kind::Texture:
            if (angle != 0) {
                // Turned about its centre: the circle around it holds it.
                const float half = 0.5f * std::hypot(area.w, area.h);
                const float cx = area.x + area.w * 0.5f, cy = area.y + area.h * 0.5f;
                return Enclosing(cx - half, cy - half, cx + half, cy + half);
            }
            [[fallthrough]];
        case Kind::Rectangle:
        case Kind::RoundedFrame:
            return Enclosing(area.x, area.y, area.x + area.w, area.y + area.h);
    }
    return {0, 0, 0, 0};
}

// Only the fields listed under a kind are compared, so a leftover value elsewhere causes no
// redraw. Floats must match exactly; the smallest shift counts as a change.
bool operator==(const DrawCommand& a, const DrawCommand& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case DrawCommand::Kind::Nothing:
            return true;
        case DrawCommand::Kind::Texture:
            return a.serial == b.serial && SameRect(a.area, b.area) && a.angle == b.angle && a.flip == b.flip &&
                   SameColor(a.color, b.color) && a.blend == b.blend;
        case DrawCommand::Kind::Rectangle:
            return SameRect(a.area, b.area) && SameColor(a.color, b.color) && a.blend == b.blend;
        case DrawCommand::Kind::TurnedRectangle:
            for (int i = 0; i < 4; ++i)
                if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y) return false;
            return SameColor(a.color, b.color);
        case DrawCommand::Kind::RoundedFrame:
            return SameRect(a.area, b.area) && a.thickness == b.thickness && a.radius == b.radius &&
                   SameColor(a.color, b.color);
    }
    return false;
}

std::vector<SDL_Rect> DrawList::ChangedAreas(const DrawList& before, int width, int height) const {
    const std::vector<DrawCommand>& old_list = before.commands_;
    const std::vector<DrawCommand>& new_list = commands_;
    // What is the same at both ends; commands added or removed in between
    // shift everything after them, which a plain pairing would take for
    // changes.
    std::size_t first = 0;
    while (first < old_list.size() && first < new_list.size() && old_list[first] == new_list[first]) ++first;
    std::size_t old_end = old_list.size(), new_end = new_list.size();
    // Stopping at `first` keeps a command from being matched from both ends. For old A A and new
    // A, first is 1 and new_end is already 1, so the second old A remains as removed.
    while (old_end > first && new_end > first && old_list[old_end - 1] == new_list[new_end - 1]) {
        --old_end;
        --new_end;
    }

    std::vector<SDL_Rect> areas;
    const SDL_Rect output{0, 0, width, height};
    const auto add = [&](const DrawCommand& command) {
        SDL_Rect bounds = command.Bounds();
        SDL_Rect on_output;
        // False for an empty intersection, so commands that draw nothing or lie off the output add
        // no area.
        if (SDL_IntersectRect(&bounds, &output, &on_output)) areas.push_back(on_output);
    };
    // With equal counts the middle is paired by position. Old A B C and new A X C leave only B and
    // X; both bounds are needed, as B's pixels must be uncovered and X's painted.
    if (old_end - first == new_end - first) {
        for (std::size_t i = first; i < old_end; ++i)
            if (!(old_list[i] == new_list[i])) {
                add(old_list[i]);
                add(new_list[i]);
            }
    } else {
        for (std::size_t i = first; i < old_end; ++i) add(old_list[i]);
        for (std::size_t i = first; i < new_end; ++i) add(new_list[i]);
    }
    // Must come before the share test: for an output of no size, 0 >= 0.5 * 0 would hold and
    // return an area though nothing is to be drawn.
    if (areas.empty()) return areas;

    Merge(areas);
    if (areas.size() > kMostAreas) {
        SDL_Rect all = areas.front();
        for (const SDL_Rect& area : areas) all = Union(all, area);
        areas.assign(1, all);
    }
    long long covered = 0;
    for (const SDL_Rect& area : areas) covered += Area(area);
    // The sum counts no pixel twice, because the areas are apart by now. On 800 by 600, 240000
    // covered pixels are enough for the whole output.
    if (static_cast<double>(covered) >= kWholeOutputShare * static_cast<double>(Area(output))) areas.assign(1, output);
    return areas;
}

}  // namespace meadow
