#pragma once
// How an object arranges itself for the shape of the window: a placement
// for portrait windows and, where it differs, one for landscape windows
// (each on its shape's design area), an anchor that keeps the object's
// distance to an edge or corner of the layout area, controls that grow on
// long, narrow windows, and backgrounds that cover the whole window. The
// engine applies it when the scene starts and whenever the window changes
// shape (platform/engine/scene_layout.h).

#include <optional>

#include "platform/scene/components.h"

namespace meadow {

// A point of the layout area, each coordinate -1..1: (-1, 1) the top-left
// corner, (0, 0) the centre. The object keeps its offset from that point as
// the area grows or shrinks; in between, it moves in proportion.
struct Anchor {
    float x = 0, y = 0;
    friend bool operator==(Anchor, Anchor) = default;
};

struct ShapePlacement {
    Anchor anchor;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    // The image, for an object that looks different in this shape (a wide
    // background); null keeps the picture, zero sizes take the picture's.
    PictureRef picture;
    float width = 0, height = 0;
    // Grows with ViewArea::grow, and so does its distance to the edges it
    // is anchored to.
    bool grow = false;
};

struct Layout {
    // From the object's own position, scale and image, with the layout's
    // anchor; the landscape placement starts as a copy of it.
    ShapePlacement portrait;
    std::optional<ShapePlacement> landscape;
    // What the layout sets; the rest stays the game's to move (a panel that
    // drops in keeps its place when only its scale is laid out).
    bool sets_position = false;
    bool sets_scale = false;
    bool sets_image = false;
    // The image grows, keeping its proportions, until it covers the whole
    // window: a background with no bare sides, a dimming with no bright edge.
    bool cover = false;

    const ShapePlacement& For(bool landscape_window) const {
        return landscape_window && landscape ? *landscape : portrait;
    }
};

}  // namespace meadow
