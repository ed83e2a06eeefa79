#pragma once
// Small controllers of the engine itself, for scenes that need a sound on a
// button, a timed step or a scene change without any game logic of their
// own: demo scenes, the boards' start-up timing and test fixtures.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/controller.h"
#include "platform/scene/object_ref.h"

namespace meadow {

class AudioSource;
class ControllerRegistry;

// Plays one clip when its button says so.
//   fields:  "Clip"   the clip to play
//            "Source" the audio source to play it on (default: the one on
//                     this controller's own object)
//   command: "Play"
class PlayClipController : public Controller {
public:
    ClipRef clip;
    AudioSource* source = nullptr;

    void Play();
};

// Does a scene's timed step once, "Delay" seconds after the scene started:
// shows and hides objects, then presses buttons. A press runs the button's
// command as a tap would, needing an enabled button but not a shown image,
// so a scene can call a command from a hidden trigger object.
//   fields:  "Delay" seconds after the scene started (0 or less: at once)
//            "Show"  objects activated then
//            "Hide"  objects deactivated then
//            "Press" objects whose button commands run then, in order
class SceneTimerController : public Controller {
public:
    float delay = 0;
    std::vector<SceneObject*> show;
    std::vector<SceneObject*> hide;
    std::vector<SceneObject*> press;

    void Start() override;

private:
    Sequence WaitThenAct();
    void Act();

    // Taken at the start: an object removed while the timer waits is skipped.
    std::vector<ObjectRef> show_refs_, hide_refs_, press_refs_;
};

// Loads a scene by name when its button says so: at the start of the next
// frame, without a fade.
//   fields:  "Scene" the scene to load
//   command: "Load"
class LoadSceneController : public Controller {
public:
    std::string scene;

    void Load();
};

// Registers the controllers above under their scene-file names ("PlayClip",
// "SceneTimer", "LoadScene").
void RegisterBuiltinControllers(ControllerRegistry& registry);

}  // namespace meadow
