#include "platform/engine/view_area.h"

#include <cmath>

#include "platform/engine/camera.h"

namespace meadow {

namespace {

// A portrait layout is drawn on the 7.5 x 10 design area and shows as drawn,
// centred, on every phone up to 9:16, with a band of background above and
// below; a taller phone gives the layout its extra height. On the squarer
// windows, where the design area fills the height, the bands keep the top
// and bottom rows off the edges.
constexpr float kWidestPortraitBand = 5.f / 3.f;
constexpr float kNarrowestPortraitBand = 0.3f;

// The window shape up to which controls keep their drawn size.
const float kGrowFromLength = std::hypot(16.f, 10.f) / 10.f;

}  // namespace

ViewArea ViewAreaOf(const Camera& camera) {
    ViewArea view;
    view.visible_width = camera.visible_width();
    view.visible_height = camera.visible_height();
    view.shape = camera.aspect() >= 1 ? ViewShape::Landscape : ViewShape::Portrait;
    if (view.landscape()) {
        view.design_width = Camera::kDesignLongSide;
        view.design_height = Camera::kDesignShortSide;
        view.layout_width = view.visible_width;
        view.layout_height = view.visible_height;
    } else {
        view.design_width = Camera::kDesignShortSide;
        view.design_height = Camera::kDesignLongSide;
        const float band = std::clamp((view.visible_height - view.design_height) / 2, kNarrowestPortraitBand,
                                      kWidestPortraitBand);
        view.layout_width = view.visible_width;
        view.layout_height = view.visible_height - 2 * band;
    }
    const float length = std::hypot(view.visible_width, view.visible_height) / view.short_side();
    view.grow = std::max(1.f, length / kGrowFromLength);
    return view;
}

}  // namespace meadow
