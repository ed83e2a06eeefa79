#pragma once
// Scenes read from the game's scene files: scenes/<SceneName>.json, with the
// templates the game copies at run time (score popups, fireworks, sparkles)
// in scenes/templates/<name>.json. A scene file:
//
//   {"objects": [ {
//      "name": "Card1", "tag": "Closed", "active": true,
//      "position": [0, 1.5, 0], "scale": [1, 1, 1], "rotation": 0,
//      "image": {"picture": "animal/lion", "shown": true, "color": [1, 1, 1, 1],
//                "size": [1.6, 2.0], "catches_taps": true},
//      "button": {"enabled": false, "command": "GameController.OnButtonClick",
//                 "argument": "self", "on": "Board"},
//      "text": {"text": "Level 1", "size": 0.5, "color": [0, 0, 0, 1], "align": "center", "font": ""},
//      "audio": {"clip": "ui/Ui_13", "volume": 1, "loop": false, "play_on_start": false},
//      "animator": {"autoplay": "Pop", "triggers": {"Pop": [
//          {"target": "", "property": "scale", "mode": "from", "value": [0, 0, 0],
//           "duration": 0.5, "ease": "spring", "delay": 0, "relative": false}]}},
//      "controllers": [ {"type": "GameController", "fields": {"AllBtns": ["Card1", "Row/Card2"]}} ],
//      "children": [ ...objects of the same shape... ]
//   } ] }
//
// Only "name" is needed; anything left out keeps the component's default.
// A key the loader does not know is an error, so a typo cannot pass
// unnoticed. Values:
//  - vectors are [x, y, z] or [x, y] (z = 0); colors [r, g, b] or
//    [r, g, b, opacity], each 0..1; every number must be finite;
//  - "ease" is "linear", "outExpo", "inOutExpo" or "spring"; "property" is
//    "position" or "scale"; "mode" is "to" or "from"; "align" is "left",
//    "center" or "right"; a track's "target" is a descendant's name (empty:
//    the animated object) and "autoplay" one of the object's triggers;
//  - "picture" and "clip" are ids of the media catalogue;
//  - object names may not contain '/', which separates the names of a path.
// Controller fields take what the field is declared as: a number, flag,
// text, vector or color; an object (its name, or a path "Parent/Child"
// from a root); a picture or clip id; the name of an object with an audio
// source; a template name; or an array of these for the list kinds. A plain
// name must belong to exactly one object of the scene: the designer gives a
// path rather than have the loader pick one of two.
// A button's "command" is "Type.Command", run on the scene's only controller
// of that type, or on the one carried by the object named by "on". Its
// "argument" is "self" (the button's object), another object's name or path,
// or absent (none). Fields and buttons may name objects found later in the
// file: they are resolved once the whole tree exists.
//
// A template file holds one object, {"object": {...}}, which may carry
// images, texts, animations and children, but no controllers, buttons or
// audio: those belong to a live scene, and so a template cannot name other
// templates either.
//
// Limits keep a damaged file from exhausting a small tablet: 4 MiB a file,
// 10,000 objects, 10,000 controllers and 32 levels of children. Reading
// takes time about linear in the file's size, whatever its shape. A label's
// text longer than a label holds (label_limits.h) is cut to its beginning,
// with a warning naming the file and the object.
//
// A bad file gives one error, "<file>: object "<name>": <what is wrong>",
// and nothing of the scene is kept.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/app/log.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"

namespace meadow {

class MediaCatalogue;

class SceneFileSource : public SceneSource {
public:
    // The catalogue, registry and log must outlive the source.
    SceneFileSource(std::filesystem::path scenes_folder, const MediaCatalogue& media,
                    const ControllerRegistry& controllers, Log& log);

    // Scene names are plain (letters, digits, '_', '-', spaces; at most 64),
    // so a name can never reach outside the scenes folder.
    bool Build(const std::string& name, SceneBuilder& builder, std::string& error) override;

    // The named template, read on first use and kept from then on. Null
    // when it cannot be read; `error` then says why.
    TemplateRef LoadTemplate(std::string_view name, std::string& error);

    const std::filesystem::path& folder() const { return folder_; }
    const MediaCatalogue& media() const { return media_; }
    const ControllerRegistry& controllers() const { return controllers_; }

private:
    std::filesystem::path folder_;
    const MediaCatalogue& media_;
    const ControllerRegistry& controllers_;
    Log& log_;
    std::map<std::string, TemplateRef, std::less<>> templates_;
};

}  // namespace meadow
