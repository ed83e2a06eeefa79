#include "navigation/initiate.h"

#include <utility>

#include "navigation/fader.h"
#include "platform/engine/engine.h"

namespace meadow {

void Initiate::Fade(Engine& engine, std::string scene, Color col, float damp) {
    SceneManager& scenes = engine.scenes();
    SceneObject& holder = scenes.CreateObject("Fader");
    Fader& fader = scenes.AddController<Fader>(holder, "Fader");
    fader.fadeDamp = damp;
    fader.fadeScene = std::move(scene);
    fader.fadeColor = col;
    fader.start = true;
}

}  // namespace meadow
