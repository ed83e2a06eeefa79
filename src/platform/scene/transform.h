#pragma once
// A 2D placement with depth: position, per-axis scale and a rotation about
// the screen's normal, in degrees (counter-clockwise, as the world's y axis
// points up).

#include "platform/scene/types.h"

namespace meadow {

struct Transform2D {
    Vec3 position;
    Vec3 scale{1, 1, 1};
    float rotation = 0;

    // Maps a point of the local space into the space this transform lives in.
    Vec3 Apply(Vec3 local) const;
    // The inverse of Apply. An axis scaled to zero cannot be inverted; that
    // axis maps to 0.
    Vec3 Unapply(Vec3 outer) const;
    // The transform of a child placed at `local` within this one.
    Transform2D Compose(const Transform2D& local) const;
};

}  // namespace meadow
