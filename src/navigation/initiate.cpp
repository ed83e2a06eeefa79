#include "navigation/initiate.h"

#include <utility>

#include "navigation/fader.h"
#include "platform/engine/engine.h"

namespace meadow {

namespace {

Fader* RunningFader(const SceneManager& scenes) {
    SceneObject* holder = scenes.Find("Fader");
    Fader* fader = holder && !holder->destroyed() ? holder->FindController<Fader>() : nullptr;
    return fader && fader->start ? fader : nullptr;
}

}  // namespace

bool Initiate::Fade(Engine& engine, std::string scene, Color col, float damp) {
    SceneManager& scenes = engine.scenes();
    Fader* fader = RunningFader(scenes);
    if (fader && !fader->isFadeIn) return false;
    if (!fader) {
        SceneObject& holder = scenes.CreateObject("Fader");
        fader = &scenes.AddController<Fader>(holder, "Fader");
    }
    // A clearing cover grows again from where it is: the screen darkens
    // smoothly rather than snapping back to black.
    fader->fadeDamp = damp;
    fader->fadeScene = std::move(scene);
    fader->fadeColor = col;
    fader->isFadeIn = false;
    fader->start = true;
    return true;
}

bool Initiate::Underway(const Engine& engine) {
    const Fader* fader = RunningFader(engine.scenes());
    return fader && !fader->isFadeIn;
}

}  // namespace meadow
