/*
 * Reads an object's layout block into a portrait and a landscape placement. The portrait starts
 * from what the object already has, and the landscape from the finished portrait, so a block needs
 * to give only what differs. Along the way the `sets_` flags gather which sides of the object,
 * position, scale or image, the layout has a say in; they are shared by both placements. Bad input
 * throws a DataProblem that names the place, and no layout is returned.
 */
#include "platform/loader/layout_reading.h"

#include <string>
#include <utility>

#include "platform/loader/media_catalogue.h"
#include "platform/scene/scene_object.h"

namespace meadow {

namespace {

// x runs from -1 at the left to 1 at the right, y from -1 at the bottom to 1 at the top.
constexpr std::pair<std::string_view, Anchor> kAnchors[] = {
    {"center", {0, 0}},       {"top", {0, 1}},        {"bottom", {0, -1}},
    {"left", {-1, 0}},        {"right", {1, 0}},      {"top-left", {-1, 1}},
    {"top-right", {1, 1}},    {"bottom-left", {-1, -1}}, {"bottom-right", {1, -1}}};

Anchor ReadAnchor(const Json& value, const std::string& where) {
    if (value.is_array()) {
        if (value.size() != 2) throw DataProblem(where + ": expected a name or [x, y]");
        return {ReadFloatIn(value[0], -1, 1, where + "[0]"), ReadFloatIn(value[1], -1, 1, where + "[1]")};
    }
    const std::string& name = ReadString(value, where);
    // Gathered while searching, so that a name which matches nothing can be answered with the full
    // list.
    std::string names;
    for (const auto& [known, anchor] : kAnchors) {
        if (name == known) return anchor;
        names += (names.empty() ? "" : ", ") + Quoted(known);
    }
    throw DataProblem(where + ": " + Quoted(name) + " is not one of " + names + " or [x, y]");
}

// The landscape block: what it gives replaces the portrait placement's.
void ReadLandscape(const Json& json, const MediaCatalogue& media, const SceneObject& object, Layout& layout) {
    const std::string where = "layout.landscape";
    CheckKeys(json, {"anchor", "position", "scale", "picture", "size", "grow"}, where);
    // A copy of the portrait, which must be complete by now: if that is anchored "top" and this
    // block gives only a position, the landscape is anchored "top" too.
    ShapePlacement placement = layout.portrait;
    if (const Json* v = FindKey(json, "anchor")) {
        placement.anchor = ReadAnchor(*v, where + ".anchor");
        layout.sets_position = true;
    }
    if (const Json* v = FindKey(json, "position")) {
        // A given position replaces the portrait's whole vector: [3, 4] comes out as (3, 4, 0),
        // whatever z the portrait had.
        placement.position = ReadVector(*v, where + ".position");
        layout.sets_position = true;
    }
    if (const Json* v = FindKey(json, "scale")) {
        // Without the 1 a two-number scale would flatten the depth: [2, 2] reads as (2, 2, 1).
        placement.scale = ReadVector(*v, where + ".scale", 1.f);
        layout.sets_scale = true;
    }
    if (const Json* v = FindKey(json, "grow")) {
        placement.grow = ReadBool(*v, where + ".grow");
        layout.sets_scale = true;
    }
    const Json* picture = FindKey(json, "picture");
    const Json* size = FindKey(json, "size");
    // Tested before either is read, since there would be no image to put them on.
    if ((picture || size) && !object.image) throw DataProblem(where + ": a picture or size needs the object's image");
    if (picture) {
        const std::string& id = ReadString(*picture, where + ".picture");
        placement.picture = media.FindPicture(id);
        if (!placement.picture)
            throw DataProblem(where + ".picture: no picture " + Quoted(id) + " in the media catalogue");
        // A picture of its own comes at its own size unless one is given.
        placement.width = placement.height = 0;
        layout.sets_image = true;
    }
    // Has to come after the picture, which sets both sides to 0: given together, this size stands.
    // A size alone keeps the portrait's picture.
    if (size) {
        if (!size->is_array() || size->size() != 2) throw DataProblem(where + ".size: expected [width, height]");
        placement.width = ReadFloatIn((*size)[0], 0, 1e6f, where + ".size[0]");
        placement.height = ReadFloatIn((*size)[1], 0, 1e6f, where + ".size[1]");
        layout.sets_image = true;
    }
    layout.landscape = std::move(placement);
}

}  // namespace

Layout ReadLayout(const Json& json, const SceneObject& object, const MediaCatalogue& media) {
    CheckKeys(json, {"anchor", "grow", "cover", "landscape"}, "layout");
    Layout layout;
    ShapePlacement& portrait = layout.portrait;
    // Taken from the object as it is now, so its position, scale and image must be set before its
    // layout is read.
    portrait.position = object.local_position();
    portrait.scale = object.local_scale();
    if (object.image) {
        portrait.picture = object.image->picture;
        portrait.width = object.image->width;
        portrait.height = object.image->height;
    }
    if (const Json* v = FindKey(json, "anchor")) {
        portrait.anchor = ReadAnchor(*v, "layout.anchor");
        layout.sets_position = true;
    }
    if (const Json* v = FindKey(json, "grow")) {
        portrait.grow = ReadBool(*v, "layout.grow");
        layout.sets_scale = true;
    }
    if (const Json* v = FindKey(json, "cover")) {
        layout.cover = ReadBool(*v, "layout.cover");
        if (layout.cover && !object.image) throw DataProblem("layout.cover: the object has no image to cover with");
        // `"cover": false` marks nothing; a true one counts as a say in the image even with no
        // landscape block.
        layout.sets_image = layout.sets_image || layout.cover;
    }
    // Read last because ReadLandscape copies the portrait, anchor and grow included.
    if (const Json* v = FindKey(json, "landscape")) {
        RequireObject(*v, "layout.landscape");
        ReadLandscape(*v, media, object, layout);
    }
    return layout;
}

}  // namespace meadow
