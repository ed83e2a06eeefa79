#pragma once
// The shape of the window, as a scene lays itself out for it: portrait or
// landscape, what the camera shows, the layout area that anchored objects
// follow, and how much the controls grow on a long, narrow window.

#include <algorithm>

#include "platform/scene/types.h"

namespace meadow {

class Camera;

// A square window is laid out as a landscape one: its width is as precious
// as its height, and the landscape layouts put the top bar over a wide grid.
enum class ViewShape { Portrait, Landscape };

struct ViewArea {
    ViewShape shape = ViewShape::Portrait;
    // In world units; every area is centred on the origin.
    float visible_width = 7.5f, visible_height = 13.33f;
    float layout_width = 7.5f, layout_height = 10.f;
    // The design area of the shape, which positions in the scene files are
    // written for: 7.5 x 10 in portrait, 10 x 7.5 in landscape.
    float design_width = 7.5f, design_height = 10.f;
    // The scale of controls marked to grow: 1 up to a 16:10 window, and in
    // step with the window's diagonal beyond, so that a button keeps its
    // size under a finger on a 21:9 phone turned sideways.
    float grow = 1;

    float short_side() const { return std::min(visible_width, visible_height); }
    bool landscape() const { return shape == ViewShape::Landscape; }
    // How far an object anchored at (x, y) of the layout area, each -1..1,
    // moves from its place on the design area.
    Vec3 AnchorShift(float anchor_x, float anchor_y) const {
        return {anchor_x * (layout_width - design_width) / 2, anchor_y * (layout_height - design_height) / 2, 0};
    }
};

ViewArea ViewAreaOf(const Camera& camera);

}  // namespace meadow
