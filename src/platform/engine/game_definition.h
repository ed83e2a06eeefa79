#pragma once
// What a backend needs to know of the game to run it: where its scenes come
// from, its controller types, the scene it opens first, and what it wants
// shown in a state dump. The backends know nothing else of the game.

#include <functional>
#include <string>
#include <vector>

namespace meadow {

class ControllerRegistry;
class Engine;
class SceneSource;
class StateWriter;

struct GameDefinition {
    const ControllerRegistry* controllers = nullptr;
    SceneSource* scenes = nullptr;
    std::string first_scene;
    // Adds the game's own values (its shared state) to a state dump.
    std::function<void(StateWriter&)> describe_state;
    // Runs once the engine exists, before the first frame (the game hooks
    // its quit and background saving here).
    std::function<void(Engine&)> on_engine_ready;
    // Runs before each frame, for autoplay: it looks at the screen and may
    // queue a tap for that frame. While it is set the game never idles.
    std::function<void(Engine&)> before_frame;
    // The media files a scene about to open needs because of the child's
    // choices (a board: the chosen picture set), for a host that fetches
    // media only as it is needed; may be unset.
    std::function<std::vector<std::string>(const std::string& scene)> chosen_media;
};

}  // namespace meadow
