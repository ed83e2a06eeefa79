#include "platform/engine/scene_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/view_area.h"
#include "platform/scene/scene_object.h"

namespace meadow {

namespace {

void SetImage(Image& image, const ShapePlacement& placement) {
    image.picture = placement.picture;
    image.width = placement.width;
    image.height = placement.height;
}

// Keeps the image's proportions: a background is cut at its far ends on
// a window of another shape, never stretched.
void CoverWindow(SceneObject& object, Image& image, const ViewArea& view) {
    const Transform2D world = object.world_transform();
    const float scale_x = std::fabs(world.scale.x), scale_y = std::fabs(world.scale.y);
    const float width = image.DrawWidth(), height = image.DrawHeight();
    if (scale_x < 1e-6f || scale_y < 1e-6f || width <= 0 || height <= 0) return;
    // From where the image sits to the farther edge of the window, on both sides.
    const float reach_x = (view.visible_width / 2 + std::fabs(world.position.x)) * 2 / scale_x;
    const float reach_y = (view.visible_height / 2 + std::fabs(world.position.y)) * 2 / scale_y;
    const float k = std::max(reach_x / width, reach_y / height);
    image.width = width * k;
    image.height = height * k;
}

// A control that grows keeps its distance to the edges it is anchored to in
// proportion, so its margin grows with it; along an axis it is not
// anchored on, it keeps its place.
Vec3 PlaceOnTheDesignArea(const ShapePlacement& placement, const ViewArea& view) {
    Vec3 place = placement.position;
    if (!placement.grow) return place;
    const float edge_x = placement.anchor.x * view.design_width / 2;
    const float edge_y = placement.anchor.y * view.design_height / 2;
    if (placement.anchor.x != 0) place.x = edge_x + (place.x - edge_x) * view.grow;
    if (placement.anchor.y != 0) place.y = edge_y + (place.y - edge_y) * view.grow;
    return place;
}

void LayOut(SceneObject& object, const Layout& layout, const ViewArea& view) {
    const ShapePlacement& placement = layout.For(view.landscape());
    if (layout.sets_position)
        object.set_local_position(PlaceOnTheDesignArea(placement, view) +
                                  view.AnchorShift(placement.anchor.x, placement.anchor.y));
    if (layout.sets_scale) object.set_local_scale(placement.grow ? placement.scale * view.grow : placement.scale);
    if (!object.image) return;
    if (layout.sets_image) SetImage(*object.image, placement);
    if (layout.cover) CoverWindow(object, *object.image, view);
}

}  // namespace

void LayOutTree(SceneObject& root, const ViewArea& view) {
    VisitTree(root, [&](SceneObject& object) {
        if (object.layout) LayOut(object, *object.layout, view);
    });
}

}  // namespace meadow
