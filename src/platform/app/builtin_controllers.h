#pragma once
// Small controllers of the engine itself, for scenes that need a sound on a
// button without any game logic: demo scenes and test fixtures.

#include "platform/audio/audio_clip.h"
#include "platform/scene/controller.h"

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

// Registers the controllers above under their scene-file names ("PlayClip").
void RegisterBuiltinControllers(ControllerRegistry& registry);

}  // namespace meadow
