#pragma once
// Reads an object's "layout" from a scene file:
//
//   "layout": {"anchor": "top-left", "grow": false, "cover": false,
//              "landscape": {"anchor": [-1, 0.5], "position": [x, y], "scale": [sx, sy],
//                            "picture": "ui/bg_menu_wide", "size": [w, h], "grow": true}}
//
// The portrait placement is the object's own position, scale and image; the
// landscape one starts as a copy of it, changed by what its block gives. An
// anchor is a name (center, top, bottom, left, right, top-left, top-right,
// bottom-left, bottom-right) or [x, y], each from -1 to 1.

#include "platform/loader/json_reading.h"
#include "platform/scene/layout.h"

namespace meadow {

class MediaCatalogue;
class SceneObject;

// Read once the object's position, scale and image are read.
Layout ReadLayout(const Json& json, const SceneObject& object, const MediaCatalogue& media);

}  // namespace meadow
